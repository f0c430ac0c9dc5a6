// Bringing a dropped stream back: an engine whose drops, attempts and clock
// the test drives.

#include "platform/media/ReconnectingMediaEngine.h"
#include "tests/player/playback/support/FakeMediaEngine.h"
#include "tests/player/playback/support/FakePlaybackTimer.h"
#include "tests/player/playback/support/TestText.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using State = MediaEngine::State;
const QString Station = QStringLiteral("http://radio.example.cn:8000/live");

// The test stands in for everything outside the engine: it reports states and drops through inner,
// ends waits through timer and sets the time in now. The timer and the clock are not linked, so a
// test that lets time pass has to move both, as waitPasses() does.
class ReconnectingMediaEngineTest : public ::testing::Test {
protected:
    ReconnectingMediaEngineTest()
    {
        auto fake = std::make_unique<FakeMediaEngine>();
        auto backOff = std::make_unique<FakePlaybackTimer>();
        // The plain pointers are taken before the moves below empty the unique_ptrs. Ownership
        // passes to the engine, so inner and timer are only for use while it lives.
        inner = fake.get();
        timer = backOff.get();
        engine = std::make_unique<ReconnectingMediaEngine>(std::move(fake), std::move(backOff), [this] { return now; });
        QObject::connect(engine.get(), &MediaEngine::stateChanged, [this](State state) { states << state; });
    }

    // Opens url and lets it play.
    void playing(const QString& url = Station)
    {
        // Opening and starting leave states and calls behind. Both lists are cleared last, so a
        // test compares only what follows the drop.
        engine->open(url);
        inner->enter(State::Playing);
        states.clear();
        inner->calls.clear();
    }

    // The back-off timer's wait passes and it fires.
    void waitPasses()
    {
        // A failed ASSERT here returns from this helper only, and the calling test goes on.
        ASSERT_TRUE(timer->enabled());
        // The clock moves before the timer fires, so whatever the engine does on firing already
        // sees the later time.
        now += timer->interval();
        timer->fire();
    }

    FakeMediaEngine* inner = nullptr;
    FakePlaybackTimer* timer = nullptr;
    qint64 now = 1000000;
    std::unique_ptr<ReconnectingMediaEngine> engine;
    QList<State> states;
};

} // namespace

TEST_F(ReconnectingMediaEngineTest, OnlyAStreamThatPlayedAndCanComeBackIsReconnected)
{
    const struct {
        const char* what;
        QString url;
        bool played;
        // 0 stands for a live stream without a length. With a length, coming to an end is the
        // normal finish, while failing is still a drop.
        qint64 durationMs; // while it played
        State end;         // how the inner engine ends
        bool reconnects;
    } cases[] = {
        {"a live stream fails", Station, true, 0, State::Failed, true},
        {"a live stream comes to an end", Station, true, 0, State::Stopped, true},
        {"a stream with a length ends", Station, true, 180000, State::Stopped, false},
        {"a stream with a length fails", Station, true, 180000, State::Failed, true},
        {"a stream that never played fails", Station, false, 0, State::Failed, false},
        {"a stream that never played ends", Station, false, 0, State::Stopped, false},
        {"a local file fails", S("file:///home/me/a.mp3"), true, 0, State::Failed, false},
        {"a path fails", S("/home/me/a.mp3"), true, 0, State::Failed, false},
        {"an address without a scheme fails", S("radio.example.cn:8000/live"), true, 0, State::Failed, true},
    };
    for (const auto& c : cases) {
        engine->open(c.url);
        inner->setDuration(c.durationMs);
        if (c.played)
            inner->enter(State::Playing);
        // What opening and playing reported is dropped, so the list below must hold exactly one
        // state: the answer to the end.
        states.clear();
        if (c.end == State::Failed)
            inner->fail(MediaError::Kind::ConnectionFailed);
        else
            inner->enter(c.end);

        const State shown = c.reconnects ? State::Reconnecting : c.end;
        EXPECT_EQ(QList<State>{shown}, states) << c.what;
        EXPECT_EQ(shown, engine->currentState()) << c.what;
        EXPECT_EQ(c.reconnects, timer->enabled()) << c.what;
        // An error shows only when a failure is final. A station that never played and fails has
        // one; a live stream that fails has none while it is retried.
        EXPECT_EQ(c.end == State::Failed && !c.reconnects, engine->lastError().isError()) << c.what;
        // The rows share one engine. Closing it cancels a pending wait, and the length is cleared
        // because the next row opens its stream before setting its own.
        engine->close();
        inner->setDuration(0);
    }
}

TEST_F(ReconnectingMediaEngineTest, WaitsLongerAfterEachFailedAttemptAndGivesUpAfterTwoMinutes)
{
    playing();
    // This error differs in kind and text from the one each attempt fails with, so the check at
    // the end can tell which of them was kept.
    inner->fail(MediaError::Kind::Generic, S("连接被重置。"));
    QList<int> waits;
    int attempts = 0;
    // The engine gives up by leaving the timer off, which is what ends this loop.
    while (timer->enabled()) {
        waits << timer->interval();
        waitPasses();
        ++attempts;
        EXPECT_EQ(QStringList{S("open ") + Station}, inner->calls) << "attempt " << attempts;
        inner->calls.clear();
        EXPECT_EQ(State::Reconnecting, engine->currentState());
        EXPECT_FALSE(engine->lastError().isError()) << "no error while it tries";
        // This time counts towards the limit too: the waits add up to 105 s and the attempts to
        // 5.5 s, so 110.5 s have gone. Another 15 s would end at 125.5 s.
        now += 500; // the attempt itself takes time
        inner->fail(MediaError::Kind::ConnectionFailed);
    }
    // 0 + 1 + 2 + 4 + 8 + 15 × 6 waits and 11 half-second attempts: the
    // next 15 s would end past two minutes.
    EXPECT_EQ((QList<int>{0, 1000, 2000, 4000, 8000, 15000, 15000, 15000, 15000, 15000, 15000}), waits);
    EXPECT_EQ(State::Failed, engine->currentState());
    EXPECT_EQ(S("无法连接到服务器。"), engine->lastError().text) << "the last attempt's error";
    EXPECT_EQ((QList<State>{State::Reconnecting, State::Failed}), states) << "the attempts' own steps never show";
}

TEST_F(ReconnectingMediaEngineTest, GivingUpAfterAnAttemptThatEndedReportsStopped)
{
    playing();
    inner->enter(State::Stopped);
    // The first wait is 0, so the attempt starts 500 ms before the limit. The next wait, 1000 ms,
    // would end 500 ms beyond it, so the engine gives up.
    now += ReconnectingMediaEngine::GiveUpAfterMs - 500; // the first attempt is its last chance
    waitPasses();
    inner->enter(State::Stopped);
    EXPECT_FALSE(timer->enabled());
    EXPECT_EQ(State::Stopped, engine->currentState());
    EXPECT_FALSE(engine->lastError().isError());
}

TEST_F(ReconnectingMediaEngineTest, AudioBackEndsTheReconnectionAndTheNextDropStartsAfresh)
{
    playing();
    QSignalSpy progress(engine.get(), &MediaEngine::bufferingProgress);
    inner->fail(MediaError::Kind::Generic);
    waitPasses();
    inner->fail(MediaError::Kind::ConnectionFailed);
    waitPasses();
    EXPECT_EQ(2, engine->attempts());
    // The second attempt goes through its usual steps. Connecting and the 40 stay hidden, and
    // Playing is the first state to get through.
    inner->enter(State::Connecting);
    inner->buffer(40);
    inner->enter(State::Playing);
    EXPECT_EQ((QList<State>{State::Reconnecting, State::Playing}), states);
    EXPECT_EQ(0, progress.count()) << "an attempt's buffering is part of the reconnection";
    EXPECT_FALSE(timer->enabled());

    inner->buffer(60);
    EXPECT_EQ(1, progress.count()) << "once playing again, buffering is reported";
    inner->fail(MediaError::Kind::Generic);
    EXPECT_EQ(State::Reconnecting, engine->currentState());
    // Had the count of the earlier drop been kept, two attempts would already be behind it and
    // this wait would be 2000.
    EXPECT_EQ(0, timer->interval()) << "a new drop is tried again at once first";
}

TEST_F(ReconnectingMediaEngineTest, StopCloseOrAnotherStreamCancelAtOnce)
{
    const struct {
        const char* what;
        bool duringAttempt; // else during a wait
        std::function<void(ReconnectingMediaEngine&)> act;
        State after;
    } cases[] = {
        {"stop while waiting", false, [](ReconnectingMediaEngine& e) { e.stop(); }, State::Stopped},
        {"stop during an attempt", true, [](ReconnectingMediaEngine& e) { e.stop(); }, State::Stopped},
        {"close while waiting", false, [](ReconnectingMediaEngine& e) { e.close(); }, State::Idle},
        {"close during an attempt", true, [](ReconnectingMediaEngine& e) { e.close(); }, State::Idle},
        {"another station", false, [](ReconnectingMediaEngine& e) { e.open(S("http://other.cn/a")); }, State::Connecting},
    };
    for (const auto& c : cases) {
        playing();
        inner->fail(MediaError::Kind::Generic);
        if (c.duringAttempt) {
            waitPasses();
            // The attempt has got under way by now, so the cancel has to end a stream that is
            // being opened, not just a wait.
            inner->enter(State::Buffering);
        }
        c.act(*engine);
        EXPECT_EQ(c.after, engine->currentState()) << c.what;
        EXPECT_FALSE(timer->enabled()) << c.what;
        EXPECT_FALSE(engine->lastError().isError()) << c.what;
        // Whatever the abandoned stream still reports starts nothing again.
        inner->fail(MediaError::Kind::Generic);
        // In the last row the failure reaches the newly opened station. That one has not played
        // yet, so it is not retried either.
        EXPECT_FALSE(timer->enabled()) << c.what;
        engine->close();
    }
}

// A connection that ends is seen as it ends, while the output still plays
// what was buffered: the first attempt goes out at once, without a wait.
TEST_F(ReconnectingMediaEngineTest, AConnectionThatEndsWhilePlayingIsOpenedAgainAtOnce)
{
    playing();
    inner->endSource();
    EXPECT_EQ(QList<State>{State::Reconnecting}, states);
    EXPECT_EQ(QStringList{S("open ") + Station}, inner->calls) << "at once";
    EXPECT_FALSE(timer->enabled());
    // The immediate opening counts as the first attempt and takes the place of the 0 ms wait,
    // which is why the next wait is 1000.
    EXPECT_EQ(1, engine->attempts());

    // Another end while it reconnects changes nothing.
    inner->calls.clear();
    inner->endSource();
    EXPECT_TRUE(inner->calls.isEmpty());

    // The attempt fails: the next one waits a second.
    inner->fail(MediaError::Kind::ConnectionFailed);
    ASSERT_TRUE(timer->enabled());
    EXPECT_EQ(1000, timer->interval());
    waitPasses();
    inner->enter(State::Playing);
    EXPECT_EQ((QList<State>{State::Reconnecting, State::Playing}), states);
    // Playing again clears the count, so a later drop starts from the beginning.
    EXPECT_EQ(0, engine->attempts());

    // A local file's end and a stream that never played are left alone.
    for (const QString& url : {S("file:///home/me/a.mp3"), Station}) {
        engine->open(url);
        // Each row lacks one condition: the file plays but is local, and the station is remote but
        // is only opened.
        if (url != Station)
            inner->enter(State::Playing);
        states.clear();
        inner->calls.clear();
        inner->endSource();
        EXPECT_TRUE(states.isEmpty()) << qPrintable(url);
        EXPECT_TRUE(inner->calls.isEmpty()) << qPrintable(url);
    }
}
