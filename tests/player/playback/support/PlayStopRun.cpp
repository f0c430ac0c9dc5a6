/*
 * Opens and stops one engine over and over, letting the opening get a different distance each
 * time, and counts the states seen around each Stop. The waits run the calling thread's event
 * loop, so queued work is handled between the two calls.
 */
#include "tests/player/playback/support/PlayStopRun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {

using State = MediaEngine::State;

constexpr int StopPoints = 6;
constexpr int PatienceMs = 20000; // a point not reached by then is passed

void turnEventLoop(int turns)
{
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

template <class Reached>
void runEventLoopUntil(Reached reached)
{
    const QDeadlineTimer deadline(PatienceMs);
    // The condition is tested first, so one already met returns without handling events. Running
    // out of time is not reported; the caller reads the state itself.
    while (!reached() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

// Failed counts too, otherwise a stream that fails early would hold the wait until its deadline.
bool isOpen(State state)
{
    return state == State::Opening || state == State::Buffering || state == State::Playing || state == State::Failed;
}

} // namespace

PlayStopRun PlayStopRun::run(MediaEngine& engine, const QString& url, int pairs)
{
    PlayStopRun result;
    for (int pair = 0; pair < pairs; ++pair) {
        engine.open(url);
        // With 8 pairs, pairs 6 and 7 start over at cases 0 and 1.
        switch (pair % StopPoints) {
        case 0:
            break; // Stop in the same turn of the event loop
        case 1:
            turnEventLoop(1);
            break;
        case 2:
            turnEventLoop(5);
            break;
        case 3:
            runEventLoopUntil([&] { return engine.currentState() != State::Connecting; });
            break;
        case 4:
            runEventLoopUntil([&] { return isOpen(engine.currentState()); });
            break;
        default:
            runEventLoopUntil([&] { return engine.currentState() == State::Playing || engine.currentState() == State::Failed; });
            break;
        }
        // Read before stop(), which changes it. The comparisons below add 0 or 1.
        const State before = engine.currentState();
        result.played += before == State::Playing;
        result.failed += before == State::Failed;
        engine.stop();
        if (before != State::Failed) // a failure stays what Stop finds
            result.notStopped += engine.currentState() != State::Stopped;
        ++result.pairs;
    }
    turnEventLoop(10);
    return result;
}
