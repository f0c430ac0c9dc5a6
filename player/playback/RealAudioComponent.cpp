#include "RealAudioComponent.h"

#include "ErrorCodes.h"
#include "QtPlaybackTimer.h"

namespace {

constexpr int SeverityError = 3; // the severity of an error that ends playback

QString statusTextOf(int state)
{
    switch (state) {
    case RealAudioComponent::RealStopped:
        return QStringLiteral("已停止");
    case RealAudioComponent::RealContacting:
        return QStringLiteral("正在连接...");
    case RealAudioComponent::RealBuffering:
        return QStringLiteral("正在缓冲...");
    case RealAudioComponent::RealPlaying:
        return QStringLiteral("正在播放");
    case RealAudioComponent::RealPaused:
        return QStringLiteral("已暂停");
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
            [this](int percent) { Q_EMIT onBuffering(0, percent); });
}

RealAudioComponent::~RealAudioComponent()
{
    m_positionTimer->setEnabled(false);
    m_engine->disconnect(this);
}

void RealAudioComponent::setSource(const QString& url)
{
    m_source = url;
    if (m_autoStart)
        doPlay();
    else
        doStop();
}

void RealAudioComponent::doPlay()
{
    if (m_source.isEmpty())
        return;
    m_engine->open(m_source);
}

void RealAudioComponent::doStop()
{
    m_engine->stop();
    setPlayState(RealStopped);
}

int RealAudioComponent::getLength() const
{
    return static_cast<int>(m_engine->durationMs());
}

int RealAudioComponent::getPosition() const
{
    return static_cast<int>(m_engine->positionMs());
}

int RealAudioComponent::getBandwidth() const
{
    return static_cast<int>(m_engine->bitRate());
}

void RealAudioComponent::onEngineState(MediaEngine::State state)
{
    using State = MediaEngine::State;
    switch (state) {
    case State::Idle:
    case State::Stopped:
        setPlayState(RealStopped);
        break;
    case State::Locating:
    case State::Connecting:
    case State::Opening:
        setPlayState(RealContacting);
        break;
    case State::Buffering:
        setPlayState(RealBuffering);
        break;
    case State::Playing:
        setPlayState(RealPlaying);
        break;
    case State::Failed: {
        const MediaError error = m_engine->lastError();
        Q_EMIT onErrorMessage(SeverityError, static_cast<int>(errorCodeOf(error.kind)), 0, QString(), QString(),
                              error.text);
        setPlayState(RealStopped);
        break;
    }
    }
}

void RealAudioComponent::setPlayState(int state)
{
    if (state == m_playState)
        return;
    m_playState = state;
    m_positionTimer->setEnabled(state == RealPlaying);
    Q_EMIT onPlayStateChange(state);
    if (m_playState == state)
        Q_EMIT onShowStatus(statusTextOf(state));
}

void RealAudioComponent::onPositionTimer()
{
    if (m_playState == RealPlaying)
        Q_EMIT onPositionChange(getPosition(), getLength());
}
