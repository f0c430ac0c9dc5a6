#include "platform/TrayIcon.h"
#include "player/playback/NowPlaying.h"
#include "player/playback/PlaybackMonitor.h"
#include "player/StationTreeView.h"
#include "tests/player/PlayerFixture.h"
#include "tests/player/TreeShape.h"
#include "tests/support/WaitFor.h"

#include <QAccessible>
#include <QAction>
#include <QDialog>
#include <QTest>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Being both a gtest fixture and a PlayerFixture, it gives each test its own player, and the test
// bodies can use members such as players, dialogs and volume directly. Nothing is started here, so
// a test can still change files, the volume or the fake engines before it calls start().
class MainWindowPlaybackTest : public ::testing::Test, public PlayerFixture {
protected:
    void SetUp() override
    {
        // The third station gets no record below, which gives the tests a node that can be
        // selected but has no address to play.
        writeFile("dttree.dat", QStringLiteral("2/全球电台\r\n\t0/音乐\r\n\t\t1/R&B\r\n\t\t1/Jazz\r\n\t\t1/无记录台\r\n"));
        // The record file object goes out of scope when SetUp returns, so it is gone before a test
        // body lets the window read the same file.
        StationRecordFile records(appPath("dtlb.dat"), StationRecordFile::Mode::Create);
        records.appendRecord({"R&B", "http://rnb/stream.mp3", 0, "http://rnb/"});
        records.appendRecord({"Jazz", "http://jazz/live", 2, ""}); // no dot after the last "/": Real, unless typed 2
    }

    // Emits aboutToShow by hand, so a menu that fills itself at that moment has its entries
    // without being popped up on screen. The actions are read after the signal, because before it
    // the list could be empty or out of date.
    static QList<QAction*> openMenu(QMenu* menu)
    {
        Q_EMIT menu->aboutToShow();
        return menu->actions();
    }
    // Needs a window, so call it after start(). It changes the selection without playing anything.
    void selectNode(const QString& text) { named<StationTreeView>(*mainWindow, "stationTree")->selectNode(findNode(mainWindow->catalogue(), text)); }
    // Returns the captions in menu order, newest station first. They are raw action texts: "&1"
    // marks the shortcut digit, and an ampersand that belongs to the name is doubled.
    QStringList recentCaptions() const
    {
        QStringList captions;
        for (QAction* item : mainWindow->recentItems())
            captions << item->text();
        return captions;
    }
};

} // namespace

// The checks follow playSelectedStation() with no wait, so the buttons, status bar, tray and
// recent list must have changed by the time it returns.
TEST_F(MainWindowPlaybackTest, PlayButtonPlaysTheSelectedStation)
{
    MainWindow& form = start();
    selectNode(QStringLiteral("R&B"));
    form.playSelectedStation();
    EXPECT_EQ("R&B", form.nowPlaying().lastStationName());
    EXPECT_EQ("http://rnb/stream.mp3", form.nowPlaying().lastStationUrl());
    EXPECT_EQ(QStringLiteral(" R&B"), named<QStatusBar>(form, "statusBar")->currentMessage());
    EXPECT_EQ(QStringLiteral("R&B http://rnb/stream.mp3"), named<QStatusBar>(form, "statusBar")->toolTip());
    EXPECT_EQ(QStringLiteral("云雀星网络收音机  【R&B】"), named<TrayIcon>(form, "tray")->hint());
    EXPECT_FALSE(named<QToolButton>(form, "playButton")->isEnabled());
    EXPECT_TRUE(named<QToolButton>(form, "stopButton")->isEnabled());
    EXPECT_FALSE(named<QLabel>(form, "stateLabel")->text().isEmpty());
    EXPECT_TRUE(named<TrayIcon>(form, "tray")->cycleIcons());
    EXPECT_EQ(300, named<TrayIcon>(form, "tray")->cycleInterval());
    ASSERT_TRUE(players.mediaEngine);
    // Comparing the whole filtered list, not just looking for an entry, also proves that the
    // stream was opened once.
    EXPECT_EQ(QStringList{QStringLiteral("open http://rnb/stream.mp3")}, players.mediaCalls().filter(QStringLiteral("open")));
    // Qt takes a single ampersand in an action text as a shortcut mark, so "R&B" has to become
    // "R&&B" to be displayed as written.
    EXPECT_EQ(QStringList{QStringLiteral("&1  R&&B")}, recentCaptions());
}

// The Jazz address ends in "/live" with no dot, which by its looks would go to the Real engine.
// Its record carries type 2, and that must win and send it to the media engine.
TEST_F(MainWindowPlaybackTest, StationPlayTypeChoosesTheComponent)
{
    MainWindow& form = start();
    selectNode(QStringLiteral("Jazz"));
    form.playSelectedStation();
    EXPECT_TRUE(players.mediaCalls().contains(QStringLiteral("open http://jazz/live")));
    EXPECT_TRUE(players.realCalls().filter(QStringLiteral("open")).isEmpty());
}

TEST_F(MainWindowPlaybackTest, PlayWithNothingSelectedReplaysTheLastStation)
{
    MainWindow& form = start();
    selectNode(QStringLiteral("R&B"));
    form.playSelectedStation();
    form.stop();
    // Clears the selection, so the second play has to fall back on the station remembered from the
    // first. Two opens of the same address show that it did.
    named<StationTreeView>(form, "stationTree")->selectNode(nullptr);
    form.playSelectedStation();
    EXPECT_EQ(2, players.mediaCalls().filter(QStringLiteral("open http://rnb/stream.mp3")).size());
}

// A group and a station without a record take the same path: no engine is asked to open anything,
// the play button stays enabled and the recent list stays empty.
TEST_F(MainWindowPlaybackTest, PlayDoesNothingForGroupsAndStationsWithoutRecord)
{
    MainWindow& form = start();
    for (const QString& node : {QStringLiteral("音乐"), QStringLiteral("无记录台")}) {
        selectNode(node);
        form.playSelectedStation();
        EXPECT_TRUE(named<QToolButton>(form, "playButton")->isEnabled()) << node.toStdString();
    }
    EXPECT_TRUE(players.mediaCalls().filter(QStringLiteral("open")).isEmpty());
    EXPECT_TRUE(recentCaptions().isEmpty());
}

// Stop takes effect at once: the labels, buttons and tray are checked without waiting for the fake
// engine to report anything.
TEST_F(MainWindowPlaybackTest, StopReturnsToIdle)
{
    MainWindow& form = start();
    selectNode(QStringLiteral("R&B"));
    form.playSelectedStation();
    form.stop();
    EXPECT_EQ(QStringLiteral("已停止"), named<QLabel>(form, "stateLabel")->text());
    EXPECT_EQ(QStringLiteral("00:00"), named<QLabel>(form, "positionLabel")->text());
    EXPECT_EQ(QStringLiteral("0.0Kpbs"), named<QLabel>(form, "bitRateLabel")->text());
    EXPECT_TRUE(named<QToolButton>(form, "playButton")->isEnabled());
    EXPECT_FALSE(named<QToolButton>(form, "stopButton")->isEnabled());
    EXPECT_FALSE(named<TrayIcon>(form, "tray")->cycleIcons());
}

// Making an engine waits for the media framework's start, which runs beside
// the window once it shows: the window makes its engines at the first stream.
TEST_F(MainWindowPlaybackTest, TheEnginesAreMadeByTheFirstStreamNotByTheWindow)
{
    MainWindow& form = start();
    EXPECT_EQ(nullptr, players.realEngine);
    EXPECT_EQ(nullptr, players.mediaEngine);
    selectNode(QStringLiteral("R&B"));
    form.playSelectedStation();
    ASSERT_NE(nullptr, players.mediaEngine);
    // The stream plays on the media engine, yet the Real one exists now too: the first stream
    // makes both.
    EXPECT_NE(nullptr, players.realEngine);
    EXPECT_EQ((QStringList{QStringLiteral("open http://rnb/stream.mp3")}), players.mediaCalls().filter(QStringLiteral("open")));
    // Kept to compare addresses after a second play, which must go to the same engine object.
    FakeMediaEngine* const first = players.mediaEngine;
    form.stop();
    selectNode(QStringLiteral("R&B"));
    form.playSelectedStation();
    EXPECT_EQ(first, players.mediaEngine) << "made once";
}

TEST_F(MainWindowPlaybackTest, MissingComponentIsReportedWhenAStreamNeedsIt)
{
    // Set before the first stream, because that is when the engines are made.
    players.engineInstalled = false;
    MainWindow& form = start();
    selectNode(QStringLiteral("R&B"));
    form.playSelectedStation();
    EXPECT_EQ(QStringLiteral("您的电脑未安装Windows Media Player"), named<QStatusBar>(form, "statusBar")->currentMessage());
    EXPECT_TRUE(named<QToolButton>(form, "playButton")->isEnabled());
    EXPECT_FALSE(named<QToolButton>(form, "stopButton")->isEnabled());
    // Empty, not the "已停止" that Stop leaves: the play never got as far as a state to show.
    EXPECT_TRUE(named<QLabel>(form, "stateLabel")->text().isEmpty());
    EXPECT_FALSE(named<TrayIcon>(form, "tray")->cycleIcons());
}

TEST_F(MainWindowPlaybackTest, StationMenuAndRecentItemsPlayWithoutTouchingThePlayButton)
{
    MainWindow& form = start();
    // The inner call fills the station menu, whose first entry is the music group; the outer call
    // fills that group's submenu, where index 1 is the second station, Jazz.
    QAction* jazz = openMenu(openMenu(named<QMenu>(form, "stationMenu")).at(0)->menu()).at(1);
    ASSERT_EQ(QStringLiteral("Jazz"), jazz->text());
    jazz->trigger();
    EXPECT_TRUE(named<QToolButton>(form, "playButton")->isEnabled());
    // A play from the menu leaves the station remembered for the play button alone, so the name is
    // still empty here.
    EXPECT_TRUE(form.nowPlaying().lastStationName().empty());
    EXPECT_EQ(QStringLiteral("云雀星网络收音机  【Jazz】"), named<TrayIcon>(form, "tray")->hint());
    openMenu(openMenu(named<QMenu>(form, "stationMenu")).at(0)->menu()).at(0)->trigger(); // R&B
    EXPECT_EQ((QStringList{QStringLiteral("&1  R&&B"), QStringLiteral("&2  Jazz")}), recentCaptions());

    // Index 1 is Jazz because R&B was played last. Playing it again moves it to the front and adds
    // no second entry.
    form.recentItems().at(1)->trigger(); // Jazz again, from the File menu
    EXPECT_EQ((QStringList{QStringLiteral("&1  Jazz"), QStringLiteral("&2  R&&B")}), recentCaptions());
    EXPECT_EQ(2, players.mediaCalls().filter(QStringLiteral("open http://jazz/live")).size());
}

TEST_F(MainWindowPlaybackTest, RecentStationsSurviveARestart)
{
    {
        // The extra block ends the life of this reference before the second start(), so nothing
        // below can use the first window by mistake.
        MainWindow& form = start();
        selectNode(QStringLiteral("Jazz"));
        form.playSelectedStation();
        selectNode(QStringLiteral("R&B"));
        form.playSelectedStation();
        ASSERT_TRUE(form.close());
    }
    // Key 1 holds the newest station, and the list is read back in that order.
    EXPECT_EQ("R&B", ProfileFile(appPath("Ondalo.ini")).readString("lastopen", "1", ""));
    MainWindow& form = start();
    EXPECT_EQ((QStringList{QStringLiteral("&1  R&&B"), QStringLiteral("&2  Jazz")}), recentCaptions());
    // The restored stations must leave the fixed entries at both ends of the File menu where they
    // were.
    EXPECT_EQ(QStringLiteral("打开指定电台(&O)"), named<QMenu>(form, "fileMenu")->actions().front()->text());
    EXPECT_EQ(QStringLiteral("退出(&X)"), named<QMenu>(form, "fileMenu")->actions().back()->text());
}

TEST_F(MainWindowPlaybackTest, RecentItemOfADeletedStationDoesNothing)
{
    // Names a station that is not in the catalogue. It is still listed at the start, but
    // triggering it finds nothing to open.
    writeFile("Ondalo.ini", QStringLiteral("[lastopen]\r\n1=已删除\r\n"));
    MainWindow& form = start();
    ASSERT_EQ(1, form.recentItems().size());
    form.recentItems().front()->trigger();
    EXPECT_TRUE(players.mediaCalls().filter(QStringLiteral("open")).isEmpty());
    EXPECT_TRUE(players.realCalls().filter(QStringLiteral("open")).isEmpty());
}

TEST_F(MainWindowPlaybackTest, TypedUrlIsChosenByItsLooksAlone)
{
    MainWindow& form = start();
    selectNode(QStringLiteral("Jazz"));
    form.playSelectedStation(); // the current record now says Windows Media
    form.nowPlaying().playAddress(QStringLiteral("http://typed/live")); // no dot after the last "/": Real
    EXPECT_TRUE(players.realCalls().contains(QStringLiteral("open http://typed/live")));
    EXPECT_EQ(QStringLiteral("http://typed/live"), named<QStatusBar>(form, "statusBar")->currentMessage());
    EXPECT_EQ(QStringLiteral("云雀星网络收音机  【http://typed/live】"), named<TrayIcon>(form, "tray")->hint());
    EXPECT_EQ((QStringList{QStringLiteral("&1  Jazz")}), recentCaptions()) << "typed addresses are not recent stations";
}

TEST_F(MainWindowPlaybackTest, TrackBarFollowsAndSetsTheOutputLevel)
{
    // Each 16-bit half of the level is 0x8000, and 0x8000 / 256 = 128, the slider position
    // expected. The other way, 255 * 256 = 0xFF00 in each half. The level is set before start()
    // because the window takes its first slider position from it.
    ASSERT_TRUE(volume.set(0x80008000u));
    MainWindow& form = start();
    EXPECT_EQ(128, named<QSlider>(form, "volumeSlider")->value());
    named<QSlider>(form, "volumeSlider")->setValue(255);
    EXPECT_EQ(0xFF00FF00u, volume.get());
    named<QSlider>(form, "volumeSlider")->setValue(0);
    EXPECT_EQ(0u, volume.get());
}

TEST_F(MainWindowPlaybackTest, FullLevelAtStartMovesTheTrackBarToTheTop)
{
    MainWindow& form = start(); // no level kept yet: full
    EXPECT_EQ(255, named<QSlider>(form, "volumeSlider")->value());
    // The low byte of each half is lost on the way through the slider: position 255 writes back
    // 0xFF00, not 0xFFFF.
    EXPECT_EQ(0xFF00FF00u, volume.get()) << "the change handler wrote the level back";
}

// A screen reader hears each status label by its name and what it says now
// as its description, from start to stop.
TEST_F(MainWindowPlaybackTest, ScreenReadersHearTheStatusAsItChanges)
{
    MainWindow& form = start();
    // Joins what the accessibility interface reports as name and description, so that one
    // comparison covers both.
    const auto heard = [&form](const char* label) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(named<QLabel>(form, label));
        return accessible->text(QAccessible::Name) + QLatin1Char('|') + accessible->text(QAccessible::Description);
    };
    // Builds the expected string from the text the label has now, so the check holds in each state
    // without repeating the label's wording.
    const auto shown = [&form](const char* label, const char* name) {
        return QString::fromUtf8(name) + QLatin1Char('|') + named<QLabel>(form, label)->text();
    };
    const auto expectHeardAsShown = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(shown("stateLabel", "播放状态"), heard("stateLabel"));
        EXPECT_EQ(shown("positionLabel", "播放时间"), heard("positionLabel"));
        EXPECT_EQ(shown("bitRateLabel", "码率"), heard("bitRateLabel"));
    };
    expectHeardAsShown("at start");
    selectNode(QStringLiteral("R&B"));
    form.playSelectedStation();
    FakeMediaEngine& engine = *players.mediaEngine;
    engine.buffer(40);
    // The engine's report reaches the label through the event loop, so wait for the 40 to appear
    // before comparing. Otherwise the old text could be compared with itself.
    ASSERT_TRUE(waitFor([&] { return named<QLabel>(form, "stateLabel")->text().contains(QStringLiteral("40")); }));
    expectHeardAsShown("buffering");
    engine.enter(MediaEngine::State::Playing);
    ASSERT_TRUE(waitFor([&] { return named<QLabel>(form, "stateLabel")->text() == QStringLiteral("正在播放"); }));
    expectHeardAsShown("playing");
    form.stop();
    expectHeardAsShown("stopped");
}

TEST_F(MainWindowPlaybackTest, StatusBarAndTrayHintNameTheStreamTitleWhilePlaying)
{
    MainWindow& form = start();
    const struct {
        const char* what;
        std::function<void()> play;
        // A pointer to member, not to an engine: the table is filled before the first stream, when
        // the factory has made no engine yet. It is followed after play() below.
        FakeMediaEngine* FakePlayerFactory::*engine;
        QString status; // without a title
        QString hint;
    } cases[] = {
        {"a station", [&] { selectNode(QStringLiteral("R&B")); form.playSelectedStation(); },
         &FakePlayerFactory::mediaEngine, QStringLiteral(" R&B"), QStringLiteral("云雀星网络收音机  【R&B】")},
        {"a typed address", [&] { form.nowPlaying().playAddress(QStringLiteral("http://typed/live")); },
         &FakePlayerFactory::realEngine, QStringLiteral("http://typed/live"),
         QStringLiteral("云雀星网络收音机  【http://typed/live】")},
    };
    const auto status = [&] { return named<QStatusBar>(form, "statusBar")->currentMessage(); };
    const auto hint = [&] { return named<TrayIcon>(form, "tray")->hint(); };
    const QString title = QStringLiteral("云雀星之声 – 晨间新闻摘要");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.play();
        FakeMediaEngine& engine = *(players.*c.engine);
        engine.buffer(100);
        engine.enter(MediaEngine::State::Playing);
        // Taken before the title arrives, to prove that a title changes the status bar and the
        // hint but not the state label.
        const QString stateText = named<QLabel>(form, "stateLabel")->text();

        engine.announceTitle(title);
        EXPECT_EQ(c.status + QStringLiteral(" – ") + title, status());
        // The title goes inside the brackets: chopped(1) drops the closing "】", so "【R&B】" becomes
        // "【R&B – title】".
        EXPECT_EQ(c.hint.chopped(1) + QStringLiteral(" – ") + title + QStringLiteral("】"), hint());
        EXPECT_EQ(stateText, named<QLabel>(form, "stateLabel")->text()) << "the state shown stays";
        EXPECT_TRUE(named<TrayIcon>(form, "tray")->cycleIcons());

        engine.announceTitle(QString()); // the stream names nothing any more
        EXPECT_EQ(c.status, status());
        EXPECT_EQ(c.hint, hint());

        // Announced again so that Stop has a title to remove; the empty one above has already
        // cleared the first.
        engine.announceTitle(title);
        form.stop();
        EXPECT_EQ(c.status, status()) << "Stop";
        EXPECT_EQ(c.hint, hint()) << "Stop";

        // The engine reference is still good after this second play, since the engines are made
        // once and then reused.
        c.play();
        engine.announceTitle(title);
        engine.fail(MediaError::Kind::Generic, QStringLiteral("连接中断"));
        EXPECT_EQ(QStringLiteral("连接中断"), status()) << "the error shows as it does without a title";
        EXPECT_EQ(c.hint, hint()) << "failure";
    }

    // Another stream opening drops the title of the one before.
    selectNode(QStringLiteral("R&B"));
    form.playSelectedStation();
    players.mediaEngine->enter(MediaEngine::State::Playing);
    players.mediaEngine->announceTitle(title);
    form.nowPlaying().playAddress(QStringLiteral("http://other/live"));
    EXPECT_EQ(QStringLiteral("http://other/live"), status());
    EXPECT_EQ(QStringLiteral("云雀星网络收音机  【http://other/live】"), hint());
}

TEST_F(MainWindowPlaybackTest, AddressesFromALaterStartGoIntoTheHistoryAndTheLastPlays)
{
    // The second entry differs from the address opened below only in case, to show that the
    // history matches without regard to case.
    writeFile("Ondalo.ini", QStringLiteral("[UserUrl]\r\n0=http://earlier/a\r\n1=HTTP://LATER/B\r\n"));
    MainWindow& form = start();
    // Hidden first, so that the visibility check below proves that the call brings the window
    // back.
    form.hideMainWindow();
    form.openFromCommandLine({QStringLiteral("http://later/b"), QStringLiteral("/home/用户/晚间.pls")});

    EXPECT_TRUE(form.isVisible());
    // Adds up both engines' calls, so the check does not depend on which of them the path is sent
    // to.
    const QStringList opened = players.realCalls().filter(QStringLiteral("open"))
        + players.mediaCalls().filter(QStringLiteral("open"));
    EXPECT_EQ(QStringList{QStringLiteral("open /home/用户/晚间.pls")}, opened) << "only the last one plays";
    EXPECT_EQ(QStringLiteral("/home/用户/晚间.pls"), named<QStatusBar>(form, "statusBar")->toolTip());
    // Starting from earlier/a, LATER/B, the first address moves LATER/B to the top, then the
    // playlist goes in above it. That gives playlist, LATER/B, earlier/a as keys 0, 1 and 2.
    const ProfileFile ini(appPath("Ondalo.ini"));
    EXPECT_EQ("/home/用户/晚间.pls", Gb18030Codec::toUnicode(ini.readString("UserUrl", "0", "")).toStdString());
    EXPECT_EQ("HTTP://LATER/B", ini.readString("UserUrl", "1", "")) << "moved up, keeping its spelling";
    EXPECT_EQ("http://earlier/a", ini.readString("UserUrl", "2", ""));
}

TEST_F(MainWindowPlaybackTest, HugeAddressesPlayButNeverGrowTheSettingsFileBeyondItsReader)
{
    // Ten addresses that together nearly fill the settings file, then a close
    // that adds the window's keys: the next start must still read the file.
    QStringList items;
    // Each address is 14 + 419,000 characters, so the ten come to 4,190,140. The number in each
    // keeps them distinct, so they can't be merged as one repeated address.
    for (int i = 0; i < 10; ++i)
        items << QStringLiteral("http://huge/%1/").arg(i) + QString(419 * 1000, QLatin1Char('x'));
    items << QStringLiteral("http://short/live");
    MainWindow& form = start();
    form.openFromCommandLine(items);
    EXPECT_EQ(1, players.realCalls().count(QStringLiteral("open http://short/live"))
                     + players.mediaCalls().count(QStringLiteral("open http://short/live")));
    ASSERT_TRUE(form.close());

    // No message at all: the close could save its keys without the settings file being refused as
    // too large.
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_LE(std::filesystem::file_size(appPath("Ondalo.ini")), ProfileFile::MaxFileBytes);
    const ProfileFile ini(appPath("Ondalo.ini"));
    // A key written by the close. Finding it shows that the window's own settings still had room
    // in the file.
    EXPECT_EQ("n", ini.readString("mainForm", "max", ""));
    EXPECT_EQ("http://short/live", ini.readString("UserUrl", "0", ""));
    EXPECT_EQ("", ini.readString("UserUrl", "1", "")) << "the huge ones are played, not kept";
}

TEST_F(MainWindowPlaybackTest, ALaterStartWaitsForTheOpenDialogBeforePlaying)
{
    MainWindow& form = start();
    form.show();
    // Shown with show(), not exec(), which would block the test here. The assertion below makes
    // sure that Qt counts it as the active modal widget.
    QDialog dialog(&form);
    dialog.setModal(true);
    dialog.show();
    ASSERT_EQ(&dialog, QApplication::activeModalWidget());

    form.openFromCommandLine({QStringLiteral("http://later/live")});
    // Gives a play that was merely queued the chance to run, so the checks below would catch one
    // that did not wait for the dialog.
    QCoreApplication::processEvents();
    EXPECT_TRUE(players.realCalls().filter(QStringLiteral("open")).isEmpty()) << "not under the dialog";
    // The history waits as well: nothing has written the settings file yet, and SetUp does not
    // create it.
    EXPECT_FALSE(ProfileFile(appPath("Ondalo.ini")).exists());

    dialog.accept();
    // The held address is played from the event loop some time after the dialog closes, hence the
    // wait.
    EXPECT_TRUE(waitFor([&] { return players.realCalls().contains(QStringLiteral("open http://later/live")); }));
    EXPECT_EQ("http://later/live", ProfileFile(appPath("Ondalo.ini")).readString("UserUrl", "0", ""));
}

TEST_F(MainWindowPlaybackTest, EnterPlaysAStationAndOpensOrClosesAGroup)
{
    MainWindow& form = start();
    auto* tree = named<StationTreeView>(form, "stationTree");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        // Empties the call log for each key, so the counts of 1 below refer to this round alone.
        players.clearCalls();
        selectNode(QStringLiteral("R&B"));
        // The keypad's Enter comes with KeypadModifier on a real keyboard, so it is sent that way
        // here.
        QTest::keyClick(tree, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(1, players.mediaCalls().count(QStringLiteral("open http://rnb/stream.mp3")));
        form.stop();

        selectNode(QStringLiteral("音乐"));
        const QModelIndex group = tree->currentIndex();
        // Compared with the state found, not a fixed one: the first press must flip it and the
        // second must restore it, whether the group starts open or closed.
        const bool wasExpanded = tree->isExpanded(group);
        QTest::keyClick(tree, key);
        EXPECT_NE(wasExpanded, tree->isExpanded(group));
        QTest::keyClick(tree, key);
        EXPECT_EQ(wasExpanded, tree->isExpanded(group));
        // The one open is still that of the station above.
        EXPECT_EQ(1, players.mediaCalls().filter(QStringLiteral("open")).size()) << "a group plays nothing";
        EXPECT_TRUE(players.realCalls().filter(QStringLiteral("open")).isEmpty());
    }
}

TEST_F(MainWindowPlaybackTest, TheKeyboardOpensTheTreeMenuAtTheSelectedRow)
{
    MainWindow& form = start();
    // The window has to be on screen for the row to have a real position and for the menu to pop
    // up beside it.
    form.show();
    auto* tree = named<StationTreeView>(form, "stationTree");
    auto* menu = named<QMenu>(form, "treeMenu");
    selectNode(QStringLiteral("Jazz"));
    // Mapped to screen coordinates, because a popup menu's pos() is given in them.
    const QPoint row = tree->viewport()->mapToGlobal(tree->visualRect(tree->currentIndex()).center());
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
        SCOPED_TRACE(key);
        QTest::keyClick(tree, key, modifiers);
        ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
        // Allows less than two row heights between the menu's top and the middle of the row: with
        // rows 20 pixels high, under 40.
        EXPECT_LT(std::abs(menu->pos().y() - row.y()), tree->visualRect(tree->currentIndex()).height() * 2)
            << "opened beside the row";
        // Hidden before the next key, or the wait in the second round would be met by the menu
        // still open from the first.
        menu->hide();
    }
}
