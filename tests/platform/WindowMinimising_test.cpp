// A window's minimising is told however the window system does it.

#include "platform/WindowMinimising.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class WindowMinimisingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    WindowMinimising minimising{window};
    QSignalSpy minimised{&minimising, &WindowMinimising::minimised};
};

} // namespace

TEST_F(WindowMinimisingTest, IsToldOnceWhenTheWindowSystemKeepsTheState)
{
    window.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(1, minimised.count());
    window.showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(1, minimised.count()) << "coming back is no minimising";
}

// What Qt does on Wayland: the title bar's button asks the compositor to
// minimise, the window's handle says so, and its state is taken back at once;
// the widget never sees it.
TEST_F(WindowMinimisingTest, IsToldWhenOnlyTheWindowsHandleSaysSo)
{
    QWindow* handle = window.windowHandle();
    ASSERT_NE(nullptr, handle);
    Q_EMIT handle->windowStateChanged(Qt::WindowMinimized);
    Q_EMIT handle->windowStateChanged(Qt::WindowNoState);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_EQ(1, minimised.count());
}
