// The status monitor driven through fake engines, one engine state at a time.

#include "player/playback/PlaybackMonitor.h"
#include "player/playback/StatusTexts.h"
#include "tests/player/playback/support/FakePlaybackTimer.h"
#include "tests/player/playback/support/FakePlaybackView.h"
#include "tests/player/playback/support/FakePlayerFactory.h"
#include "tests/player/playback/support/TestText.h"

#include <gtest/gtest.h>

namespace {

using State = MediaEngine::State;

// Drives the monitor by hand: play() starts a stream as the window does, the fake engine reports
// states and buffering, and a timer ticks only when a case fires it. What the monitor tells the
// view is recorded there and compared.
class PlaybackMonitorTest : public ::testing::Test {
protected:
    void SetUp() override { create(); }

    // Called by SetUp, and again by the case that needs a monitor made without an engine.
    void create()
    {
        // Releases the old monitor first; otherwise it would live on until the new one had been
        // constructed on the same view and factory.
        monitor.reset();
        auto state = std::make_unique<FakePlaybackTimer>();
        auto buffering = std::make_unique<FakePlaybackTimer>();
        auto position = std::make_unique<FakePlaybackTimer>();
        // The plain pointers are taken before the timers are moved, since the unique_ptrs are null
        // afterwards. The monitor receives the timers, so these pointers are good only until
        // create() runs again.
        stateTimer = state.get();
        bufferingTimer = buffering.get();
        positionTimer = position.get();
        // The three timers have the same type, so a swapped order would compile and only show up
        // as the wrong timer being enabled.
        monitor = std::make_unique<PlaybackMonitor>(view, factory, std::move(state), std::move(buffering), std::move(position));
        monitor->createPlayers();
    }

    // As the Play button does it.
    void play(const std::string& url, std::int32_t playType = 0)
    {
        // Play is switched off before the monitor is asked, so a later playEnabled of true can
        // only come from the monitor.
        view.setPlayEnabled(false);
        monitor->playStream(StreamAddress(QString::fromStdString(url)), playType);
    }

    // Both dereference the factory's pointers and so need a monitor whose players were created
    // with an engine installed.
    FakeMediaEngine& media() { return *factory.mediaEngine; }
    FakeMediaEngine& real() { return *factory.realEngine; }

    // The state in which a new stream can be started: Play on, Stop off and the tray icon at rest.
    // Stop, a failure, a missing engine and a stream's own end all have to lead here.
    void expectIdleButtons()
    {
        EXPECT_TRUE(view.playEnabled);
        EXPECT_FALSE(view.stopEnabled);
        EXPECT_FALSE(view.cycling);
    }

    // The monitor is constructed with the view and factory and is declared after them, so it is
    // destroyed while both still exist.
    FakePlaybackView view;
    FakePlayerFactory factory;
    FakePlaybackTimer* stateTimer = nullptr;
    FakePlaybackTimer* bufferingTimer = nullptr;
    FakePlaybackTimer* positionTimer = nullptr;
    std::unique_ptr<PlaybackMonitor> monitor;
};

// The extension .mp3 sends this address to Windows Media; the next one has no extension and no dot
// after its last slash, which sends it to RealAudio.
const std::string MediaUrl = "http://h.cn/live.mp3";
const std::string RealUrl = "http://h.cn/live";

// Each component with an address that goes to it.
const struct Component {
    const char* component;
    std::string url;
    bool realAudio;
} Components[] = {{"Windows Media", MediaUrl, false}, {"RealAudio", RealUrl, true}};

} // namespace

TEST_F(PlaybackMonitorTest, CreatePlayersEmptiesTheLabelsAndMakesBothComponents)
{
    EXPECT_EQ(S(""), view.stateText);
    EXPECT_EQ(S(""), view.positionText);
    EXPECT_EQ(S(""), view.bitRateText);
    EXPECT_TRUE(monitor->hasEngine());
    // The intervals are set when the players are created, but the timers stay off until a stream
    // needs them.
    EXPECT_EQ(150, stateTimer->interval());
    EXPECT_EQ(350, bufferingTimer->interval());
    EXPECT_FALSE(stateTimer->enabled());
    EXPECT_FALSE(bufferingTimer->enabled());
}

TEST_F(PlaybackMonitorTest, AMissingComponentIsReportedWhenAStreamNeedsIt)
{
    // Each play type reports the missing engine in its own words.
    const struct {
        std::string url;
        const char* message;
    } cases[] = {
        {"http://h.cn/a.ram", "您的电脑没有安装Real Player"},
        {"http://h.cn/a.mp3", "您的电脑未安装Windows Media Player"},
    };
    // Must be set before create(), because the engines are asked for when the monitor creates its
    // players.
    factory.engineInstalled = false;
    for (const auto& c : cases) {
        // A fresh view, so that the message of the first row cannot stand in for that of the
        // second.
        view = FakePlaybackView();
        create();
        EXPECT_FALSE(monitor->hasEngine());

        // The labels are filled first; they start out empty, so the checks below would otherwise
        // pass without anything being cleared.
        view.positionText = QStringLiteral("01:00");
        view.bitRateText = QStringLiteral("x");
        play(c.url);
        EXPECT_EQ(QString::fromUtf8(c.message), view.statusText) << c.url;
        EXPECT_EQ(S(""), view.stateText);
        EXPECT_EQ(S(""), view.positionText);
        EXPECT_EQ(S(""), view.bitRateText);
        expectIdleButtons();
    }
}

TEST_F(PlaybackMonitorTest, WindowsMediaFromConnectingToPlaying)
{
    play(MediaUrl);
    EXPECT_EQ(QStringList({S("close"), S("open ") + QString::fromStdString(MediaUrl)}), media().calls);
    EXPECT_EQ(S("正在连接..."), view.stateText);
    // Locating is already replaced by connecting when play() returns, so only the history can show
    // that it was displayed.
    EXPECT_TRUE(view.infoHistory.contains(S("正在定位...")));
    EXPECT_TRUE(stateTimer->enabled());
    EXPECT_FALSE(view.playEnabled);
    EXPECT_TRUE(view.stopEnabled);
    EXPECT_TRUE(view.cycling);
    // The tray icon turns at 300 while the stream is being reached or buffered and at 100 once it
    // plays.
    EXPECT_EQ(300, view.trayInterval);

    media().enter(State::Opening);
    EXPECT_EQ(S("正在打开..."), view.stateText);

    media().buffer(0);
    EXPECT_TRUE(bufferingTimer->enabled());
    // For Windows Media the percentage reaches the window on the timer's tick, not with the
    // engine's report, so each buffer() here is followed by a fire(). RealAudio shows it at once.
    bufferingTimer->fire();
    EXPECT_EQ(S("正在缓冲(0%)"), view.stateText);
    media().buffer(45);
    bufferingTimer->fire();
    EXPECT_EQ(S("正在缓冲(45%)"), view.stateText);
    EXPECT_EQ(300, view.trayInterval);

    media().buffer(100);
    media().enter(State::Playing);
    // The timer has to be off by now, as a late tick could put a buffering text over the playing
    // one.
    EXPECT_FALSE(bufferingTimer->enabled());
    EXPECT_EQ(S("正在播放"), view.stateText);
    EXPECT_EQ(100, view.trayInterval);
    EXPECT_TRUE(view.cycling);
    EXPECT_FALSE(view.playEnabled) << "only Stop or a failure enables Play";
}

TEST_F(PlaybackMonitorTest, StateTimerShowsPositionAndBitRate)
{
    play(MediaUrl);
    media().enter(State::Playing);
    // Times are cut to whole seconds: 65900 ms is 65 s, shown as 01:05, and 200000 ms is 03:20.
    // Speeds are divided by 1000 and padded to eight characters: 1234567 gives 1234.6. The third
    // row expects the speed of the second, so the order of the rows matters. In the last, a
    // duration under a second still counts as one and adds "/00:00".
    const struct {
        qint64 positionMs, durationMs, bitRate;
        const char* position;
        const char* speed;
    } cases[] = {
        {65900, 0, 48000, "01:05", "    48.0Kbps"},  // a live stream: the position alone
        {65000, 200000, 128000, "01:05/03:20", "   128.0Kbps"},
        {3600000, 0, 0, "01:00:00", "   128.0Kbps"}, // bandwidth 0 leaves the speed alone
        {500, 500, 1234567, "00:00/00:00", "  1234.6Kbps"},
    };
    for (const auto& c : cases) {
        media().setPosition(c.positionMs);
        media().setDuration(c.durationMs);
        media().setBitRate(c.bitRate);
        stateTimer->fire();
        EXPECT_EQ(S(c.position), view.positionText) << c.positionMs;
        EXPECT_EQ(S(c.speed), view.bitRateText) << c.bitRate;
    }
}

TEST_F(PlaybackMonitorTest, WindowsMediaErrorsReturnTheButtonsToIdle)
{
    // NotFound and ConnectionFailed have fixed texts, while Generic shows the engine's own detail.
    // The rows marked whileBuffering fail with the buffering timer running, which the failure has
    // to stop as well.
    const struct {
        MediaError::Kind kind;
        const char* detail;
        const char* status;
        bool whileBuffering;
    } cases[] = {
        {MediaError::Kind::NotFound, "", "请检查播放的网址是否正确。", false},
        {MediaError::Kind::NotFound, "", "请检查播放的网址是否正确。", true},
        {MediaError::Kind::ConnectionFailed, "", "无法连接到服务器。", false},
        {MediaError::Kind::Generic, "Internal data stream error.", "Internal data stream error.", true},
    };
    for (const auto& c : cases) {
        play(MediaUrl);
        if (c.whileBuffering) {
            media().buffer(20);
            // Without this the check that the timer ends up off could pass because it never ran.
            ASSERT_TRUE(bufferingTimer->enabled());
        }
        media().fail(c.kind, QString::fromUtf8(c.detail));
        EXPECT_EQ(QString::fromUtf8(c.status), view.statusText);
        EXPECT_EQ(S("已停止"), view.stateText);
        expectIdleButtons();
        EXPECT_FALSE(stateTimer->enabled());
        EXPECT_FALSE(bufferingTimer->enabled());
    }
}

TEST_F(PlaybackMonitorTest, AStreamThatEndsByItselfLeavesTheWindowAsStopWould)
{
    for (const Component& c : Components) {
        play(c.url);
        FakeMediaEngine& engine = c.realAudio ? real() : media();
        engine.enter(State::Playing);
        // Stands in for a position reached while playing, so that the return to 00:00 can be seen.
        view.positionText = S("01:23");
        // The engine reports the end itself; monitor->stop() is not involved.
        engine.enter(State::Stopped);
        EXPECT_EQ(S("已停止"), view.stateText) << c.component;
        EXPECT_EQ(S("00:00"), view.positionText) << c.component;
        EXPECT_EQ(S("0.0Kpbs"), view.bitRateText) << c.component;
        expectIdleButtons();
        EXPECT_FALSE(stateTimer->enabled()) << c.component;
        // An ordinary end is no error, so no message is left in the status bar.
        EXPECT_EQ(S(""), view.statusText) << c.component;
    }
}

TEST_F(PlaybackMonitorTest, AReconnectionShowsUntilTheAudioIsBack)
{
    for (const Component& c : Components) {
        play(c.url);
        FakeMediaEngine& engine = c.realAudio ? real() : media();
        engine.buffer(20);
        engine.buffer(100);
        engine.enter(State::Playing);
        // Buffering that starts again during playback and is cut off by the drop: no report of 100
        // follows, so the reconnection itself has to end it.
        engine.buffer(30); // the stream dries up, then drops
        engine.enter(State::Reconnecting);
        EXPECT_EQ(S("正在重新连接..."), view.stateText) << c.component;
        EXPECT_FALSE(bufferingTimer->enabled()) << c.component << ": the dropped stream's buffering is over";
        EXPECT_TRUE(view.cycling) << c.component;
        EXPECT_EQ(300, view.trayInterval) << c.component;
        EXPECT_TRUE(view.stopEnabled) << c.component;
        EXPECT_FALSE(view.playEnabled) << c.component;

        engine.enter(State::Playing);
        EXPECT_EQ(S("正在播放"), view.stateText) << c.component;
        EXPECT_EQ(100, view.trayInterval) << c.component;
        EXPECT_TRUE(view.stopEnabled) << c.component;

        engine.enter(State::Reconnecting);
        // Stop must also work between the drop and the return of the audio, when nothing is
        // playing.
        monitor->stop();
        EXPECT_EQ(S("已停止"), view.stateText) << c.component;
        expectIdleButtons();
    }
}

TEST_F(PlaybackMonitorTest, StopButtonStopsEverythingWhateverTheState)
{
    const State reached[] = {State::Connecting, State::Buffering, State::Playing};
    for (const State state : reached) {
        play(MediaUrl);
        // Buffering is reached through buffer(), which brings a percentage and starts the timer
        // that Stop then has to switch off.
        if (state == State::Buffering)
            media().buffer(30);
        else
            media().enter(state);
        // Drops the calls made by starting the stream, so that the list holds only what Stop does:
        // one close.
        media().calls.clear();
        monitor->stop();
        EXPECT_EQ(QStringList({S("close")}), media().calls) << "a connection in progress is closed too";
        EXPECT_EQ(S("已停止"), view.stateText);
        EXPECT_EQ(S("0.0Kpbs"), view.bitRateText);
        EXPECT_EQ(S("00:00"), view.positionText);
        expectIdleButtons();
        EXPECT_FALSE(stateTimer->enabled());
        EXPECT_FALSE(bufferingTimer->enabled());
    }
}

TEST_F(PlaybackMonitorTest, PlayingAgainStopsWhatPlayedFirst)
{
    // The one engine stops the RealAudio stream before the Windows Media one
    // opens, and closes the Windows Media one before the RealAudio one opens.
    play(RealUrl);
    real().enter(State::Playing);
    factory.clearCalls();
    play(MediaUrl);
    // The stop belongs to the RealAudio stream and the close to the preparation of the new one;
    // the exact list also fixes their order before the open.
    EXPECT_EQ(QStringList({S("stop"), S("close"), S("open ") + QString::fromStdString(MediaUrl)}), media().calls);
    EXPECT_TRUE(view.infoHistory.contains(S("已停止"))) << "the RealAudio stream stopped";
    EXPECT_EQ(S("正在连接..."), view.stateText);
    EXPECT_FALSE(positionTimer->enabled());

    // Leaves the buffering timer running, so the switch to RealAudio has something to turn off.
    media().buffer(10);
    factory.clearCalls();
    play(RealUrl);
    // No stop this time, as it is a Windows Media stream that is being left and that one is
    // closed.
    EXPECT_EQ(QStringList({S("close"), S("open ") + QString::fromStdString(RealUrl)}), real().calls);
    EXPECT_EQ(S("正在连接..."), view.stateText);
    EXPECT_FALSE(stateTimer->enabled());
    EXPECT_FALSE(bufferingTimer->enabled()) << "the closed media's buffering is over";
    real().buffer(40);
    EXPECT_EQ(S("正在缓冲(40%)"), view.stateText) << "the new stream's buffering speaks";
}

// The choice hands an unknown play type back unchanged and playTypeStates has no entry for it.
// Nothing is opened, and the Play button that play() switched off comes back on.
TEST_F(PlaybackMonitorTest, AnUnknownPlayTypeStartsNothing)
{
    play(MediaUrl, 3);
    EXPECT_TRUE(media().calls.filter(S("open")).isEmpty());
    EXPECT_EQ(S(""), view.stateText);
    expectIdleButtons();
}

TEST_F(PlaybackMonitorTest, TheAddressAsGivenChoosesThePlayer)
{
    // "MMS:" is no "mms:" to the choice, though the URL spells it so: the
    // last part has no dot, so RealAudio plays it, and the engine is given
    // the URL.
    play("MMS://h.cn/live");
    EXPECT_EQ(S("open mms://h.cn/live"), real().calls.last());
    EXPECT_FALSE(stateTimer->enabled()) << "RealAudio's timers do not poll";
    play("mms://h.cn/live");
    EXPECT_TRUE(stateTimer->enabled()) << "Windows Media's do";
}

TEST_F(PlaybackMonitorTest, RealAudioFromConnectingToPlaying)
{
    play(RealUrl);
    EXPECT_EQ(S("正在连接..."), view.stateText);
    EXPECT_TRUE(view.stopEnabled);
    EXPECT_FALSE(stateTimer->enabled()) << "the state timer is only for Windows Media";

    // 128000 / 1024 is 125.0 during buffering, but the position timer divides by 1000 and shows
    // the same rate as 128.0 further down.
    real().setBitRate(128000);
    real().buffer(0);
    EXPECT_EQ(S("正在连接..."), view.stateText) << "0% keeps the state text";
    EXPECT_EQ(S("   125.0Kbps"), view.bitRateText) << "buffering divides by 1024";
    EXPECT_EQ(300, view.trayInterval);

    // Shown without a timer being fired, unlike the Windows Media text.
    real().buffer(60);
    EXPECT_EQ(S("正在缓冲(60%)"), view.stateText);

    real().enter(State::Playing);
    EXPECT_EQ(S("正在播放"), view.stateText);
    EXPECT_EQ(100, view.trayInterval);
    EXPECT_TRUE(view.cycling);

    // The report that the buffer is full may come after the state: it is
    // the end of buffering, never "Buffering (100%)" while it plays.
    real().buffer(100);
    EXPECT_EQ(S("正在播放"), view.stateText);
    EXPECT_EQ(100, view.trayInterval);

    // The position timer feeds these labels for RealAudio. Times are cut to whole seconds, so
    // 65999 ms is 01:05. A rate of 0 replaces the earlier speed with 0.0, where Windows Media
    // would keep it.
    const struct {
        qint64 positionMs, durationMs, bitRate;
        const char* position;
        const char* speed;
    } cases[] = {
        {65999, 0, 128000, "01:05", "   128.0Kbps"}, // position events divide by 1000
        {65000, 200000, 48000, "01:05/03:20", "    48.0Kbps"},
        {1000, 0, 0, "00:01", "     0.0Kbps"},     // bandwidth 0 is shown too
    };
    for (const auto& c : cases) {
        real().setPosition(c.positionMs);
        real().setDuration(c.durationMs);
        real().setBitRate(c.bitRate);
        positionTimer->fire();
        EXPECT_EQ(S(c.position), view.positionText);
        EXPECT_EQ(S(c.speed), view.bitRateText);
    }
}

TEST_F(PlaybackMonitorTest, RealAudioStatesAndTheirTexts)
{
    // The text of each engine state, for each play type; null: none.
    const struct {
        State state;
        const char* realAudio;
        const char* windowsMedia;
    } stateCases[] = {
        {State::Idle, "已停止", "已关闭"},
        {State::Locating, "正在连接...", "正在定位..."},
        {State::Connecting, "正在连接...", "正在连接..."},
        {State::Opening, "正在连接...", "正在打开..."},
        {State::Buffering, "", ""},
        {State::Playing, "正在播放", "正在播放"},
        {State::Stopped, "已停止", "已停止"},
        {State::Failed, "已停止", "已停止"},
        {State::Reconnecting, "正在重新连接...", "正在重新连接..."},
    };
    for (const auto& c : stateCases) {
        EXPECT_EQ(S(c.realAudio), playTypeStates(RealAudioPlayer)->text(c.state)) << static_cast<int>(c.state);
        EXPECT_EQ(S(c.windowsMedia), playTypeStates(WindowsMediaPlayer)->text(c.state)) << static_cast<int>(c.state);
    }
    EXPECT_FALSE(playTypeStates(RealAudioPlayer)->timersPoll);
    EXPECT_TRUE(playTypeStates(WindowsMediaPlayer)->timersPoll);
    // 0 is unknown here too: it means that the address decides, so it must be turned into a player
    // before the states are looked up.
    for (const std::int32_t unknown : {0, 3, -1})
        EXPECT_EQ(nullptr, playTypeStates(unknown)) << unknown;

    // Stopped stops the tray.
    play(RealUrl);
    EXPECT_EQ(S("正在连接..."), view.stateText);
    EXPECT_TRUE(view.cycling);
    real().enter(State::Playing);
    EXPECT_EQ(S("正在播放"), view.stateText);
    monitor->stopPlayers();
    EXPECT_EQ(S("已停止"), view.stateText);
    EXPECT_FALSE(view.cycling);

    // Each engine state in the RealAudio vocabulary; buffering (state 2)
    // changes nothing.
    play(RealUrl);
    const struct {
        State state;
        const char* text;
    } engineCases[] = {{State::Buffering, "before"}, {State::Playing, "正在播放"},
                       {State::Reconnecting, "正在重新连接..."}, {State::Opening, "正在连接..."}};
    for (const auto& c : engineCases) {
        // Written before each row, so that a state which leaves the text alone can be told from
        // one which sets it.
        view.stateText = QStringLiteral("before");
        real().enter(c.state);
        EXPECT_EQ(S(c.text), view.stateText) << static_cast<int>(c.state);
    }
}

TEST_F(PlaybackMonitorTest, RealAudioErrorShowsTheEngineTextAndGoesIdle)
{
    play(RealUrl);
    real().buffer(10);
    real().fail(MediaError::Kind::NotFound);
    // The same kind of error has another text under Windows Media, which asks the user to check
    // the address.
    EXPECT_EQ(S("找不到指定的网址。"), view.statusText);
    EXPECT_EQ(S("已停止"), view.stateText);
    expectIdleButtons();
}

TEST_F(PlaybackMonitorTest, PlayingTheSameRealAddressTwicePlaysItAgain)
{
    play(RealUrl);
    real().enter(State::Playing);
    play(RealUrl);
    const QString open = S("open ") + QString::fromStdString(RealUrl);
    // The address already playing is no reason to skip the request: it is stopped and opened
    // again. RealAudio begins with a stop, even for the first stream, where Windows Media begins
    // with a close.
    EXPECT_EQ(QStringList({S("stop"), open, S("stop"), open}), real().calls);
    EXPECT_EQ(QString::fromStdString(RealUrl), real().url());
}

TEST_F(PlaybackMonitorTest, FreePlayersClosesTheMediaAndReleasesBoth)
{
    play(MediaUrl);
    media().enter(State::Playing);
    // Taken while the monitor still has its engine, to listen for the state change that closing
    // causes.
    FakeMediaEngine* engine = &media();
    QStringList seen;
    QObject::connect(engine, &MediaEngine::stateChanged, [&](State) { seen << QStringLiteral("state"); });
    const QString before = view.stateText;
    monitor->freePlayers();
    EXPECT_FALSE(monitor->hasEngine());
    // One state change in all: the stream is closed once, while the engine can still report it.
    EXPECT_EQ(QStringList({S("state")}), seen) << "closed before release";
    EXPECT_EQ(before, view.stateText) << "a window going away is not updated";
}

TEST_F(PlaybackMonitorTest, EitherComponentPassesTheStreamTitleOnAndNothingElse)
{
    const struct {
        std::string url;
        // A pointer to a member of the factory, so the engine is looked up only after play() and
        // not when the table is built.
        FakeMediaEngine* FakePlayerFactory::*engine;
    } cases[] = {{MediaUrl, &FakePlayerFactory::mediaEngine}, {RealUrl, &FakePlayerFactory::realEngine}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        play(c.url);
        FakeMediaEngine& engine = *(factory.*c.engine);
        engine.buffer(100);
        engine.enter(State::Playing);
        // Snapshots taken once the stream plays, so that any text or speed change after the title
        // is announced counts as a side effect.
        const QStringList infoBefore = view.infoHistory;
        const QString statusBefore = view.statusText;
        const int intervalBefore = view.trayInterval;

        engine.announceTitle(S("星空夜话 – 午夜音乐"));
        EXPECT_EQ(S("星空夜话 – 午夜音乐"), view.streamTitle);
        EXPECT_EQ(infoBefore, view.infoHistory);
        EXPECT_EQ(statusBefore, view.statusText);
        EXPECT_TRUE(view.stopEnabled);
        EXPECT_TRUE(view.cycling);
        EXPECT_EQ(intervalBefore, view.trayInterval);

        monitor->stop();
        // The title belongs to the stream, so it may not outlast it; the second round checks the
        // same for a failure.
        EXPECT_EQ(S(""), view.streamTitle) << "Stop clears it";
        play(c.url);
        engine.announceTitle(S("晨间新闻"));
        engine.fail(MediaError::Kind::ConnectionFailed, S("连接失败"));
        EXPECT_EQ(S(""), view.streamTitle) << "a failure clears it";
    }
}

TEST(StatusTexts, NowPlayingNamesTheTitleAfterTheStation)
{
    const QString app = S("云雀星网络收音机");
    const struct {
        const char* name;
        bool typed;
        const char* title;
        const char* status;
        const char* hint;
    } cases[] = {
        {"音乐台", false, "", " 音乐台", "云雀星网络收音机  【音乐台】"},
        {"音乐台", false, "星空夜话", " 音乐台 – 星空夜话", "云雀星网络收音机  【音乐台 – 星空夜话】"},
        {"http://typed/live", true, "", "http://typed/live", "云雀星网络收音机  【http://typed/live】"},
        {"http://typed/live", true, "Night – Jazz", "http://typed/live – Night – Jazz",
         "云雀星网络收音机  【http://typed/live – Night – Jazz】"},
        // Blanks alone are no title; line breaks and tabs become blanks.
        {"音乐台", false, " \t\r\n", " 音乐台", "云雀星网络收音机  【音乐台】"},
        {"音乐台", false, "  午夜\r\n音乐\t ", " 音乐台 – 午夜 音乐", "云雀星网络收音机  【音乐台 – 午夜 音乐】"},
    };
    for (const auto& c : cases) {
        // A station's name gets a leading blank in the status, a typed address none. The title is
        // trimmed and a run of blanks or line breaks inside it becomes one blank: "  午夜\r\n音乐\t "
        // turns into "午夜 音乐". A dash within the title is kept, though it looks like the separator.
        const NowPlayingTexts texts = nowPlayingTexts(app, S(c.name), c.typed, S(c.title));
        EXPECT_EQ(S(c.status), texts.status) << c.title;
        EXPECT_EQ(S(c.hint), texts.trayHint) << c.title;
    }
}
