// The online-service and help commands of the main window: each dialog is
// modal with the tray icon ignoring the mouse meanwhile, help and the home
// page go to the desktop.

#include "platform/TrayIcon.h"
#include "player/services/BuildSettings.h"
#include "tests/player/PlayerFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Both helpers reach widgets through mainWindow, so a test has to call start() before using them.
class MainWindowServicesTest : public ::testing::Test, public PlayerFixture {
protected:
    struct Seen {
        QString dialog;
        // Starts as true so that an action which opens no dialog fails the tray check as well as
        // the name check.
        bool trayEnabled = true;
    };
    // Triggers the action and reports which modal dialog it opened (closed
    // at once) and whether the tray icon took clicks meanwhile.
    Seen openFrom(QAction* action)
    {
        Seen seen;
        // Queued before trigger(), because a modal dialog holds trigger() inside its own event
        // loop, and the timer fires there. Queued afterwards, it could not run while the dialog is
        // up.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen.dialog = dialog->objectName();
                seen.trayEnabled = named<TrayIcon>(*mainWindow, "tray")->enabled();
                // Ends the dialog's loop, which lets trigger() return.
                dialog->reject();
            }
        });
        action->trigger();
        return seen;
    }
    QAction* menuItem(const char* menu, const QString& caption)
    {
        // Captions are compared whole, including the ampersand and its shortcut letter, so a
        // changed shortcut gives nullptr too.
        for (QAction* action : named<QMenu>(*mainWindow, menu)->actions())
            if (action->text() == caption)
                return action;
        return nullptr;
    }
};

TEST_F(MainWindowServicesTest, EachDialogIsModalWithTheTrayIgnoringTheMouse)
{
    MainWindow& window = start();
    struct Case {
        QAction* action;
        const char* dialog;
    };
    const Case cases[] = {
        {named<QAction>(window, "proxyAction"), "proxyDialog"},
        {named<QAction>(window, "reportProblemAction"), "problemReportDialog"},
        {named<QAction>(window, "recommendStationAction"), "stationRecommendationDialog"},
        {menuItem("treeMenu", QStringLiteral("我要报告问题(&Q)")), "problemReportDialog"},
        {menuItem("treeMenu", QStringLiteral("我要推荐新的电台(&N)")), "stationRecommendationDialog"},
        {named<QAction>(window, "aboutAction"), "aboutDialog"},
        {menuItem("trayMenu", QStringLiteral("关于云雀星网络收音机(&A)")), "aboutDialog"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        // Stops the test here because openFrom() dereferences the action, and menuItem() returns
        // nullptr for a caption it does not find.
        ASSERT_NE(c.action, nullptr);
        const Seen seen = openFrom(c.action);
        EXPECT_EQ(seen.dialog, QString::fromLatin1(c.dialog));
        EXPECT_FALSE(seen.trayEnabled);
        // Read after openFrom() has returned, so the dialog is already closed.
        EXPECT_TRUE(named<TrayIcon>(window, "tray")->enabled()) << "the tray answers again";
    }
}

TEST_F(MainWindowServicesTest, HelpAndTheHomePageGoToTheDesktop)
{
    MainWindow& window = start();
    named<QAction>(window, "helpAction")->trigger();
    // Comparing the whole list also proves that one trigger opened exactly one document.
    EXPECT_EQ(shell.documents, QStringList{QString::fromStdString((appFolder / "ondhelp.html").string())});
    EXPECT_EQ(named<QAction>(window, "helpAction")->shortcut(), QKeySequence(Qt::Key_F1));
    named<QAction>(window, "homePageAction")->trigger();
    EXPECT_EQ(shell.webPages, QStringList{QString::fromUtf8(BuildSettings::HomeUrl)});
}

} // namespace
