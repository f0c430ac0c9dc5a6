// The main window's controls and menus wired to what they do.

#include "player/MainWindow.h"

#include "platform/TrayIcon.h"
#include "platform/WindowMinimising.h"
#include "player/NowPlayingRemote.h"
#include "player/MainWindowWidgets.h"
#include "player/playback/NowPlaying.h"
#include "player/StationMenu.h"
#include "player/StationTreeView.h"

#include <QAction>
#include <QMenu>
#include <QSlider>
#include <QToolButton>

// Needs m_ui and m_nowPlaying to exist already. The receiver of the last connection is the
// NowPlaying object of this moment, so a replacement made later would not be connected.
void MainWindow::connectControls()
{
    // The slider got its starting value of 168 at layout, before this connection, so that value
    // reaches applyVolume by no signal from here.
    connect(m_ui->volumeSlider, &QSlider::valueChanged, this, &MainWindow::applyVolume);
    // The button goes through the window's own method, while activation in the tree goes straight
    // to NowPlaying.
    connect(m_ui->playButton, &QToolButton::clicked, this, &MainWindow::playSelectedStation);
    connect(m_ui->stopButton, &QToolButton::clicked, this, &MainWindow::stop);
    // A double click or Enter on a station plays it.
    connect(m_ui->stationTree, &StationTreeView::stationActivated, m_nowPlaying.get(), &NowPlaying::playSelected);
}

// Leads the actions to the window's methods. Several entries share one method: adding a station,
// reporting, recommending, the about box and exit are each reachable from two menus, so a change
// in such a method shows in both places. The shared find action needs just one connection for its
// three menus.
void MainWindow::connectMenus()
{
    connect(m_ui->openUrlAction, &QAction::triggered, this, &MainWindow::showOpenUrlDialog);
    connect(m_ui->exportStationsAction, &QAction::triggered, this, &MainWindow::exportStations);
    connect(m_ui->importStationsAction, &QAction::triggered, this, &MainWindow::importStations);
    connect(m_ui->findStationsAction, &QAction::triggered, this, &MainWindow::showDirectoryWindow);
    connect(m_ui->exitAction, &QAction::triggered, this, &MainWindow::confirmExit);
    connect(m_ui->systemAddStationAction, &QAction::triggered, this, &MainWindow::addStation);
    connect(m_ui->upgradeAction, &QAction::triggered, this, &MainWindow::startProgramUpgrade);
    connect(m_ui->onlineUpdateAction, &QAction::triggered, this, &MainWindow::startOnlineDataUpdate);
    connect(m_ui->importAction, &QAction::triggered, this, &MainWindow::startDataImport);
    connect(m_ui->reportProblemAction, &QAction::triggered, this, &MainWindow::showProblemReport);
    connect(m_ui->recommendStationAction, &QAction::triggered, this, &MainWindow::showStationRecommendation);
    connect(m_ui->proxyAction, &QAction::triggered, this, &MainWindow::showProxySettings);
    connect(m_ui->helpAction, &QAction::triggered, this, &MainWindow::openHelp);
    connect(m_ui->homePageAction, &QAction::triggered, this, &MainWindow::openHomePage);
    connect(m_ui->aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
    connect(m_ui->treeReportAction, &QAction::triggered, this, &MainWindow::showProblemReport);
    connect(m_ui->treeRecommendAction, &QAction::triggered, this, &MainWindow::showStationRecommendation);
    connect(m_ui->programmeGuideAction, &QAction::triggered, this, &MainWindow::openProgrammeGuide);
    connect(m_ui->addStationAction, &QAction::triggered, this, &MainWindow::addStation);
    connect(m_ui->editStationAction, &QAction::triggered, this, &MainWindow::editSelectedStation);
    connect(m_ui->addGroupAction, &QAction::triggered, this, &MainWindow::addGroup);
    connect(m_ui->deleteAction, &QAction::triggered, this, &MainWindow::deleteSelectedNode);
    connect(m_ui->expandAllAction, &QAction::triggered, this, &MainWindow::expandAll);
    connect(m_ui->collapseAllAction, &QAction::triggered, this, &MainWindow::collapseAll);
    // A scroll area reports the position in its viewport's coordinates, so the viewport does the
    // mapping; mapping from the tree itself would be off by its frame. popup() returns at once,
    // and the chosen action arrives by its own signal.
    connect(m_ui->stationTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_ui->treeMenu->popup(m_ui->stationTree->viewport()->mapToGlobal(at)); });
    // The lambda drops the checked flag that triggered carries and calls showMainWindow without
    // arguments.
    connect(m_ui->trayShowAction, &QAction::triggered, this, [this] { showMainWindow(); });
    connect(m_ui->trayHideAction, &QAction::triggered, this, &MainWindow::hideMainWindow);
    connect(m_ui->trayAboutAction, &QAction::triggered, this, &MainWindow::showAbout);
    connect(m_ui->trayExitAction, &QAction::triggered, this, &MainWindow::confirmExit);
    // Filled at each opening, from the catalogue's first node on, so stations added, renamed or
    // deleted since the last time show up. This holds for both the tray's click and the window's
    // context menu, as both open the same QMenu. A chosen station is passed on by name and looked
    // up when it is picked, so no catalogue node has to outlive the menu.
    connect(m_ui->stationMenu, &QMenu::aboutToShow, this, [this] {
        fillStationMenu(m_ui->stationMenu, m_catalogue->firstNode(),
                        [this](const std::string& name) { m_nowPlaying->playStation(name); });
    });
    // Replaces the context menu that QMainWindow would offer for its bars. Right clicks that child
    // widgets leave unhandled arrive here too; the tree has the custom policy itself, so its
    // clicks open treeMenu instead.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_ui->stationMenu->popup(mapToGlobal(at)); });
    // A lambda again, so that showMainWindow is called without arguments whatever the signal
    // carries.
    connect(m_ui->tray, &TrayIcon::doubleClicked, this, [this] { showMainWindow(); });
    // The wheel steps through the stations of the group, up to the one before.
    connect(m_ui->tray, &TrayIcon::wheelTurned, this,
            [this](int notches) { m_remote->stepStation(notches > 0 ? -1 : +1); });
    // Minimising by the window's own button goes to hideToTray, a different method from the
    // hideMainWindow behind the tray menu's hide item.
    connect(new WindowMinimising(*this), &WindowMinimising::minimised, this, &MainWindow::hideToTray);
}
