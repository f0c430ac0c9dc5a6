// Start-up and closing of the main window.

#include "MainWindow.h"

#include "AtomicReplace.h"
#include "Banner.h"
#include "BuildSettings.h"
#include "Dialogs.h"
#include "FileErrors.h"
#include "Gb18030Codec.h"
#include "NodeKind.h"
#include "PlaybackMonitor.h"
#include "ProfileBatch.h"
#include "VolumeLevel.h"
#include "WaveVolume.h"
#include "SettingsKeys.h"
#include "StationTreeView.h"
#include "TrayIcon.h"
#include "TreeText.h"
#include "UpdaterHandOff.h"

#include <QLabel>
#include <QSlider>

void MainWindow::restoreState()
{
    // Where the data files are.
    m_appDir = m_services.appDir;
    m_dataDir = m_services.folders().dataFolder;
    m_iniPath = m_dataDir / Settings::FileName;
    m_tray->setHint(tr(ApplicationTitle));
    // Saves that a kill or a crash cut short leave their temporary files.
    removeStaleSaveFiles(m_dataDir);
    removeStaleSaveFiles(m_dataDir / "temp");
    // A tree file that cannot be read is reported and kept; start-up goes on.
    try {
        loadStationTree();
    } catch (const std::exception& error) {
        keepUnreadableTreeAside();
        showError(error);
    }
    // Any other failing step skips the rest, showing what was done so far.
    try {
        selectSecondNode();
        readVolume();
        startBanner();
        createPlayers();
        loadRecentStations();
        restoreGeometry();
        restoreTreeSelection();
        installWaitingUpdater();
    } catch (const std::exception& error) {
        showError(error);
    }
}

void MainWindow::loadStationTree()
{
    const auto path = m_catalogue->treeFile();
    if (!std::filesystem::exists(path)) {
        m_catalogue->resetToTopNode();
        return;
    }
    TreeItems items;
    try {
        loadTreeFile(path, items);
    } catch (const TreeLevelError& error) {
        m_catalogue->load(items); // the nodes before the bad line stay
        throw std::runtime_error(
            TreeLevelError::message(error.level(), Gb18030Codec::toUnicode(error.itemText()).toStdString()));
    } catch (const TreeNulError& error) {
        m_catalogue->load(items);
        throw std::runtime_error("文件 " + path.string() + " " + error.what());
    }
    m_catalogue->load(items);
}

void MainWindow::keepUnreadableTreeAside()
{
    // The closing sequence writes the tree file; the user's own file must
    // survive it, so it is copied aside first, or, failing that, not replaced.
    const auto path = m_catalogue->treeFile();
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return;
    auto kept = path;
    kept += ".bad";
    for (int n = 1; std::filesystem::exists(kept, error); ++n) {
        kept = path;
        kept += ".bad" + std::to_string(n);
    }
    if (!std::filesystem::copy_file(path, kept, error))
        m_treeFileUnsafe = true;
}

void MainWindow::selectSecondNode()
{
    if (CatalogueNode* second = m_catalogue->nodeAt(1))
        m_stationTree->selectNode(second);
}

void MainWindow::readVolume()
{
    if (!m_services.volume)
        return;
    // Setting a different position runs the change handler, which writes the
    // level back to both channels.
    m_volumeSlider->setValue(trackBarPositionOf(m_services.volume->get()));
}

void MainWindow::startBanner()
{
    Banner::Options options;
    options.adUrl = QString::fromUtf8(BuildSettings::AdUrl);
    options.homeUrl = QString::fromUtf8(BuildSettings::HomeUrl);
    m_banner = new Banner(m_bannerPanel, m_services.folders(), *m_services.shell, std::move(options));
    m_banner->setParent(this);
}

void MainWindow::createPlayers()
{
    m_playback = std::make_unique<PlaybackMonitor>(*this, *m_services.players);
    m_playback->createPlayers();
}

void MainWindow::freePlayers()
{
    if (m_playback)
        m_playback->freePlayers();
    m_playback.reset();
}

void MainWindow::loadRecentStations()
{
    m_recent.load(ProfileFile(m_iniPath));
    rebuildRecentMenu();
    // The station the last run played, for the media controls' Play.
    if (!m_recent.entries().empty())
        m_replayStation = m_recent.entries().front().name;
}

void MainWindow::restoreGeometry()
{
    const ProfileFile ini(m_iniPath);
    // The kept geometry is also what un-maximising a maximised window returns to.
    const QRect design = geometry();
    const int left = ini.readInteger(Settings::MainForm, Settings::Left, x());
    const int top = ini.readInteger(Settings::MainForm, Settings::Top, y());
    const int width = ini.readInteger(Settings::MainForm, Settings::Width, design.width());
    const int height = ini.readInteger(Settings::MainForm, Settings::Height, design.height());
    move(left, top);
    resize(width, height);
    const bool maximised = ini.readString(Settings::MainForm, Settings::Max, "n") == "y";
    setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
}

void MainWindow::restoreTreeSelection()
{
    const std::string wanted = ProfileFile(m_iniPath).readString(Settings::Other, Settings::TreeSelect, "");
    if (wanted.empty())
        return;
    if (CatalogueNode* node = m_catalogue->findByText(wanted))
        m_stationTree->selectNode(node);
}

void MainWindow::installWaitingUpdater()
{
    m_updaterHandOff->installWaitingUpdater();
}

void MainWindow::saveState()
{
    const CatalogueNode* selected = m_stationTree->selectedNode();
    const std::string selectedText = selected ? selected->text() : std::string();
    // Every key of the closing sequence goes into the settings file at once.
    ProfileBatch ini{ProfileFile(m_iniPath)};
    if (isMaximized()) {
        ini.writeString(Settings::MainForm, Settings::Max, "y");
    } else {
        const QRect bounds = (isMinimized() && !normalGeometry().isEmpty()) ? normalGeometry() : geometry();
        const QPoint origin = isMinimized() ? bounds.topLeft() : pos();
        ini.writeInteger(Settings::MainForm, Settings::Left, origin.x());
        ini.writeInteger(Settings::MainForm, Settings::Top, origin.y());
        ini.writeInteger(Settings::MainForm, Settings::Width, bounds.width());
        ini.writeInteger(Settings::MainForm, Settings::Height, bounds.height());
        ini.writeString(Settings::MainForm, Settings::Max, "n");
    }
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
    freePlayers();
}
