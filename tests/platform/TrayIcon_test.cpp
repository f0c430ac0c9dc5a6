// The tray icon on a real desktop: these tests need an X display with a
// notification area (Xvfb with trayer), named by ONDALO_TRAY_DISPLAY.

#include "platform/TrayIcon.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives a tray icon through activate() and its setters in place of real mouse clicks, and reads
// the outcome from signal spies and getters. The fixture gives a test four one-colour frames and
// two separate menus, so that the address in menuShown tells which menu came up. Frame changes and
// the delayed left-click menu depend on timers, so tests of those let events run before they look.
class TrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and the test body is not run, so the icon pointer is not
        // used while still null.
        if (!TrayIcon::available())
            GTEST_SKIP() << "no notification area on this display";
        icon = std::make_unique<TrayIcon>(&window);
        QList<QIcon> frames;
        for (Qt::GlobalColor colour : {Qt::red, Qt::green, Qt::blue, Qt::yellow}) {
            QPixmap pixmap(16, 16);
            pixmap.fill(colour);
            frames << QIcon(pixmap);
        }
        icon->setIcons(frames, frames.front());
        icon->setMenus(&LeftMenu, &rightMenu);
        icon->show();
        LeftMenu.addAction(QStringLiteral("中国之声"));
        rightMenu.addAction(QStringLiteral("显示主窗口(&O)"));
    }

    QMainWindow window;
    QMenu LeftMenu, rightMenu;
    // Declared last to be destroyed first, while the window and menus it was given by pointer
    // still exist.
    std::unique_ptr<TrayIcon> icon;
};

} // namespace

TEST_F(TrayTest, CyclesThroughItsFramesAndStandsStillAgain)
{
    icon->setCycleInterval(20);
    icon->setCycleIcons(true);
    EXPECT_TRUE(icon->cycleIcons());
    EXPECT_TRUE(icon->animating());
    EXPECT_EQ(20, icon->cycleInterval());
    // Reaching 0 after 3 proves the wrap at the end of the list. A frame missed between two checks
    // comes round again after 4 × 20 = 80 ms.
    for (int frame : {1, 2, 3, 0})
        EXPECT_TRUE(waitFor([&] { return icon->currentFrame() == frame; })) << "frame " << frame;
    icon->setCycleIcons(false);
    EXPECT_FALSE(icon->cycleIcons());
    EXPECT_FALSE(icon->animating());
    EXPECT_EQ(-1, icon->currentFrame());
}

TEST_F(TrayTest, RightButtonShowsTheTrayMenuAtOnce)
{
    QSignalSpy shown(icon.get(), &TrayIcon::menuShown);
    icon->activate(QSystemTrayIcon::Context);
    ASSERT_EQ(1, shown.count());
    EXPECT_EQ(&rightMenu, shown.at(0).at(0).value<QMenu*>());
    rightMenu.hide();
}

TEST_F(TrayTest, LeftButtonShowsTheStationMenuAfterTheDoubleClickInterval)
{
    QSignalSpy shown(icon.get(), &TrayIcon::menuShown);
    icon->activate(QSystemTrayIcon::Trigger);
    EXPECT_EQ(0, shown.count()) << "not before a double click could come";
    ASSERT_TRUE(waitFor([&] { return shown.count() == 1; }));
    EXPECT_EQ(&LeftMenu, shown.at(0).at(0).value<QMenu*>());
    LeftMenu.hide();
}

TEST_F(TrayTest, DoubleClickShowsNoMenu)
{
    QSignalSpy shown(icon.get(), &TrayIcon::menuShown);
    QSignalSpy doubled(icon.get(), &TrayIcon::doubleClicked);
    icon->activate(QSystemTrayIcon::Trigger);
    // The Trigger before it began the wait for the station menu; this has to call that menu off.
    icon->activate(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(1, doubled.count());
    // Sleeps past the interval without handling events (500 ms if it is 400), so a menu still
    // pending would come up in processEvents() and be counted.
    QThread::msleep(static_cast<unsigned long>(QApplication::doubleClickInterval() + 100));
    QCoreApplication::processEvents();
    EXPECT_EQ(0, shown.count());
}

TEST_F(TrayTest, DisabledIconIgnoresTheMouse)
{
    QSignalSpy shown(icon.get(), &TrayIcon::menuShown);
    QSignalSpy doubled(icon.get(), &TrayIcon::doubleClicked);
    icon->setEnabled(false);
    for (auto reason : {QSystemTrayIcon::Context, QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick})
        icon->activate(reason);
    QThread::msleep(static_cast<unsigned long>(QApplication::doubleClickInterval() + 100));
    QCoreApplication::processEvents();
    EXPECT_EQ(0, shown.count());
    EXPECT_EQ(0, doubled.count());
    icon->setEnabled(true);
    icon->activate(QSystemTrayIcon::Context);
    // Exactly 1: clicks made while disabled are dropped, not kept for later.
    EXPECT_EQ(1, shown.count());
    rightMenu.hide();
}

TEST_F(TrayTest, HidesAndShowsTheMainWindow)
{
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.isVisible(); }));
    icon->hideMainWindow();
    EXPECT_FALSE(window.isVisible());
    // Minimized while hidden, so showMainWindow() has to clear this state as well as make the
    // window visible.
    window.setWindowState(Qt::WindowMinimized);
    icon->showMainWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
}
