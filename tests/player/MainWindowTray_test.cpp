// The main window with a real notification area (see TrayTestMain.cpp).

#include "platform/TrayIcon.h"
#include "common/StationRecordFile.h"
#include "player/Artwork.h"
#include "player/playback/NowPlaying.h"
#include "tests/player/PlayerFixture.h"
#include "tests/support/WaitFor.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

class MainWindowTrayTest : public ::testing::Test, public PlayerFixture {
protected:
    void SetUp() override
    {
        // A skip in SetUp() also keeps the test body from running. The window isn't started here,
        // because a test may first have to write the files that start() reads.
        if (!TrayIcon::available())
            GTEST_SKIP() << "no notification area on this display";
    }
};

} // namespace

TEST_F(MainWindowTrayTest, MinimiseHidesToTheTrayAndADoubleClickBringsItBack)
{
    MainWindow& form = start();
    EXPECT_EQ(QStringLiteral("云雀星网络收音机"), named<TrayIcon>(form, "tray")->hint());
    form.show();
    // The desktop may answer show and minimise requests later, so the test waits for each state
    // before it asks for the next.
    ASSERT_TRUE(waitFor([&] { return form.isVisible(); }));
    form.showMinimized();
    ASSERT_TRUE(waitFor([&] { return !form.isVisible(); })) << "minimising hides the window";
    named<TrayIcon>(form, "tray")->activate(QSystemTrayIcon::DoubleClick);
    // Being visible is not enough: a window can be shown and still be minimised, so the double
    // click has to undo both.
    ASSERT_TRUE(waitFor([&] { return form.isVisible() && !form.isMinimized(); }));
}

TEST_F(MainWindowTrayTest, TrayMenuItemsHideAndShowTheWindow)
{
    MainWindow& form = start();
    form.show();
    ASSERT_TRUE(waitFor([&] { return form.isVisible(); }));
    const auto actions = named<QMenu>(form, "trayMenu")->actions();
    // The items are used by position below, so their texts are checked first. Otherwise a changed
    // order would trigger the wrong command and blame the window.
    ASSERT_EQ(QStringLiteral("显示主窗口(&O)"), actions.at(0)->text());
    ASSERT_EQ(QStringLiteral("隐藏主窗口(&H)"), actions.at(1)->text());
    actions.at(1)->trigger();
    EXPECT_FALSE(form.isVisible());
    actions.at(0)->trigger();
    EXPECT_TRUE(form.isVisible());
}

// A tray may ask for any size: each frame and the still icon are drawn at
// every size from 16 to 256 pixels, not magnified from one small picture
// (the loudspeaker's body is solid at its centre at every size).
TEST(TrayArtwork, EveryFrameIsDrawnAtEverySize)
{
    QList<QIcon> icons = Artwork::trayFrames();
    icons << Artwork::trayStill();
    for (const QIcon& icon : icons) {
        const QList<QSize> sizes = icon.availableSizes();
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            SCOPED_TRACE(size);
            // QIcon doesn't enlarge a picture past its available sizes, so a missing size is
            // reported here before any pixels are read.
            ASSERT_TRUE(sizes.contains(QSize(size, size)));
            const QImage picture = icon.pixmap(size).toImage();
            ASSERT_EQ(QSize(size, size), picture.size());
            // A quarter of the way across and halfway down. Multiplying before dividing keeps odd
            // sizes accurate: 22 * 4 / 16 is 5, so the point is (5, 11).
            EXPECT_EQ(255, qAlpha(picture.pixel(size * 4 / 16, size / 2))) << "the speaker's body";
            EXPECT_EQ(0, qAlpha(picture.pixel(0, 0))) << "a transparent corner";
        }
    }
}

TEST_F(MainWindowTrayTest, TheWheelOverTheIconStepsThroughTheStationsOfTheGroup)
{
    writeFile("dttree.dat", QStringLiteral("2/全球电台\r\n\t0/音乐\r\n\t\t1/R&B\r\n\t\t1/Jazz\r\n\t\t1/Blues\r\n"));
    {
        StationRecordFile records(appPath("dtlb.dat"), StationRecordFile::Mode::Create);
        records.appendRecord({"R&B", "http://rnb/stream.mp3", 0, ""});
        records.appendRecord({"Jazz", "http://jazz/live.mp3", 0, ""});
        records.appendRecord({"Blues", "http://blues/live.mp3", 0, ""});
    }
    MainWindow& form = start();
    TrayIcon& tray = *named<TrayIcon>(form, "tray");
    ASSERT_TRUE(form.nowPlaying().playStation("R&B"));
    // The rows build on each other, since each turn starts from the station the last one left.
    // From R&B they go to Jazz, back to R&B, round the end to Blues, stay there for +60, then
    // reach Jazz when the second +60 completes the 120 units of one notch.
    const struct {
        int angleDelta;
        const char* opened; // the last stream opened after it
        const char* why;
    } turns[] = {
        {-120, "http://jazz/live.mp3", "down: the next station"},
        {+120, "http://rnb/stream.mp3", "up: the one before"},
        {+120, "http://blues/live.mp3", "up from the first: the last"},
        {+60, "http://blues/live.mp3", "half a notch does nothing yet"},
        {+60, "http://jazz/live.mp3", "the other half makes it one"},
    };
    for (const auto& t : turns) {
        tray.turnWheel(t.angleDelta);
        EXPECT_EQ(QStringLiteral("open ") + QLatin1String(t.opened), players.mediaCalls().last()) << t.why;
    }
    // A full notch down from Jazz would open Blues, so finding Jazz still last shows that the turn
    // was dropped.
    tray.setEnabled(false);
    tray.turnWheel(-120);
    EXPECT_EQ(QStringLiteral("open http://jazz/live.mp3"), players.mediaCalls().last()) << "a disabled icon ignores the mouse";
}
