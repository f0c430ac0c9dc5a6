// The main window with a real notification area (see TrayTestMain.cpp).

#include "platform/TrayIcon.h"
#include "player/Artwork.h"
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
    ASSERT_TRUE(waitFor([&] { return form.isVisible(); }));
    form.showMinimized();
    ASSERT_TRUE(waitFor([&] { return !form.isVisible(); })) << "minimising hides the window";
    named<TrayIcon>(form, "tray")->activate(QSystemTrayIcon::DoubleClick);
    ASSERT_TRUE(waitFor([&] { return form.isVisible() && !form.isMinimized(); }));
}

TEST_F(MainWindowTrayTest, TrayMenuItemsHideAndShowTheWindow)
{
    MainWindow& form = start();
    form.show();
    ASSERT_TRUE(waitFor([&] { return form.isVisible(); }));
    const auto actions = named<QMenu>(form, "trayMenu")->actions();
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
            ASSERT_TRUE(sizes.contains(QSize(size, size)));
            const QImage picture = icon.pixmap(size).toImage();
            ASSERT_EQ(QSize(size, size), picture.size());
            EXPECT_EQ(255, qAlpha(picture.pixel(size * 4 / 16, size / 2))) << "the speaker's body";
            EXPECT_EQ(0, qAlpha(picture.pixel(0, 0))) << "a transparent corner";
        }
    }
}
