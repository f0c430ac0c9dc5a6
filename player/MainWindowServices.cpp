// The player's online services: the hand-off to the updater, proxy settings,
// feedback, help, the home page and the about box.

#include "player/MainWindow.h"

#include "player/MainWindowWidgets.h"

#include "platform/Shell.h"
#include "player/network/NetworkServices.h"
#include "player/services/about/AboutDialog.h"
#include "player/services/BuildSettings.h"
#include "player/services/feedback/ProblemReportDialog.h"
#include "player/services/feedback/StationRecommendationDialog.h"
#include "player/services/proxy/ProxyDialog.h"
#include "player/TrayMouseBlock.h"
#include "player/UpdaterHandOff.h"

// The three updater entry points differ just in the argument handed to startUpdater: an empty
// string here, "online" for station data from the network and "import" for station data from a
// local file.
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
    // Declared before the dialog, so it is destroyed after it: the block holds through exec() and
    // the dialog's own destruction. Keep this order in the dialog methods below as well.
    const TrayMouseBlock block(*m_ui->tray);
    ProxyDialog dialog(*m_services.registry, *m_services.dialogs, this);
    dialog.exec();
}

void MainWindow::showProblemReport()
{
    const TrayMouseBlock block(*m_ui->tray);
    // The services are dereferenced without a test, so dialogs and network must be set before this
    // menu item can be used. HomeUrl is held as UTF-8 bytes and decoded here.
    ProblemReportDialog dialog(*m_services.dialogs, QString::fromUtf8(BuildSettings::HomeUrl), m_services.network->httpGet(), this);
    dialog.exec();
}

void MainWindow::showStationRecommendation()
{
    const TrayMouseBlock block(*m_ui->tray);
    StationRecommendationDialog dialog(*m_services.dialogs, QString::fromUtf8(BuildSettings::HomeUrl), m_services.network->httpGet(), this);
    dialog.exec();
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
    const TrayMouseBlock block(*m_ui->tray);
    // MakerDetails are gathered anew at each opening.
    AboutDialog dialog(MakerDetails::ofThisBuild(), *m_services.shell, this);
    dialog.exec();
}
