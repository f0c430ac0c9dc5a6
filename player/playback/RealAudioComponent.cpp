/*
 * Drives one media engine and retells its reports as play states, translated status texts, errors,
 * buffering, titles and positions. play() only asks the engine to open the source; the states that
 * follow arrive through onEngineState and pass through setPlayState, which drops repeats and runs
 * the position timer. stop() sets its state directly.
 */
#include "RealAudioComponent.h"

#include "ErrorCodes.h"
#include "QtPlaybackTimer.h"

#include <QCoreApplication>

namespace {

constexpr int SeverityError = 3; // the severity of an error that ends playback

// Looked up at each call, so a translator installed later still takes effect; without a
// translation the source text itself is returned.
QString statusTextOf(RealAudioComponent::PlayState state)
{
    switch (state) {
    case RealAudioComponent::PlayState::Stopped:
        return QCoreApplication::translate("RealAudioComponent", "已停止");
    case RealAudioComponent::PlayState::Contacting:
        return QCoreApplication::translate("RealAudioComponent", "正在连接...");
    case RealAudioComponent::PlayState::Buffering:
        return QCoreApplication::translate("RealAudioComponent", "正在缓冲...");
    case RealAudioComponent::PlayState::Playing:
        return QCoreApplication::translate("RealAudioComponent", "正在播放");
    case RealAudioComponent::PlayState::Paused:
        return QCoreApplication::translate("RealAudioComponent", "已暂停");
    case RealAudioComponent::PlayState::Reconnecting:
        return QCoreApplication::translate("RealAudioComponent", "正在重新连接...");
    default:
        return {};
    }
}

} // namespace

RealAudioComponent::RealAudioComponent(std::unique_ptr<MediaEngine> engine, std::unique_ptr<PlaybackTimer> positionTimer,
                       QObject* parent)
    : QObject(parent)
    , m_engine(std::move(engine))
    , m_positionTimer(positionTimer ? std::move(positionTimer) : std::make_unique<QtPlaybackTimer>())
{
    m_positionTimer->setInterval(PositionInterval);
    m_positionTimer->setOnTimer([this] { onPositionTimer(); });
    connect(m_engine.get(), &MediaEngine::stateChanged, this, &RealAudioComponent::onEngineState);
    connect(m_engine.get(), &MediaEngine::bufferingProgress, this,
            [this](int percent) { Q_EMIT bufferingChanged(0, percent); });
    connect(m_engine.get(), &MediaEngine::streamTitleChanged, this, &RealAudioComponent::streamTitleChanged);
}

// Members die before the QObject base would drop the connections, so the engine is disconnected
// here while everything its slots use still exists.
RealAudioComponent::~RealAudioComponent()
{
    m_positionTimer->setEnabled(false);
    m_engine->disconnect(this);
}

void RealAudioComponent::setSource(const QString& url)
{
    m_source = url;
    // With auto-start off, a new source stops the current stream and waits for play().
    if (m_autoStart)
        play();
    else
        stop();
}

void RealAudioComponent::play()
{
    if (m_source.isEmpty())
        return;
    // Fetched before each open, so a changed proxy preference applies to the next stream without
    // rebuilding the component.
    if (m_proxySource)
        m_engine->setProxy(m_proxySource());
    m_engine->open(m_source);
}

void RealAudioComponent::stop()
{
    m_engine->stop();
    setPlayState(PlayState::Stopped);
}

int RealAudioComponent::length() const
{
    return static_cast<int>(m_engine->durationMs());
}

int RealAudioComponent::position() const
{
    return static_cast<int>(m_engine->positionMs());
}

QString RealAudioComponent::streamTitle() const
{
    return m_engine->streamTitle();
}

int RealAudioComponent::bandwidth() const
{
    return static_cast<int>(m_engine->bitRate());
}

// Locating, Connecting and Opening in a row give a single change to Contacting, because
// setPlayState ignores repeats. No report leads to Paused.
void RealAudioComponent::onEngineState(MediaEngine::State state)
{
    using State = MediaEngine::State;
    switch (state) {
    case State::Idle:
    case State::Stopped:
        setPlayState(PlayState::Stopped);
        break;
    case State::Locating:
    case State::Connecting:
    case State::Opening:
        setPlayState(PlayState::Contacting);
        break;
    case State::Buffering:
        setPlayState(PlayState::Buffering);
        break;
    case State::Playing:
        setPlayState(PlayState::Playing);
        break;
    case State::Reconnecting:
        setPlayState(PlayState::Reconnecting);
        break;
    case State::Failed: {
        // Held as a copy, so the text passed to the slots stays valid even if one of them makes
        // the engine do something else.
        const MediaError error = m_engine->lastError();
        Q_EMIT errorReported(SeverityError, static_cast<int>(errorCodeOf(error.kind)), 0, QString(), QString(),
                              error.text);
        setPlayState(PlayState::Stopped);
        break;
    }
    }
}

void RealAudioComponent::setPlayState(PlayState state)
{
    if (state == m_playState)
        return;
    // Stored before the signal, so slots that ask playState() see the new value and nested calls
    // compare against it.
    m_playState = state;
    m_positionTimer->setEnabled(state == PlayState::Playing);
    Q_EMIT playStateChanged(state);
    // If a slot answers Playing by calling stop(), the nested call has already shown the Stopped
    // text; the check keeps the Playing text from following it.
    if (m_playState == state)
        Q_EMIT statusShown(statusTextOf(state));
}

void RealAudioComponent::onPositionTimer()
{
    // A timer handed in from outside may fire at other times, so the state is checked again.
    if (m_playState == PlayState::Playing)
        Q_EMIT positionChanged(position(), length());
}
