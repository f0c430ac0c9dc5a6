// The main window with a real notification area (see TrayTestMain.cpp).

#include "PlayerFixture.h"
#include "TrayIcon.h"
#include "WaitFor.h"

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
