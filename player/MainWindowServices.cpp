// The player's online services: the hand-off to the updater, proxy settings,
// feedback, help, the home page and the about box.

#include "MainWindow.h"

#include "BuildSettings.h"
#include "ProxyDialog.h"
#include "Shell.h"
#include "TrayMouseBlock.h"
#include "UpdaterHandOff.h"

void MainWindow::startProgramUpgrade()
{
    m_updaterHandOff->startUpdater(QString());
}

void MainWindow::startOnlineDataUpdate()
{
    m_updaterHandOff->startUpdater(QStringLiteral("online"));
}

void MainWindow::startDataImport()
{
    m_updaterHandOff->startUpdater(QStringLiteral("import"));
}

void MainWindow::showProxySettings()
{
    const TrayMouseBlock block(*m_tray);
    ProxyDialog dialog(*m_services.registry, *m_services.dialogs, this);
    dialog.exec();
}

void MainWindow::showProblemReport()
{
}

void MainWindow::showStationRecommendation()
{
}

void MainWindow::openHelp()
{
    // No check first: a missing help file is the desktop's to report.
    m_services.shell->openDocument(QString::fromStdString((m_appDir / "ondhelp.html").string()));
}

void MainWindow::openHomePage()
{
    m_services.shell->openWebPage(QString::fromUtf8(BuildSettings::HomeUrl));
}

void MainWindow::showAbout()
{
}
