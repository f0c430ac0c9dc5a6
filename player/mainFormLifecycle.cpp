// Start-up and closing of the main window.

#include "mainFormU.h"

#include "AtomicReplace.h"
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

#include <QLabel>
#include <QSlider>

void TMainForm::FormCreate()
{
    // Where the data files are.
    FAppDir = FServices.AppDir;
    FIniPath = FAppDir / Settings::FileName;
    Tray->SetHint(QString::fromUtf8(ApplicationTitle));
    // Saves that a kill or a crash cut short leave their temporary files.
    RemoveStaleSaveFiles(FAppDir);
    RemoveStaleSaveFiles(FAppDir / "temp");
    // A tree file that cannot be read is reported and kept; start-up goes on.
    try {
        LoadStationTree();
    } catch (const std::exception& error) {
        KeepUnreadableTreeAside();
        ShowError(error);
    }
    // Any other failing step skips the rest, showing what was done so far.
    try {
        SelectSecondNode();
        ReadVolume();
        StartBanner();
        CreatePlayers();
        LoadRecentStations();
        RestoreGeometry();
        RestoreTreeSelection();
        InstallWaitingUpdater();
    } catch (const std::exception& error) {
        ShowError(error);
    }
}

void TMainForm::LoadStationTree()
{
    const auto path = FCatalogue->treeFile();
    if (!std::filesystem::exists(path)) {
        FCatalogue->resetToTopNode();
        return;
    }
    TreeItems items;
    try {
        LoadTreeFile(path, items);
    } catch (const ETreeLevelError& error) {
        FCatalogue->load(items); // the nodes before the bad line stay
        throw std::runtime_error(
            ETreeLevelError::Message(error.Level(), Gb18030Codec::ToUnicode(error.ItemText()).toStdString()));
    } catch (const ETreeNulError& error) {
        FCatalogue->load(items);
        throw std::runtime_error("文件 " + path.string() + " " + error.what());
    }
    FCatalogue->load(items);
}

void TMainForm::KeepUnreadableTreeAside()
{
    // The closing sequence writes the tree file; the user's own file must
    // survive it, so it is copied aside first, or, failing that, not replaced.
    const auto path = FCatalogue->treeFile();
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
        FTreeFileUnsafe = true;
}

void TMainForm::SelectSecondNode()
{
    if (CatalogueNode* second = FCatalogue->nodeAt(1))
        dtTree->selectNode(second);
}

void TMainForm::ReadVolume()
{
    if (!FServices.Volume)
        return;
    // Setting a different position runs the change handler, which writes the
    // level back to both channels.
    mainTrackBar->setValue(TrackBarPositionOf(FServices.Volume->Get()));
}

void TMainForm::StartBanner()
{
    // The banner strip stays empty for now.
}

void TMainForm::CreatePlayers()
{
    FPlayback = std::make_unique<TPlaybackMonitor>(*this, *FServices.Players);
    FPlayback->CreatePlayers();
}

void TMainForm::FreePlayers()
{
    if (FPlayback)
        FPlayback->FreePlayers();
    FPlayback.reset();
}

void TMainForm::LoadRecentStations()
{
    FRecent.Load(ProfileFile(FIniPath));
    RebuildRecentMenu();
}

void TMainForm::RestoreGeometry()
{
    const ProfileFile ini(FIniPath);
    if (ini.ReadString(Settings::MainForm, Settings::Max, "n") == "y") {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    const QRect design = geometry();
    const int left = ini.ReadInteger(Settings::MainForm, Settings::Left, x());
    const int top = ini.ReadInteger(Settings::MainForm, Settings::Top, y());
    const int width = ini.ReadInteger(Settings::MainForm, Settings::Width, design.width());
    const int height = ini.ReadInteger(Settings::MainForm, Settings::Height, design.height());
    move(left, top);
    resize(width, height);
    setWindowState(Qt::WindowNoState);
}

void TMainForm::RestoreTreeSelection()
{
    const std::string wanted = ProfileFile(FIniPath).ReadString(Settings::Other, Settings::TreeSelect, "");
    if (wanted.empty())
        return;
    if (CatalogueNode* node = FCatalogue->findByText(wanted))
        dtTree->selectNode(node);
}

void TMainForm::InstallWaitingUpdater()
{
}

void TMainForm::FormClose()
{
    const CatalogueNode* selected = dtTree->selectedNode();
    const std::string selectedText = selected ? selected->text() : std::string();
    // Every key of the closing sequence goes into the settings file at once.
    ProfileBatch ini{ProfileFile(FIniPath)};
    if (isMaximized()) {
        ini.WriteString(Settings::MainForm, Settings::Max, "y");
    } else {
        const QRect bounds = (isMinimized() && !normalGeometry().isEmpty()) ? normalGeometry() : geometry();
        const QPoint origin = isMinimized() ? bounds.topLeft() : pos();
        ini.WriteInteger(Settings::MainForm, Settings::Left, origin.x());
        ini.WriteInteger(Settings::MainForm, Settings::Top, origin.y());
        ini.WriteInteger(Settings::MainForm, Settings::Width, bounds.width());
        ini.WriteInteger(Settings::MainForm, Settings::Height, bounds.height());
        ini.WriteString(Settings::MainForm, Settings::Max, "n");
    }
    ini.WriteString(Settings::Other, Settings::TreeSelect, selectedText);
    FRecent.Save(ini);
    ini.Commit();
    // Kind prefixes go only into the file, never into the nodes.
    if (!FTreeFileUnsafe)
        SaveTreeFile(FCatalogue->treeFile(), FCatalogue->treeItems());
}

void TMainForm::FormDestroy()
{
    // The banner goes first, then the players.
    FreePlayers();
}
