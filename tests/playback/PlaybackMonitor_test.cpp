// The status monitor driven through fake engines, one engine state at a time.

#include "FakePlaybackView.h"
#include "FakePlayerFactory.h"
#include "ErrorCodes.h"
#include "PlaybackMonitor.h"
#include "TestText.h"

#include <gtest/gtest.h>

namespace {

using State = MediaEngine::State;

class PlaybackMonitorTest : public ::testing::Test {
protected:
    void SetUp() override { Create(); }

    // Builds a fresh monitor from the factory's current flags, so a test can change them and call
    // this again. The raw timer pointers are taken before the move into the monitor and are
    // replaced on each call.
    void Create()
    {
        monitor.reset();
        auto state = std::make_unique<FakePlaybackTimer>();
        auto buffering = std::make_unique<FakePlaybackTimer>();
        stateTimer = state.get();
        bufferingTimer = buffering.get();
        monitor = std::make_unique<TPlaybackMonitor>(view, factory, std::move(state), std::move(buffering));
        monitor->CreatePlayers();
    }

    // As the Play button does it.
    void Play(const std::string& url, std::int32_t playType = 0)
    {
        // Play goes off before the monitor is called, so ExpectIdleButtons can pass afterwards
        // only if the monitor has turned it on again.
        view.SetPlayEnabled(false);
        TRadioInfo record;
        record.PlayType = playType;
        monitor->PlayStream(url, record);
    }

    // Both read the factory's pointer at the time of the call, since Create makes new engines. Use
    // them only while the monitor holds the component in question.
    FakeMediaEngine& Media() { return *factory.mediaEngine; }
    FakeMediaEngine& Real() { return *factory.realEngine; }

    void ExpectIdleButtons()
    {
        EXPECT_TRUE(view.playEnabled);
        EXPECT_FALSE(view.stopEnabled);
        EXPECT_FALSE(view.trayCycling);
    }

    // The view and the factory are declared before the monitor that is built on them, so they are
    // destroyed after it.
    FakePlaybackView view;
    FakePlayerFactory factory;
    FakePlaybackTimer* stateTimer = nullptr;
    FakePlaybackTimer* bufferingTimer = nullptr;
    std::unique_ptr<TPlaybackMonitor> monitor;
};

// Both addresses are played with play type 0, so the ending decides: .mp3 goes to Windows Media
// and an address without an ending to RealAudio.
const std::string MediaUrl = "http://h.cn/live.mp3";
const std::string RealUrl = "http://h.cn/live";

} // namespace

TEST_F(PlaybackMonitorTest, CreatePlayersEmptiesTheLabelsAndMakesBothComponents)
{
    // The fake view starts these labels with their own names, so empty text proves that
    // CreatePlayers wrote to them.
    EXPECT_EQ(S(""), view.infoLbl);
    EXPECT_EQ(S(""), view.CurPosLbl);
    EXPECT_EQ(S(""), view.SpeedLbl);
    EXPECT_NE(nullptr, monitor->RealAudio());
    EXPECT_NE(nullptr, monitor->MediaPlayer());
    EXPECT_EQ(150, stateTimer->Interval());
    EXPECT_EQ(350, bufferingTimer->Interval());
    EXPECT_FALSE(stateTimer->Enabled());
    EXPECT_FALSE(bufferingTimer->Enabled());
}

TEST_F(PlaybackMonitorTest, AMissingComponentIsReportedWhenAStreamNeedsIt)
{
    const struct {
        bool realInstalled, mediaInstalled;
        std::string url;
        const char* message;
    } cases[] = {
        {false, true, "http://h.cn/a.ram", "您的电脑没有安装Real Player"},
        {true, false, "http://h.cn/a.mp3", "您的电脑未安装Windows Media Player"},
    };
    // The flags take effect when the components are made, so each case sets them first and then
    // builds a new monitor on a reset view.
    for (const auto& c : cases) {
        factory.realInstalled = c.realInstalled;
        factory.mediaInstalled = c.mediaInstalled;
        view = FakePlaybackView();
        Create();
        EXPECT_EQ(c.realInstalled, monitor->RealAudio() != nullptr) << "the other block still runs";
        EXPECT_EQ(c.mediaInstalled, monitor->MediaPlayer() != nullptr) << "the other block still runs";

        // Texts are planted here so that the empty labels below prove a clearing, not just labels
        // that were never filled.
        view.CurPosLbl = QStringLiteral("01:00");
        view.SpeedLbl = QStringLiteral("x");
        Play(c.url);
        EXPECT_EQ(QString::fromUtf8(c.message), view.statusText) << c.url;
        EXPECT_EQ(S(""), view.infoLbl);
        EXPECT_EQ(S(""), view.CurPosLbl);
        EXPECT_EQ(S(""), view.SpeedLbl);
        ExpectIdleButtons();
    }
}

TEST_F(PlaybackMonitorTest, WindowsMediaFromConnectingToPlaying)
{
    Play(MediaUrl);
    // The engine is closed before the open even on the first play, when nothing is running yet.
    EXPECT_EQ(QStringList({S("close"), S("open ") + QString::fromStdString(MediaUrl)}), Media().calls);
    EXPECT_EQ(S("正在连接..."), view.infoLbl);
    // The connecting text has already replaced this one when Play returns, so the label no longer
    // shows it and the history is searched.
    EXPECT_TRUE(view.infoHistory.contains(S("正在定位...")));
    EXPECT_TRUE(stateTimer->Enabled());
    EXPECT_FALSE(view.playEnabled);
    EXPECT_TRUE(view.stopEnabled);
    EXPECT_TRUE(view.trayCycling);
    EXPECT_EQ(300, view.trayInterval);

    Media().Enter(State::Opening);
    EXPECT_EQ(S("正在打开..."), view.infoLbl);

    Media().Buffer(0);
    EXPECT_TRUE(bufferingTimer->Enabled());
    bufferingTimer->Fire();
    EXPECT_EQ(S("正在缓冲(0%)"), view.infoLbl);
    // The engine is already in Buffering, so this sends a progress report but no second state
    // change. The next tick must still show the new percentage.
    Media().Buffer(45);
    bufferingTimer->Fire();
    EXPECT_EQ(S("正在缓冲(45%)"), view.infoLbl);
    EXPECT_EQ(300, view.trayInterval);

    // A report of 100 does not change the fake's state, so the test has to enter Playing itself.
    Media().Buffer(100);
    Media().Enter(State::Playing);
    EXPECT_FALSE(bufferingTimer->Enabled());
    EXPECT_EQ(S("正在播放"), view.infoLbl);
    EXPECT_EQ(100, view.trayInterval);
    EXPECT_TRUE(view.trayCycling);
    EXPECT_FALSE(view.playEnabled) << "only Stop or a failure enables Play";
}

TEST_F(PlaybackMonitorTest, StateTimerShowsPositionAndBitRate)
{
    Play(MediaUrl);
    Media().Enter(State::Playing);
    // Times are cut to whole seconds: 65900 ms is 65 s, shown as 01:05, and 500 ms is 00:00. Rates
    // are divided by 1000, given one decimal and padded to eight characters, so 1234567 becomes
    // two spaces and 1234.6.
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
    // The rows share one playing stream and depend on their order: the third expects the 128.0
    // that the second left in the label.
    for (const auto& c : cases) {
        Media().SetPosition(c.positionMs);
        Media().SetDuration(c.durationMs);
        Media().SetBitRate(c.bitRate);
        stateTimer->Fire();
        EXPECT_EQ(S(c.position), view.CurPosLbl) << c.positionMs;
        EXPECT_EQ(S(c.speed), view.SpeedLbl) << c.bitRate;
    }
}

TEST_F(PlaybackMonitorTest, WindowsMediaErrorsReturnTheButtonsToIdle)
{
    // A generic error shows the engine's own detail as the status, while the other kinds have a
    // fixed text and need no detail.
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
    // Every round plays on the same monitor, so it also shows that a failure does not keep the
    // next stream from starting.
    for (const auto& c : cases) {
        Play(MediaUrl);
        if (c.whileBuffering) {
            Media().Buffer(20);
            // Without this check, finding the timer off after the failure would prove nothing, as
            // it might never have run.
            ASSERT_TRUE(bufferingTimer->Enabled());
        }
        Media().Fail(c.kind, QString::fromUtf8(c.detail));
        EXPECT_EQ(QString::fromUtf8(c.status), view.statusText);
        EXPECT_EQ(S("已停止"), view.infoLbl);
        ExpectIdleButtons();
        EXPECT_FALSE(stateTimer->Enabled());
        EXPECT_FALSE(bufferingTimer->Enabled());
        EXPECT_EQ(ErrorCodeOf(c.kind), monitor->MediaPlayer()->ErrorCode());
    }
    // The loop compares against ErrorCodeOf itself, so this literal is what catches a change in
    // the mapping.
    EXPECT_EQ(0x80070002u, ErrorCodeOf(MediaError::Kind::NotFound));
}

TEST_F(PlaybackMonitorTest, AStreamThatEndsShowsStoppedAndLeavesTheButtons)
{
    Play(MediaUrl);
    Media().Enter(State::Playing);
    // Here the engine stops by itself. Unlike a failure or the Stop button, this leaves Play
    // disabled and Stop enabled.
    Media().Enter(State::Stopped);
    EXPECT_EQ(S("已停止"), view.infoLbl);
    EXPECT_FALSE(view.playEnabled);
    EXPECT_TRUE(view.stopEnabled);
    EXPECT_EQ(S(""), view.statusText);
}

TEST_F(PlaybackMonitorTest, StopButtonStopsEverythingWhateverTheState)
{
    const State reached[] = {State::Connecting, State::Buffering, State::Playing};
    for (const State state : reached) {
        Play(MediaUrl);
        // Buffer is used for this state because it also reports a percentage, which Enter alone
        // would not.
        if (state == State::Buffering)
            Media().Buffer(30);
        else
            Media().Enter(state);
        // Drops the close and open recorded by Play, so the list below holds just what the button
        // caused.
        Media().calls.clear();
        monitor->stopBtnClick();
        EXPECT_EQ(QStringList({S("close")}), Media().calls) << "a connection in progress is closed too";
        EXPECT_EQ(S("已停止"), view.infoLbl);
        EXPECT_EQ(S("0.0Kpbs"), view.SpeedLbl);
        EXPECT_EQ(S("00:00"), view.CurPosLbl);
        ExpectIdleButtons();
        EXPECT_FALSE(stateTimer->Enabled());
        EXPECT_FALSE(bufferingTimer->Enabled());
    }
}

TEST_F(PlaybackMonitorTest, PlayingAgainStopsWhatPlayedFirst)
{
    Play(RealUrl);
    Real().Enter(State::Playing);
    Play(MediaUrl);
    // RealAudio is stopped and so ends in Stopped, while Windows Media is closed and so ends in
    // Idle further down.
    EXPECT_EQ(State::Stopped, Real().CurrentState());
    EXPECT_EQ(S("正在连接..."), view.infoLbl);

    // Gets buffering under way, so that the next Play has a running buffering timer to turn off.
    Media().Buffer(10);
    Play(RealUrl);
    EXPECT_EQ(State::Idle, Media().CurrentState());
    EXPECT_FALSE(stateTimer->Enabled());
    EXPECT_FALSE(bufferingTimer->Enabled()) << "the closed media's buffering is over";
}

TEST_F(PlaybackMonitorTest, AnUnknownPlayTypeStartsNothing)
{
    Play(MediaUrl, 3);
    EXPECT_TRUE(Media().calls.isEmpty());
    // Stopping RealAudio is the one engine call made. Nothing is opened, so the monitor itself has
    // to give the Play button back.
    EXPECT_EQ(QStringList({S("stop")}), Real().calls);
    EXPECT_EQ(S(""), view.infoLbl);
    ExpectIdleButtons();
}

TEST_F(PlaybackMonitorTest, RealAudioFromConnectingToPlaying)
{
    Play(RealUrl);
    EXPECT_EQ(S("正在连接..."), view.infoLbl);
    EXPECT_TRUE(view.stopEnabled);
    EXPECT_FALSE(stateTimer->Enabled()) << "the state timer is only for Windows Media";

    // The rate is set before the report that shows it: 128000 / 1024 is 125.0, while the position
    // events further down turn the same rate into 128.0.
    Real().SetBitRate(128000);
    Real().Buffer(0);
    EXPECT_EQ(S("正在连接..."), view.infoLbl) << "0% keeps the state text";
    EXPECT_EQ(S("   125.0Kbps"), view.SpeedLbl) << "buffering divides by 1024";
    EXPECT_EQ(300, view.trayInterval);

    Real().Buffer(60);
    EXPECT_EQ(S("正在缓冲(60%)"), view.infoLbl);

    Real().Enter(State::Playing);
    EXPECT_EQ(S("正在播放"), view.infoLbl);
    EXPECT_EQ(100, view.trayInterval);
    EXPECT_TRUE(view.trayCycling);

    const struct {
        qint64 positionMs, durationMs, bitRate;
        const char* position;
        const char* speed;
    } cases[] = {
        {65999, 0, 128000, "01:05", "   128.0Kbps"}, // position events divide by 1000
        {65000, 200000, 48000, "01:05/03:20", "    48.0Kbps"},
        {1000, 0, 0, "00:01", "     0.0Kbps"},     // bandwidth 0 is shown too
    };
    // The last row's rate of 0 must overwrite the 48.0 before it, where the Windows Media side
    // would keep the old speed.
    for (const auto& c : cases) {
        Real().SetPosition(c.positionMs);
        Real().SetDuration(c.durationMs);
        Real().SetBitRate(c.bitRate);
        // Fire does nothing on a disabled timer, so the changed labels also prove that the
        // component has its position timer running.
        factory.realPositionTimer->Fire();
        EXPECT_EQ(S(c.position), view.CurPosLbl);
        EXPECT_EQ(S(c.speed), view.SpeedLbl);
    }
}

TEST_F(PlaybackMonitorTest, RealAudioStatesAndTheirTexts)
{
    const struct {
        int state;
        const char* text;
    } playStateCases[] = {{0, "已停止"}, {1, "正在连接..."}, {3, "正在播放"}, {4, "已暂停"}, {5, ""}, {-1, ""}};
    for (const auto& c : playStateCases) {
        // The marker tells a state that writes an empty text, such as 5 or -1, from one that
        // writes nothing, such as 2.
        view.infoLbl = QStringLiteral("before");
        monitor->RealPlayStateChange(c.state);
        EXPECT_EQ(S(c.text), view.infoLbl) << c.state;
    }
    view.infoLbl = QStringLiteral("before");
    monitor->RealPlayStateChange(2);
    EXPECT_EQ(S("before"), view.infoLbl) << "state 2 changes nothing";

    // Show-status follows the component's own state; stopped stops the tray.
    Play(RealUrl);
    monitor->RealShowStatus(QStringLiteral("Contacting"));
    EXPECT_EQ(S("正在连接..."), view.infoLbl);
    EXPECT_TRUE(view.trayCycling);
    Real().Enter(State::Playing);
    monitor->RealShowStatus(QStringLiteral("Playing"));
    EXPECT_EQ(S("正在播放"), view.infoLbl);
    // This goes straight to the component and not through stopBtnClick, so the label and the tray
    // must follow from the component's own events.
    monitor->RealAudio()->DoStop();
    EXPECT_EQ(S("已停止"), view.infoLbl);
    EXPECT_FALSE(view.trayCycling);
}

TEST_F(PlaybackMonitorTest, RealAudioErrorShowsTheEngineTextAndGoesIdle)
{
    Play(RealUrl);
    Real().Buffer(10);
    // No detail is passed, yet a text must appear. The wording for this kind also differs from the
    // one Windows Media shows.
    Real().Fail(MediaError::Kind::NotFound);
    EXPECT_EQ(S("找不到指定的网址。"), view.statusText);
    EXPECT_EQ(S("已停止"), view.infoLbl);
    ExpectIdleButtons();
}

TEST_F(PlaybackMonitorTest, PlayingTheSameRealAddressTwicePlaysItAgain)
{
    Play(RealUrl);
    Real().Enter(State::Playing);
    Play(RealUrl);
    const QString open = S("open ") + QString::fromStdString(RealUrl);
    // Each play is a stop followed by an open. A component that ignored an unchanged address would
    // miss the second pair.
    EXPECT_EQ(QStringList({S("stop"), open, S("stop"), open}), Real().calls);
    EXPECT_EQ(QString::fromStdString(RealUrl), monitor->RealAudio()->GetSource());
}

TEST_F(PlaybackMonitorTest, FreePlayersClosesTheMediaAndReleasesBoth)
{
    Play(MediaUrl);
    Media().Enter(State::Playing);
    // Needed for the connection below. FreePlayers releases the engine, so the pointer must not be
    // used after that call.
    FakeMediaEngine* media = &Media();
    QStringList seen;
    QObject::connect(media, &MediaEngine::StateChanged, [&](State) { seen << QStringLiteral("state"); });
    const QString before = view.infoLbl;
    monitor->FreePlayers();
    EXPECT_EQ(nullptr, monitor->MediaPlayer());
    EXPECT_EQ(nullptr, monitor->RealAudio());
    // Closing takes the engine from Playing to Idle, which gives exactly one signal.
    EXPECT_EQ(QStringList({S("state")}), seen) << "closed before release";
    EXPECT_EQ(before, view.infoLbl) << "a window going away is not updated";
}
