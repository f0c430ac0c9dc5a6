// Both player components on real engines, through the status monitor, as
// the main window would show them.

#include "player/playback/GstPlayerFactory.h"
#include "player/playback/PlaybackMonitor.h"
#include "tests/player/playback/support/FakePlaybackView.h"
#include "tests/player/playback/support/LoopbackRadio.h"
#include "tests/player/playback/support/TestText.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int Patience = 20000; // ms

// One component under test and the kind of address that reaches it. The loops below run the same
// steps on both, so the checks must hold whichever component plays.
struct Substitute {
    const char* name;
    std::int32_t playType; // as the station record gives it
    const char* suffix;    // an address ending that choosePlayer sends to it
};

// Both use playType 0, so the ending of the address alone decides: "/slow.mp3" goes to Windows
// Media and plain "/slow" to RealAudio.
const Substitute WindowsMedia{"Windows Media", 0, ".mp3"};
const Substitute real{"RealAudio", 0, ""};

class RealPlaybackTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test plays against a server
    // that did not start.
    void SetUp() override
    {
        ASSERT_TRUE(radio.isReady());
        monitor.createPlayers();
    }

    // Clears the history so that historyHas sees this playback alone. statusText is left as it is:
    // a test that waits for a new message has to clear it first.
    void play(const QString& url, std::int32_t playType)
    {
        view.setPlayEnabled(false); // as the Play button does
        view.infoHistory.clear();
        monitor.playStream(StreamAddress(url), playType);
    }

    // Runs the event loop until the state text equals the whole given text, or returns false after
    // Patience. A state that passes quickly can be missed here, which is why the connecting and
    // buffering texts are looked up in the history instead.
    bool waitForInfo(const char* text)
    {
        return QTest::qWaitFor([&] { return view.stateText == S(text); }, Patience);
    }

    // Compares beginnings, because the buffering text goes on after its opening bracket.
    bool historyHas(const char* prefix) const
    {
        for (const QString& text : view.infoHistory)
            if (text.startsWith(S(prefix)))
                return true;
        return false;
    }

    void expectIdle()
    {
        EXPECT_TRUE(view.playEnabled);
        EXPECT_FALSE(view.stopEnabled);
        EXPECT_FALSE(view.cycling);
    }

    // The order of these members matters: monitor is built from view and factory, so it has to
    // come after them, and it is then destroyed before them.
    LoopbackRadio radio;
    FakePlaybackView view;
    GstPlayerFactory factory;
    PlaybackMonitor monitor{view, factory};
};

} // namespace

TEST_F(RealPlaybackTest, EachComponentConnectsBuffersAndPlays)
{
    // Both rounds share one monitor, so the second also shows that playback can start again after
    // stop, on the other component.
    for (const Substitute& s : {WindowsMedia, real}) {
        play(radio.url(S("/slow") + S(s.suffix)), s.playType);
        ASSERT_TRUE(waitForInfo("正在播放")) << s.name << ": " << view.stateText.toStdString();
        EXPECT_TRUE(historyHas("正在连接...")) << s.name;
        EXPECT_TRUE(historyHas("正在缓冲(")) << s.name;
        EXPECT_EQ(100, view.trayInterval);
        EXPECT_TRUE(view.cycling);
        EXPECT_TRUE(view.stopEnabled);
        EXPECT_FALSE(view.playEnabled);

        // Comparing as text works because the digits have fixed places: "00:02" sorts before
        // "00:10", and an empty text sorts before both.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.positionText >= S("00:02"); }, Patience))
            << s.name << ": position " << view.positionText.toStdString();
        EXPECT_EQ(5, view.positionText.size()) << "a live stream shows no length";
        EXPECT_EQ(S("   128.0Kbps"), view.bitRateText) << s.name;

        // Nothing waits between stop and the checks, so stop has to bring the view to idle before
        // it returns.
        monitor.stop();
        EXPECT_EQ(S("已停止"), view.stateText);
        expectIdle();
    }
}

TEST_F(RealPlaybackTest, AnAddressThatIsNotFound)
{
    // The two components word the same failure differently, so the expected message belongs to the
    // case.
    const struct {
        Substitute component;
        const char* status;
    } cases[] = {
        {WindowsMedia, "请检查播放的网址是否正确。"},
        {real, "找不到指定的网址。"},
    };
    for (const auto& c : cases) {
        // The wait below ends on any non-empty status, so a message left from the previous round
        // would end it too early.
        view.statusText.clear();
        play(radio.url(S("/missing") + S(c.component.suffix)), c.component.playType);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.statusText.isEmpty(); }, Patience)) << c.component.name;
        EXPECT_EQ(S(c.status), view.statusText) << c.component.name;
        // No stop is called here: the failure by itself has to bring the monitor back to idle.
        EXPECT_EQ(S("已停止"), view.stateText);
        expectIdle();
    }
}

TEST_F(RealPlaybackTest, ARefusedConnection)
{
    for (const Substitute& s : {WindowsMedia, real}) {
        view.statusText.clear();
        play(LoopbackRadio::refusedUrl(S("/x") + S(s.suffix)), s.playType);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.statusText.isEmpty(); }, Patience)) << s.name;
        EXPECT_EQ(S("无法连接到服务器。"), view.statusText) << s.name;
        EXPECT_EQ(S("已停止"), view.stateText);
        expectIdle();
    }
}

TEST_F(RealPlaybackTest, MetafilesAreResolvedAndPlayed)
{
    const struct {
        const char* path;
        std::int32_t playType;
        const char* component;
    } cases[] = {
        {"/list.pls", 2, "Windows Media"}, // the station's play format picks Windows Media
        {"/station.ram", 0, "RealAudio"},
    };
    for (const auto& c : cases) {
        play(radio.url(S(c.path)), c.playType);
        ASSERT_TRUE(waitForInfo("正在播放")) << c.path << " on " << c.component;
        EXPECT_TRUE(view.statusText.isEmpty()) << view.statusText.toStdString();
        monitor.stop();
    }
    // Counted after both lists have played and stopped: resolving a list and playing what it names
    // must cost a single request for the list.
    EXPECT_EQ(1, radio.requests(S("/list.pls")));
    EXPECT_EQ(1, radio.requests(S("/station.ram")));
}
