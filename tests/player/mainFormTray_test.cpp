// The main window with a real notification area (see TrayTestMain.cpp).

#include "PlayerFixture.h"
#include "TrayIcon.h"
#include "WaitFor.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

class MainFormTray : public ::testing::Test, public PlayerFixture {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, as hiding the window makes sense only
        // with a tray icon to bring it back.
        if (!TrayIcon::Available())
            GTEST_SKIP() << "no notification area on this display";
    }
};

} // namespace

TEST_F(MainFormTray, MinimiseHidesToTheTrayAndADoubleClickBringsItBack)
{
    TMainForm& form = Start();
    EXPECT_EQ(QStringLiteral("云雀星网络收音机"), form.Tray->Hint());
    form.show();
    // Showing and minimising go through the window system and may take effect later, so each
    // change is polled before the next step.
    ASSERT_TRUE(WaitFor([&] { return form.isVisible(); }));
    form.showMinimized();
    ASSERT_TRUE(WaitFor([&] { return !form.isVisible(); })) << "minimising hides the window";
    form.Tray->Activate(QSystemTrayIcon::DoubleClick);
    ASSERT_TRUE(WaitFor([&] { return form.isVisible() && !form.isMinimized(); }));
}

TEST_F(MainFormTray, TrayMenuItemsHideAndShowTheWindow)
{
    TMainForm& form = Start();
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.isVisible(); }));
    const auto actions = form.TrayPopupMenu->actions();
    ASSERT_EQ(QStringLiteral("显示主窗口(&O)"), actions.at(0)->text());
    ASSERT_EQ(QStringLiteral("隐藏主窗口(&H)"), actions.at(1)->text());
    // Hiding and showing through the menu changes isVisible() at once, so no wait is needed here.
    actions.at(1)->trigger();
    EXPECT_FALSE(form.isVisible());
    actions.at(0)->trigger();
    EXPECT_TRUE(form.isVisible());
}
