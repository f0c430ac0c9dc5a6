// The tray icon on a real desktop: these tests need an X display with a
// notification area (Xvfb with trayer), named by ONDALO_TRAY_DISPLAY.

#include "TrayIcon.h"
#include "WaitFor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

class Tray : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TrayIcon::Available())
            GTEST_SKIP() << "no notification area on this display";
        Icon = std::make_unique<TrayIcon>(&Window);
        QList<QIcon> frames;
        for (Qt::GlobalColor colour : {Qt::red, Qt::green, Qt::blue, Qt::yellow}) {
            QPixmap pixmap(16, 16);
            pixmap.fill(colour);
            frames << QIcon(pixmap);
        }
        Icon->SetIcons(frames, frames.front());
        Icon->SetMenus(&LeftMenu, &RightMenu);
        Icon->Show();
        LeftMenu.addAction(QStringLiteral("中国之声"));
        RightMenu.addAction(QStringLiteral("显示主窗口(&O)"));
    }

    QMainWindow Window;
    QMenu LeftMenu, RightMenu;
    std::unique_ptr<TrayIcon> Icon;
};

} // namespace

TEST_F(Tray, CyclesThroughItsFramesAndStandsStillAgain)
{
    Icon->SetCycleInterval(20);
    Icon->SetCycleIcons(true);
    EXPECT_TRUE(Icon->CycleIcons());
    EXPECT_EQ(20, Icon->CycleInterval());
    for (int frame : {1, 2, 3, 0})
        EXPECT_TRUE(WaitFor([&] { return Icon->CurrentFrame() == frame; })) << "frame " << frame;
    Icon->SetCycleIcons(false);
    EXPECT_FALSE(Icon->CycleIcons());
    EXPECT_EQ(-1, Icon->CurrentFrame());
}

TEST_F(Tray, RightButtonShowsTheTrayMenuAtOnce)
{
    QSignalSpy shown(Icon.get(), &TrayIcon::MenuShown);
    Icon->Activate(QSystemTrayIcon::Context);
    ASSERT_EQ(1, shown.count());
    EXPECT_EQ(&RightMenu, shown.at(0).at(0).value<QMenu*>());
    RightMenu.hide();
}

TEST_F(Tray, LeftButtonShowsTheStationMenuAfterTheDoubleClickInterval)
{
    QSignalSpy shown(Icon.get(), &TrayIcon::MenuShown);
    Icon->Activate(QSystemTrayIcon::Trigger);
    EXPECT_EQ(0, shown.count()) << "not before a double click could come";
    ASSERT_TRUE(WaitFor([&] { return shown.count() == 1; }));
    EXPECT_EQ(&LeftMenu, shown.at(0).at(0).value<QMenu*>());
    LeftMenu.hide();
}

TEST_F(Tray, DoubleClickShowsNoMenu)
{
    QSignalSpy shown(Icon.get(), &TrayIcon::MenuShown);
    QSignalSpy doubled(Icon.get(), &TrayIcon::DoubleClicked);
    Icon->Activate(QSystemTrayIcon::Trigger);
    Icon->Activate(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(1, doubled.count());
    QThread::msleep(static_cast<unsigned long>(QApplication::doubleClickInterval() + 100));
    QCoreApplication::processEvents();
    EXPECT_EQ(0, shown.count());
}

TEST_F(Tray, DisabledIconIgnoresTheMouse)
{
    QSignalSpy shown(Icon.get(), &TrayIcon::MenuShown);
    QSignalSpy doubled(Icon.get(), &TrayIcon::DoubleClicked);
    Icon->SetEnabled(false);
    for (auto reason : {QSystemTrayIcon::Context, QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick})
        Icon->Activate(reason);
    QThread::msleep(static_cast<unsigned long>(QApplication::doubleClickInterval() + 100));
    QCoreApplication::processEvents();
    EXPECT_EQ(0, shown.count());
    EXPECT_EQ(0, doubled.count());
    Icon->SetEnabled(true);
    Icon->Activate(QSystemTrayIcon::Context);
    EXPECT_EQ(1, shown.count());
    RightMenu.hide();
}

TEST_F(Tray, HidesAndShowsTheMainWindow)
{
    Window.show();
    ASSERT_TRUE(WaitFor([&] { return Window.isVisible(); }));
    Icon->HideMainWindow();
    EXPECT_FALSE(Window.isVisible());
    Window.setWindowState(Qt::WindowMinimized);
    Icon->ShowMainWindow();
    EXPECT_TRUE(Window.isVisible());
    EXPECT_FALSE(Window.windowState() & Qt::WindowMinimized);
}
