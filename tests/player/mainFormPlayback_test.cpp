#include "MediaPlayerNew.h"
#include "PlaybackMonitor.h"
#include "PlayerFixture.h"
#include "TrayIcon.h"
#include "StationTreeView.h"
#include "TreeShape.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class Playback : public ::testing::Test, public PlayerFixture {
protected:
    void SetUp() override
    {
        // Leading tabs give the depth, and the digit before the slash gives the kind. 无记录台 gets no
        // record below, which gives the tests a station that cannot be played.
        WriteFile("dttree.dat", QStringLiteral("2/全球电台\r\n\t0/音乐\r\n\t\t1/R&B\r\n\t\t1/Jazz\r\n\t\t1/无记录台\r\n"));
        TRadioInfoStream records(AppPath("dtlb.dat"), TRadioInfoStream::Mode::Create);
        records.AppendRecord({"R&B", "http://rnb/stream.mp3", 0, "http://rnb/"});
        records.AppendRecord({"Jazz", "http://jazz/live", 2, ""}); // no dot after the last "/": Real, unless typed 2
    }

    static QList<QAction*> OpenMenu(QMenu* menu)
    {
        // The menu is never shown, so the signal is emitted by hand to run its slots before the
        // actions are read.
        Q_EMIT menu->aboutToShow();
        return menu->actions();
    }
    void SelectNode(const QString& text) { Form->dtTree->selectNode(FindNode(Form->Catalogue(), text)); }
    QStringList RecentCaptions() const
    {
        QStringList captions;
        for (QAction* item : Form->RecentItems())
            captions << item->text();
        return captions;
    }
};

} // namespace

TEST_F(Playback, PlayButtonPlaysTheSelectedStation)
{
    TMainForm& form = Start();
    SelectNode(QStringLiteral("R&B"));
    form.playBtnClick();
    EXPECT_EQ("R&B", form.LastStationName);
    EXPECT_EQ("http://rnb/stream.mp3", form.LastStationUrl);
    EXPECT_EQ(QStringLiteral(" R&B"), form.StatusBar->currentMessage());
    EXPECT_EQ(QStringLiteral("R&B http://rnb/stream.mp3"), form.StatusBar->toolTip());
    EXPECT_EQ(QStringLiteral("云雀星网络收音机  【R&B】"), form.Tray->Hint());
    EXPECT_FALSE(form.playBtn->isEnabled());
    EXPECT_TRUE(form.stopBtn->isEnabled());
    EXPECT_FALSE(form.infoLbl->text().isEmpty());
    EXPECT_TRUE(form.Tray->CycleIcons());
    EXPECT_EQ(300, form.Tray->CycleInterval());
    ASSERT_TRUE(Players.mediaEngine);
    EXPECT_EQ(QStringList{QStringLiteral("open http://rnb/stream.mp3")}, Players.mediaEngine->calls.filter(QStringLiteral("open")));
    // Qt takes a single & as a shortcut mark, so &1 makes 1 the shortcut and the & of R&B is
    // doubled to be drawn as itself.
    EXPECT_EQ(QStringList{QStringLiteral("&1  R&&B")}, RecentCaptions());
}

TEST_F(Playback, StationPlayTypeChoosesTheComponent)
{
    TMainForm& form = Start();
    SelectNode(QStringLiteral("Jazz"));
    form.playBtnClick();
    EXPECT_TRUE(Players.mediaEngine->calls.contains(QStringLiteral("open http://jazz/live")));
    EXPECT_TRUE(Players.realEngine->calls.filter(QStringLiteral("open")).isEmpty());
}

TEST_F(Playback, PlayWithNothingSelectedReplaysTheLastStation)
{
    TMainForm& form = Start();
    SelectNode(QStringLiteral("R&B"));
    form.playBtnClick();
    form.stopBtnClick();
    // With the selection cleared, the second Play has to fall back on the station of the first
    // one, so the same address is opened twice.
    form.dtTree->selectNode(nullptr);
    form.playBtnClick();
    EXPECT_EQ(2, Players.mediaEngine->calls.filter(QStringLiteral("open http://rnb/stream.mp3")).size());
}

TEST_F(Playback, PlayDoesNothingForGroupsAndStationsWithoutRecord)
{
    TMainForm& form = Start();
    // Neither node leads to an address: one is a group, the other a station missing from dtlb.dat.
    // Play must leave the button enabled, open nothing and add no recent item.
    for (const QString& node : {QStringLiteral("音乐"), QStringLiteral("无记录台")}) {
        SelectNode(node);
        form.playBtnClick();
        EXPECT_TRUE(form.playBtn->isEnabled()) << node.toStdString();
    }
    EXPECT_TRUE(Players.mediaEngine->calls.filter(QStringLiteral("open")).isEmpty());
    EXPECT_TRUE(RecentCaptions().isEmpty());
}

TEST_F(Playback, StopReturnsToIdle)
{
    TMainForm& form = Start();
    SelectNode(QStringLiteral("R&B"));
    form.playBtnClick();
    form.stopBtnClick();
    EXPECT_EQ(QStringLiteral("已停止"), form.infoLbl->text());
    EXPECT_EQ(QStringLiteral("00:00"), form.CurPosLbl->text());
    EXPECT_EQ(QStringLiteral("0.0Kpbs"), form.SpeedLbl->text());
    EXPECT_TRUE(form.playBtn->isEnabled());
    EXPECT_FALSE(form.stopBtn->isEnabled());
    EXPECT_FALSE(form.Tray->CycleIcons());
}

TEST_F(Playback, MissingComponentIsReportedWhenAStreamNeedsIt)
{
    // Set before Start(), so the window is built with the component absent. The failed Play must
    // then leave the buttons, the info label and the tray icon idle.
    Players.mediaInstalled = false;
    TMainForm& form = Start();
    SelectNode(QStringLiteral("R&B"));
    form.playBtnClick();
    EXPECT_EQ(QStringLiteral("您的电脑未安装Windows Media Player"), form.StatusBar->currentMessage());
    EXPECT_TRUE(form.playBtn->isEnabled());
    EXPECT_FALSE(form.stopBtn->isEnabled());
    EXPECT_TRUE(form.infoLbl->text().isEmpty());
    EXPECT_FALSE(form.Tray->CycleIcons());
}

TEST_F(Playback, StationMenuAndRecentItemsPlayWithoutTouchingThePlayButton)
{
    TMainForm& form = Start();
    // The first entry is already 音乐, as the top node gets no entry of its own, and its items keep
    // file order: R&B at 0, Jazz at 1.
    QAction* jazz = OpenMenu(OpenMenu(form.TrayTreeMenu).at(0)->menu()).at(1);
    ASSERT_EQ(QStringLiteral("Jazz"), jazz->text());
    jazz->trigger();
    EXPECT_TRUE(form.playBtn->isEnabled());
    EXPECT_TRUE(form.LastStationName.empty());
    EXPECT_EQ(QStringLiteral("云雀星网络收音机  【Jazz】"), form.Tray->Hint());
    OpenMenu(OpenMenu(form.TrayTreeMenu).at(0)->menu()).at(0)->trigger(); // R&B
    EXPECT_EQ((QStringList{QStringLiteral("&1  R&&B"), QStringLiteral("&2  Jazz")}), RecentCaptions());

    form.RecentItems().at(1)->trigger(); // Jazz again, from the File menu
    // Replaying moves a station to the front instead of adding it twice: R&B, Jazz becomes Jazz,
    // R&B, and the captions are numbered again by position.
    EXPECT_EQ((QStringList{QStringLiteral("&1  Jazz"), QStringLiteral("&2  R&&B")}), RecentCaptions());
    EXPECT_EQ(2, Players.mediaEngine->calls.filter(QStringLiteral("open http://jazz/live")).size());
}

TEST_F(Playback, RecentStationsSurviveARestart)
{
    {
        TMainForm& form = Start();
        SelectNode(QStringLiteral("Jazz"));
        form.playBtnClick();
        SelectNode(QStringLiteral("R&B"));
        form.playBtnClick();
        ASSERT_TRUE(form.close());
    }
    EXPECT_EQ("R&B", ProfileFile(AppPath("Ondalo.ini")).ReadString("lastopen", "1", ""));
    TMainForm& form = Start();
    EXPECT_EQ((QStringList{QStringLiteral("&1  R&&B"), QStringLiteral("&2  Jazz")}), RecentCaptions());
    EXPECT_EQ(QStringLiteral("打开指定电台(&O)"), form.N1->actions().front()->text());
    EXPECT_EQ(QStringLiteral("退出(&X)"), form.N1->actions().back()->text());
}

TEST_F(Playback, RecentItemOfADeletedStationDoesNothing)
{
    WriteFile("Ondalo.ini", QStringLiteral("[lastopen]\r\n1=已删除\r\n"));
    TMainForm& form = Start();
    ASSERT_EQ(1, form.RecentItems().size());
    form.RecentItems().front()->trigger();
    EXPECT_TRUE(Players.mediaEngine->calls.filter(QStringLiteral("open")).isEmpty());
    EXPECT_TRUE(Players.realEngine->calls.filter(QStringLiteral("open")).isEmpty());
}

TEST_F(Playback, TypedUrlIsChosenByItsLooksAlone)
{
    TMainForm& form = Start();
    SelectNode(QStringLiteral("Jazz"));
    form.playBtnClick(); // the current record now says Windows Media
    // Jazz has just played with type 2, so this open would go to mediaEngine if the type of the
    // last record leaked into typed addresses.
    form.PlayTypedUrl(QStringLiteral("http://typed/live")); // no dot after the last "/": Real
    EXPECT_TRUE(Players.realEngine->calls.contains(QStringLiteral("open http://typed/live")));
    EXPECT_EQ(QStringLiteral("http://typed/live"), form.StatusBar->currentMessage());
    EXPECT_EQ(QStringLiteral("云雀星网络收音机  【http://typed/live】"), form.Tray->Hint());
    EXPECT_EQ((QStringList{QStringLiteral("&1  Jazz")}), RecentCaptions()) << "typed addresses are not recent stations";
}

TEST_F(Playback, TrackBarFollowsAndSetsTheOutputLevel)
{
    // Both 16-bit halves hold 0x8000. The slider shows the high byte, 0x8000 / 256 = 128, and
    // writes back value * 256 in each half, so 255 gives 0xFF00FF00.
    Volume.Set(0x80008000u);
    TMainForm& form = Start();
    EXPECT_EQ(128, form.mainTrackBar->value());
    form.mainTrackBar->setValue(255);
    EXPECT_EQ(0xFF00FF00u, Volume.Get());
    form.mainTrackBar->setValue(0);
    EXPECT_EQ(0u, Volume.Get());
}

TEST_F(Playback, FullLevelAtStartMovesTheTrackBarToTheTop)
{
    // Moving the slider to 255 in code fires the same change handler as a drag, so the level ends
    // as 0xFF00 in each half.
    TMainForm& form = Start(); // no level kept yet: full
    EXPECT_EQ(255, form.mainTrackBar->value());
    EXPECT_EQ(0xFF00FF00u, Volume.Get()) << "the change handler wrote the level back";
}
