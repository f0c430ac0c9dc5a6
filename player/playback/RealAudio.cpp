/*
 * Turns a media engine's reports into numbered play states, status texts, errors and position
 * events. Requests go down from SetSource, DoPlay and DoStop to the engine; its reports come back
 * through OnEngineState. SetPlayState alone changes the state, and it switches the position timer
 * on for rsPlaying and off for the others.
 */
#include "RealAudio.h"

#include "ErrorCodes.h"
#include "QtPlaybackTimer.h"

namespace {

constexpr int SeverityError = 3; // the severity of an error that ends playback

QString StatusTextOf(int state)
{
    switch (state) {
    case TRealAudio::rsStopped:
        return QStringLiteral("已停止");
    case TRealAudio::rsContacting:
        return QStringLiteral("正在连接...");
    case TRealAudio::rsBuffering:
        return QStringLiteral("正在缓冲...");
    case TRealAudio::rsPlaying:
        return QStringLiteral("正在播放");
    case TRealAudio::rsPaused:
        return QStringLiteral("已暂停");
    default:
        return {};
    }
}

} // namespace

TRealAudio::TRealAudio(std::unique_ptr<MediaEngine> engine, std::unique_ptr<IPlaybackTimer> positionTimer,
                       QObject* parent)
    : QObject(parent)
    , FEngine(std::move(engine))
    , FPositionTimer(positionTimer ? std::move(positionTimer) : std::make_unique<TQtPlaybackTimer>())
{
    FPositionTimer->SetInterval(PositionInterval);
    FPositionTimer->SetOnTimer([this] { OnPositionTimer(); });
    connect(FEngine.get(), &MediaEngine::StateChanged, this, &TRealAudio::OnEngineState);
    connect(FEngine.get(), &MediaEngine::BufferingProgress, this,
            [this](int percent) { Q_EMIT OnBuffering(0, percent); });
}

// The engine is destroyed after this body but before the QObject base, so its signals are cut
// first; a state reported during its teardown would otherwise reach members already gone.
TRealAudio::~TRealAudio()
{
    FPositionTimer->SetEnabled(false);
    FEngine->disconnect(this);
}

void TRealAudio::SetSource(const QString& url)
{
    FSource = url;
    if (FAutoStart)
        DoPlay();
    else
        DoStop();
}

void TRealAudio::DoPlay()
{
    if (FSource.isEmpty())
        return;
    FEngine->Open(FSource);
}

void TRealAudio::DoStop()
{
    FEngine->Stop();
    // Set without waiting for the engine's report; a Stopped report that comes as well is dropped
    // as a repeat.
    SetPlayState(rsStopped);
}

int TRealAudio::GetLength() const
{
    return static_cast<int>(FEngine->DurationMs());
}

int TRealAudio::GetPosition() const
{
    return static_cast<int>(FEngine->PositionMs());
}

int TRealAudio::GetBandwidth() const
{
    return static_cast<int>(FEngine->BitRate());
}

void TRealAudio::OnEngineState(MediaEngine::State state)
{
    using State = MediaEngine::State;
    switch (state) {
    case State::Idle:
    case State::Stopped:
        SetPlayState(rsStopped);
        break;
    case State::Locating:
    case State::Connecting:
    case State::Opening:
        SetPlayState(rsContacting);
        break;
    case State::Buffering:
        SetPlayState(rsBuffering);
        break;
    case State::Playing:
        SetPlayState(rsPlaying);
        break;
    case State::Failed: {
        // The error goes out before the stop, so listeners learn the reason while the previous
        // play state still stands.
        const MediaError error = FEngine->LastError();
        Q_EMIT OnErrorMessage(SeverityError, static_cast<int>(ErrorCodeOf(error.kind)), 0, QString(), QString(),
                              error.text);
        SetPlayState(rsStopped);
        break;
    }
    }
}

void TRealAudio::SetPlayState(int state)
{
    if (state == FPlayState)
        return;
    FPlayState = state;
    FPositionTimer->SetEnabled(state == rsPlaying);
    Q_EMIT OnPlayStateChange(state);
    // A slot of OnPlayStateChange may change the state again; the inner call has then shown the
    // newer text, and this older one is skipped.
    if (FPlayState == state)
        Q_EMIT OnShowStatus(StatusTextOf(state));
}

void TRealAudio::OnPositionTimer()
{
    if (FPlayState == rsPlaying)
        Q_EMIT OnPositionChange(GetPosition(), GetLength());
}
