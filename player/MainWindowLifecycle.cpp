// Start-up and closing of the main window.

#include "player/MainWindow.h"

#include "player/CatalogueStartup.h"
#include "player/MainWindowWidgets.h"
#include "player/WindowPlacement.h"

#include "common/ProfileBatch.h"
#include "common/SettingsKeys.h"
#include "common/TreeText.h"
#include "platform/media/WaveVolume.h"
#include "platform/TrayIcon.h"
#include "player/network/NetworkServices.h"
#include "player/playback/NowPlaying.h"
#include "player/playback/VolumeLevel.h"
#include "player/services/banner/Banner.h"
#include "player/services/BuildSettings.h"
#include "player/StationTreeView.h"
#include "player/UpdaterHandOff.h"

#include <QGuiApplication>
#include <QSlider>

void MainWindow::restoreState()
{
    // Where the data files are.
    m_appDir = m_services.appDir;
    m_dataDir = m_services.folders().dataFolder;
    m_iniPath = m_dataDir / Settings::FileName;
    m_ui->tray->setHint(tr(ApplicationTitle));
    CatalogueStartup startup(*m_catalogue, *m_services.dialogs, this, m_dataDir, m_services.registry);
    startup.run();
    m_treeFileUnsafe = startup.treeFileUnsafe();
    // Any other failing step skips the rest, showing what was done so far.
    try {
        selectSecondNode();
        readVolume();
        startBanner();
        m_nowPlaying->createPlayers(*m_services.players);
        loadRecentStations();
        WindowPlacement::restore(*this, ProfileFile(m_iniPath), WindowPlacement::knowsPositions(QGuiApplication::platformName()));
        restoreTreeSelection();
        m_updaterHandOff->installWaitingUpdater();
    } catch (const std::exception& error) {
        showError(error);
    }
}

void MainWindow::selectSecondNode()
{
    if (CatalogueNode* second = m_catalogue->nodeAt(1))
        m_ui->stationTree->selectNode(second);
}

void MainWindow::readVolume()
{
    if (!m_services.volume)
        return;
    // Setting a different position runs the change handler, which writes the
    // level back to both channels.
    m_ui->volumeSlider->setValue(trackBarPositionOf(m_services.volume->get()));
}

void MainWindow::startBanner()
{
    Banner::Options options;
    options.adUrl = QString::fromUtf8(BuildSettings::AdUrl);
    options.homeUrl = QString::fromUtf8(BuildSettings::HomeUrl);
    options.get = m_services.network->httpGet();
    m_banner = new Banner(m_ui->bannerPanel, m_services.folders(), *m_services.shell, std::move(options));
    m_banner->setParent(this);
}

void MainWindow::loadRecentStations()
{
    m_recent.load(ProfileFile(m_iniPath));
    rebuildRecentMenu();
    // The station the last run played, for the media controls' Play.
    if (!m_recent.entries().empty())
        m_nowPlaying->setReplayStation(m_recent.entries().front().name);
}

void MainWindow::restoreTreeSelection()
{
    const std::string wanted = ProfileFile(m_iniPath).readString(Settings::Other, Settings::TreeSelect, "");
    if (wanted.empty())
        return;
    if (CatalogueNode* node = m_catalogue->findByText(wanted))
        m_ui->stationTree->selectNode(node);
}

void MainWindow::saveState()
{
    const CatalogueNode* selected = m_ui->stationTree->selectedNode();
    // A text longer than a settings value would come back cut, selecting nothing.
    const std::string selectedText =
        selected && ProfileFile::keepsWhole(selected->text()) ? selected->text() : std::string();
    // Every key of the closing sequence goes into the settings file at once.
    ProfileBatch ini{ProfileFile(m_iniPath)};
    WindowPlacement::save(*this, ini, WindowPlacement::knowsPositions(QGuiApplication::platformName()));
    ini.writeString(Settings::Other, Settings::TreeSelect, selectedText);
    m_recent.save(ini);
    ini.commit();
    // Kind prefixes go only into the file, never into the nodes.
    if (!m_treeFileUnsafe)
        saveTreeFile(m_catalogue->treeFile(), m_catalogue->treeItems());
}

void MainWindow::releaseComponents()
{
    // The banner goes first, then the players.
    delete m_banner;
    m_banner = nullptr;
    m_nowPlaying->freePlayers();
}
