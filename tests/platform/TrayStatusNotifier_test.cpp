// The tray where the desktop's tray is a StatusNotifierItem host: a watcher
// owns its name on a session bus of the test's own.

#include "platform/TrayIcon.h"
#include "tests/player/services/mpris/PrivateSessionBus.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Both tests declare this before their TrayIcon, so the menus outlive the tray that was given
// pointers to them. One station action and two tray actions are what the size checks below count
// from.
struct Menus {
    QMenu stations;
    QMenu tray;
    Menus()
    {
        stations.addAction(QStringLiteral("云雀星之声"));
        tray.addAction(QStringLiteral("显示主窗口(&O)"));
        tray.addAction(QStringLiteral("退出(&X)"));
    }
};

} // namespace

TEST(TrayStatusNotifier, AnXEmbedTrayKeepsItsMenusAtTheMouse)
{
    // Asserted before the tray is built: with a watcher already on the bus, the expectations below
    // would be those of the other test.
    ASSERT_FALSE(TrayIcon::statusNotifierHost()) << "no watcher on this bus yet";
    Menus menus;
    TrayIcon tray(nullptr);
    tray.setMenus(&menus.stations, &menus.tray, QStringLiteral("电台"));
    tray.setCycleInterval(150);
    EXPECT_FALSE(tray.exportsMenu());
    EXPECT_EQ(2, menus.tray.actions().size()) << "the tray menu as it was";
    EXPECT_EQ(150, tray.cycleInterval());
}

TEST(TrayStatusNotifier, AHostGetsTheTrayMenuWithTheStationsInItAndFewerIconChanges)
{
    QDBusConnection watcher = testBus().connect(QStringLiteral("watcher"));
    ASSERT_TRUE(watcher.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
    ASSERT_TRUE(TrayIcon::statusNotifierHost());

    Menus menus;
    TrayIcon tray(nullptr);
    tray.setCycleInterval(150);
    tray.setMenus(&menus.stations, &menus.tray, QStringLiteral("电台"));
    EXPECT_TRUE(tray.exportsMenu());
    const QList<QAction*> items = menus.tray.actions();
    // Two actions of its own, with the station submenu and a separator put in front of them: 2 + 2
    // = 4. Asserted, because the indexing below needs them.
    ASSERT_EQ(4, items.size());
    EXPECT_EQ(&menus.stations, items[0]->menu()) << "the station menu comes first";
    EXPECT_EQ(QStringLiteral("电台"), items[0]->text());
    EXPECT_TRUE(items[1]->isSeparator());
    // 150 was asked for before the menus were set, yet the answer is now the host's frame time;
    // 2000 below comes back as given.
    EXPECT_EQ(TrayIcon::StatusNotifierFrameMs, tray.cycleInterval());
    tray.setCycleInterval(2000);
    EXPECT_EQ(2000, tray.cycleInterval()) << "slower is left alone";

    // The host tells of a click but not where: the window comes, no menu.
    QSignalSpy shown(&tray, &TrayIcon::menuShown);
    QSignalSpy raised(&tray, &TrayIcon::doubleClicked);
    // Two activations are sent, and between them they must raise the window once and pop up no
    // menu.
    tray.activate(QSystemTrayIcon::Trigger);
    tray.activate(QSystemTrayIcon::Context);
    EXPECT_EQ(1, raised.count());
    EXPECT_EQ(0, shown.count()) << "the host shows the exported menu itself";
    watcher.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
}
