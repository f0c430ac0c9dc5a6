// Both player components on real engines, through the status monitor, as
// the main window would show them.

#include "FakePlaybackView.h"
#include "GstPlayerFactory.h"
#include "LoopbackRadio.h"
#include "PlaybackMonitor.h"
#include "TestText.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// An upper limit for each wait. The waits end as soon as their condition holds, so a large value
// costs time only when a test fails.
constexpr int Patience = 20000; // ms

struct Substitute {
    const char* name;
    std::int32_t playType; // as the station record gives it
    const char* suffix;    // an address ending that ChoosePlayer sends to it
};

// The play type is 0 for both, so the suffix alone decides which component gets the stream.
const Substitute WindowsMedia{"Windows Media", 0, ".mp3"};
const Substitute Real{"RealAudio", 0, ""};

class RealPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test starts without its
        // server.
        ASSERT_TRUE(radio.IsReady());
        monitor.CreatePlayers();
    }

    void Play(const QString& url, std::int32_t playType)
    {
        view.SetPlayEnabled(false); // as the Play button does
        // Otherwise HistoryHas could find texts left by the stream played before.
        view.infoHistory.clear();
        TRadioInfo record;
        record.PlayType = playType;
        monitor.PlayStream(url.toStdString(), record);
    }

    // Waiting this way keeps the event loop running, which timers and queued signals need. It
    // returns false once the time is up.
    bool WaitForInfo(const char* text)
    {
        return QTest::qWaitFor([&] { return view.infoLbl == S(text); }, Patience);
    }

    // Compares beginnings because the buffering text carries a changing percentage: "正在缓冲("
    // matches it at any value.
    bool HistoryHas(const char* prefix) const
    {
        for (const QString& text : view.infoHistory)
            if (text.startsWith(S(prefix)))
                return true;
        return false;
    }

    void ExpectIdle()
    {
        EXPECT_TRUE(view.playEnabled);
        EXPECT_FALSE(view.stopEnabled);
        EXPECT_FALSE(view.trayCycling);
    }

    // The monitor comes last because it is built on the view and the factory, and it is therefore
    // destroyed first.
    LoopbackRadio radio;
    FakePlaybackView view;
    TGstPlayerFactory factory;
    TPlaybackMonitor monitor{view, factory};
};

} // namespace

TEST_F(RealPlaybackTest, EachComponentConnectsBuffersAndPlays)
{
    for (const Substitute& s : {WindowsMedia, Real}) {
        Play(radio.Url(S("/slow") + S(s.suffix)), s.playType);
        ASSERT_TRUE(WaitForInfo("正在播放")) << s.name << ": " << view.infoLbl.toStdString();
        // Playing has replaced these texts by now, so they are looked up in the history.
        EXPECT_TRUE(HistoryHas("正在连接...")) << s.name;
        EXPECT_TRUE(HistoryHas("正在缓冲(")) << s.name;
        EXPECT_EQ(100, view.trayInterval);
        EXPECT_TRUE(view.trayCycling);
        EXPECT_TRUE(view.stopEnabled);
        EXPECT_FALSE(view.playEnabled);

        // Comparing as text works because the fields have fixed widths: 00:10 sorts after 00:02.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.CurPosLbl >= S("00:02"); }, Patience))
            << s.name << ": position " << view.CurPosLbl.toStdString();
        // Five characters are a position such as 00:02. With a length it would be eleven, as in
        // 01:05/03:20.
        EXPECT_EQ(5, view.CurPosLbl.size()) << "a live stream shows no length";
        EXPECT_EQ(S("   128.0Kbps"), view.SpeedLbl) << s.name;

        monitor.stopBtnClick();
        EXPECT_EQ(S("已停止"), view.infoLbl);
        ExpectIdle();
    }
}

TEST_F(RealPlaybackTest, AnAddressThatIsNotFound)
{
    const struct {
        Substitute component;
        const char* status;
    } cases[] = {
        {WindowsMedia, "请检查播放的网址是否正确。"},
        {Real, "找不到指定的网址。"},
    };
    for (const auto& c : cases) {
        // The wait below ends at the first status text, so one left by the previous component
        // would end it at once.
        view.statusText.clear();
        Play(radio.Url(S("/missing") + S(c.component.suffix)), c.component.playType);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.statusText.isEmpty(); }, Patience)) << c.component.name;
        EXPECT_EQ(S(c.status), view.statusText) << c.component.name;
        EXPECT_EQ(S("已停止"), view.infoLbl);
        ExpectIdle();
    }
}

TEST_F(RealPlaybackTest, ARefusedConnection)
{
    for (const Substitute& s : {WindowsMedia, Real}) {
        view.statusText.clear();
        Play(LoopbackRadio::RefusedUrl(S("/x") + S(s.suffix)), s.playType);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.statusText.isEmpty(); }, Patience)) << s.name;
        // Both components give the same text here, unlike for an address that is not found.
        EXPECT_EQ(S("无法连接到服务器。"), view.statusText) << s.name;
        EXPECT_EQ(S("已停止"), view.infoLbl);
        ExpectIdle();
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
        Play(radio.Url(S(c.path)), c.playType);
        ASSERT_TRUE(WaitForInfo("正在播放")) << c.path << " on " << c.component;
        EXPECT_TRUE(view.statusText.isEmpty()) << view.statusText.toStdString();
        monitor.stopBtnClick();
    }
    // One request each shows that the metafile was not fetched a second time on the way to
    // playing.
    EXPECT_EQ(1, radio.Requests(S("/list.pls")));
    EXPECT_EQ(1, radio.Requests(S("/station.ram")));
}
