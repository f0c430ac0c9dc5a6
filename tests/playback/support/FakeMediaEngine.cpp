/*
 * Records each request and emits its signals from within the call, so a test sets the pace of
 * every state change.
 */
#include "FakeMediaEngine.h"

void FakeMediaEngine::Open(const QString& url)
{
    calls << QStringLiteral("open ") + url;
    FUrl = url;
    FError = {};
    Enter(State::Connecting);
}

void FakeMediaEngine::Stop()
{
    calls << QStringLiteral("stop");
    // An idle or failed engine keeps its state, so stopping it sends no signal.
    if (FState != State::Idle && FState != State::Failed)
        Enter(State::Stopped);
}

void FakeMediaEngine::Close()
{
    calls << QStringLiteral("close");
    FUrl.clear();
    Enter(State::Idle);
}

void FakeMediaEngine::Enter(State state)
{
    // Repeating the current state is silent.
    if (state == FState)
        return;
    FState = state;
    Q_EMIT StateChanged(state);
}

void FakeMediaEngine::Buffer(int percent)
{
    FPercent = percent;
    if (percent < 100)
        Enter(State::Buffering);
    Q_EMIT BufferingProgress(percent);
}

void FakeMediaEngine::Fail(MediaError::Kind kind, const QString& text)
{
    FError = MediaError::Of(kind, text);
    Enter(State::Failed);
}
