// The player's online services: the hand-off to the updater.

#include "MainWindow.h"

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
