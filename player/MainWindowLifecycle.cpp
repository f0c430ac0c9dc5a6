// Start-up and closing of the main window.

#include "player/MainWindow.h"

#include "player/MainWindowWidgets.h"

#include "common/DataFiles.h"
#include "common/NodeKind.h"
#include "common/ProfileBatch.h"
#include "common/SettingsKeys.h"
#include "common/stationdata/CatalogueCommit.h"
#include "common/TreeText.h"
#include "platform/AtomicReplace.h"
#include "platform/Dialogs.h"
#include "platform/ErrorTexts.h"
#include "platform/ExclusiveFileChecks.h"
#include "platform/FileErrors.h"
#include "platform/LogCategories.h"
#include "platform/Gb18030Codec.h"
#include "platform/media/WaveVolume.h"
#include "platform/registry/RegistryStore.h"
#include "platform/TrayIcon.h"
#include "player/network/NetworkServices.h"
#include "player/playback/NowPlaying.h"
#include "player/playback/VolumeLevel.h"
#include "player/services/banner/Banner.h"
#include "player/services/BuildSettings.h"
#include "player/StationTreeView.h"
#include "player/UpdaterHandOff.h"

#include <QLabel>
#include <QSlider>

void MainWindow::restoreState()
{
    // Where the data files are.
    m_appDir = m_services.appDir;
    m_dataDir = m_services.folders().dataFolder;
    m_iniPath = m_dataDir / Settings::FileName;
    m_ui->tray->setHint(tr(ApplicationTitle));
    // Saves that a kill or a crash cut short leave their temporary files.
    removeStaleSaveFiles(m_dataDir);
    removeStaleSaveFiles(m_dataDir / "temp");
    finishCutShortCatalogueChange();
    // A tree file that cannot be read is reported and kept; start-up goes on.
    try {
        loadStationTree();
    } catch (const SpecialFileError& error) {
        showError(error); // never copied: reading a pipe would wait for ever
    } catch (const TreeNulError& error) {
        showTreeNulError(error.line(), keepUnreadableTreeAside());
    } catch (const std::exception& error) {
        keepUnreadableTreeAside();
        showError(error);
    }
    reportUnusableDataFiles();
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

void MainWindow::finishCutShortCatalogueChange()
{
    const std::filesystem::path folder = m_catalogue->folder();
    const QString journal = QString::fromStdString(catalogueJournalPath(folder).string());
    QString text;
    switch (finishCatalogueCommit(folder)) {
    case CatalogueRepair::None:
        return;
    case CatalogueRepair::Completed:
        qCInfo(playerLog, "a change of the catalogue cut short after its commit was completed from %s", qUtf8Printable(journal));
        text = tr("上次对电台列表的修改在保存时被中断，已在启动时完成保存。");
        break;
    case CatalogueRepair::Undone:
        qCInfo(playerLog, "a change of the catalogue cut short before its commit was undone in %s",
               qUtf8Printable(QString::fromStdString(folder.string())));
        text = tr("上次对电台列表的修改在保存前被中断，已撤销，电台列表保持原样。");
        break;
    case CatalogueRepair::Failed:
        qCWarning(playerLog, "a change of the catalogue cut short could not be completed: %s kept", qUtf8Printable(journal));
        showErrorBox(*m_services.dialogs, this,
                     tr("上次对电台列表的修改被中断，无法完成；%1 保留未动，电台列表可能不完整。").arg(journal));
        return;
    }
    m_services.dialogs->messageBox(this, text, tr("提示"), MessageButtons::Ok, MessageIcon::Information);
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
    } catch (const TreeNulError&) {
        m_catalogue->load(items);
        throw;
    }
    m_catalogue->load(items);
}

std::filesystem::path MainWindow::keepUnreadableTreeAside()
{
    // The closing sequence writes the tree file; the user's own file must
    // survive it, so it is copied aside first, or, failing that, not replaced.
    const auto path = m_catalogue->treeFile();
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return {};
    const auto kept = unusedAsideName(path);
    if (!std::filesystem::copy_file(path, kept, error)) {
        m_treeFileUnsafe = true;
        return {};
    }
    return kept;
}

void MainWindow::showTreeNulError(int line, const std::filesystem::path& kept)
{
    const QString path = QString::fromStdString(m_catalogue->treeFile().string());
    QString text = tr("文件 %1 第 %2 行含有空字符，其后的电台列表未能读出。").arg(path).arg(line);
    text += kept.empty() ? tr("原文件保持不变，关闭时也不改写") : tr("原文件已另存为 %1").arg(QString::fromStdString(kept.string()));
    showErrorBox(*m_services.dialogs, this, text);
}

void MainWindow::reportUnusableDataFiles()
{
    // The tree file reports itself as it is read; these are read later, each
    // time they are needed, and would otherwise fail without a word.
    struct DataFile {
        std::filesystem::path path;
        std::uintmax_t maxBytes; // 0: any size
    };
    std::vector<DataFile> files;
    for (const std::string& name : userDataFiles())
        if (name != m_catalogue->treeFile().filename())
            files.push_back({m_dataDir / name, name == Settings::FileName ? ProfileFile::MaxFileBytes : 0});
    if (m_services.registry)
        files.push_back({m_services.registry->file(), RegistryStore::MaxFileBytes});
    QStringList problems;
    auto report = [&problems](const std::exception& error) {
        problems << errorBoxText(translatedErrorText(QString::fromUtf8(error.what())));
    };
    for (const DataFile& file : files) {
        try {
            refuseSpecialFile(file.path);
        } catch (const SpecialFileError& error) {
            report(error);
            continue;
        }
        std::error_code error;
        const auto size = std::filesystem::file_size(file.path, error);
        if (!error && file.maxBytes > 0 && size > file.maxBytes)
            report(FileTooLargeError(file.path, file.maxBytes));
    }
    if (!problems.isEmpty())
        showErrorBox(*m_services.dialogs, this, problems.join(QLatin1Char('\n')));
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

void MainWindow::createPlayers()
{
    m_nowPlaying->createPlayers(*m_services.players);
}

void MainWindow::freePlayers()
{
    m_nowPlaying->freePlayers();
}

void MainWindow::loadRecentStations()
{
    m_recent.load(ProfileFile(m_iniPath));
    rebuildRecentMenu();
    // The station the last run played, for the media controls' Play.
    if (!m_recent.entries().empty())
        m_nowPlaying->setReplayStation(m_recent.entries().front().name);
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
        m_ui->stationTree->selectNode(node);
}

void MainWindow::installWaitingUpdater()
{
    m_updaterHandOff->installWaitingUpdater();
}

void MainWindow::saveState()
{
    const CatalogueNode* selected = m_ui->stationTree->selectedNode();
    // A text longer than a settings value would come back cut, selecting nothing.
    const std::string selectedText =
        selected && ProfileFile::keepsWhole(selected->text()) ? selected->text() : std::string();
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
