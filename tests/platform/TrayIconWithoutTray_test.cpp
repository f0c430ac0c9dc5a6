// The tray icon on a desktop without a notification area (offscreen): the
// animation may be switched on, but no frame changes where nothing shows it.

#include "platform/TrayIcon.h"

#include <QMainWindow>
#include <QPixmap>

#include <gtest/gtest.h>

TEST(TrayIconWithoutTray, AnimationSwitchedOnChangesNoFrameWhereNoAreaShowsIt)
{
    ASSERT_FALSE(TrayIcon::available()) << "this test needs a desktop without a notification area";
    QMainWindow window;
    TrayIcon icon(&window);
    QPixmap frame(16, 16);
    frame.fill(Qt::red);
    icon.setIcons({QIcon(frame), QIcon(frame)}, QIcon(frame));

    icon.setCycleIcons(true);
    EXPECT_TRUE(icon.cycleIcons()) << "the player's state still says it animates";
    EXPECT_FALSE(icon.animating());
    EXPECT_EQ(-1, icon.currentFrame());

    icon.setCycleIcons(false);
    EXPECT_FALSE(icon.cycleIcons());
    EXPECT_FALSE(icon.animating());
}
