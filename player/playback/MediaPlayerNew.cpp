/*
 * Translates a media engine's states into numbered open and play states, each signalled only when
 * its value changes. SetFileName and Stop drive the engine, and its StateChanged comes back
 * through OnEngineState to SetOpenState, SetPlayState and EndBuffering. Position, duration, bit
 * rate and buffering progress are read from the engine at each call and not kept here.
 */
#include "MediaPlayerNew.h"

#include "ErrorCodes.h"

TMediaPlayerNew::TMediaPlayerNew(std::unique_ptr<MediaEngine> engine, QObject* parent)
    : QObject(parent)
    , FEngine(std::move(engine))
{
    // The engine is used unchecked here and in the other methods, so the constructor needs a
    // non-null one.
    connect(FEngine.get(), &MediaEngine::StateChanged, this, &TMediaPlayerNew::OnEngineState);
}

TMediaPlayerNew::~TMediaPlayerNew()
{
    // FEngine is destroyed after this body, so disconnecting first keeps a state reported while it
    // goes from reaching a half-destroyed object.
    FEngine->disconnect(this);
}

void TMediaPlayerNew::SetFileName(const QString& url)
{
    FHasError = false;
    FErrorCode = 0;
    FErrorDescription.clear();
    // Whatever was open closes first; its buffering simply ends with it.
    EndBuffering(false);
    FEngine->Close();
    // A fresh object is closed and stopped, so its first URL skips this and signals no closing.
    if (FOpenState != osClosed || FPlayState == psPlaying || FPlayState == psPaused) {
        SetPlayState(psClosed);
        SetOpenState(osClosed);
    }
    FFileName = url;
    if (url.isEmpty())
        return;
    // Set before Open, so that a state the engine reports from inside that call is not overwritten
    // by osLocating.
    SetOpenState(osLocating);
    FEngine->Open(url);
}

void TMediaPlayerNew::Stop()
{
    EndBuffering(false);
    FEngine->Stop();
    SetPlayState(psStopped);
    if (FOpenState != osOpen)
        SetOpenState(osClosed); // the connection in progress is abandoned
}

double TMediaPlayerNew::CurrentPosition() const
{
    return static_cast<double>(FEngine->PositionMs()) / 1000.0;
}

double TMediaPlayerNew::Duration() const
{
    return static_cast<double>(FEngine->DurationMs()) / 1000.0;
}

int TMediaPlayerNew::Bandwidth() const
{
    return static_cast<int>(FEngine->BitRate());
}

int TMediaPlayerNew::BufferingProgress() const
{
    return FEngine->BufferingPercent();
}

void TMediaPlayerNew::OnEngineState(MediaEngine::State state)
{
    using State = MediaEngine::State;
    switch (state) {
    case State::Idle:
        break; // only through SetFileName, which reports it
    case State::Locating:
        SetOpenState(osLocating);
        break;
    case State::Connecting:
        SetOpenState(osConnecting);
        break;
    case State::Opening:
        SetOpenState(osOpening);
        break;
    case State::Buffering:
        SetOpenState(osOpen);
        if (!FBuffering) {
            FBuffering = true;
            Q_EMIT OnBuffering(true);
        }
        break;
    case State::Playing:
        SetOpenState(osOpen);
        EndBuffering(true);
        SetPlayState(psPlaying);
        break;
    case State::Stopped:
        EndBuffering(true);
        SetPlayState(psStopped);
        break;
    case State::Failed: {
        const MediaError error = FEngine->LastError();
        FHasError = true;
        FErrorCode = ErrorCodeOf(error.kind);
        FErrorDescription = error.text;
        // The error fields are filled before this signal, so a slot can read them; the stop and
        // the closing are signalled after it.
        Q_EMIT OnError();
        EndBuffering(true);
        SetPlayState(psStopped);
        SetOpenState(osClosed);
        break;
    }
    }
}

void TMediaPlayerNew::SetOpenState(int state)
{
    if (state == FOpenState)
        return;
    const int old = FOpenState;
    FOpenState = state;
    Q_EMIT OnOpenStateChange(old, state);
}

void TMediaPlayerNew::SetPlayState(int state)
{
    if (state == FPlayState)
        return;
    const int old = FPlayState;
    FPlayState = state;
    Q_EMIT OnPlayStateChange(old, state);
}

// With report false the flag is cleared silently, so a later Playing does not signal the end of
// buffering that was abandoned.
void TMediaPlayerNew::EndBuffering(bool report)
{
    if (!FBuffering)
        return;
    FBuffering = false;
    if (report)
        Q_EMIT OnBuffering(false);
}
