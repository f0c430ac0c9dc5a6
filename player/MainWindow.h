#pragma once
// The player's main window: station tree, control bar, status panel, menus
// and tray icon; its creation loads the catalogue and settings, its closing
// saves them.

#include "common/ProfileFile.h"
#include "common/StationCatalogue.h"
#include "common/StationRecordFile.h"
#include "player/directory/DirectoryWindow.h"
#include "player/playback/RecentStations.h"
#include "player/PlayerServices.h"

#include <QMainWindow>
#include <QPointer>

#include <filesystem>
#include <memory>

class Banner;
class MainWindowWidgets;
class CloseRequestServer;
class NodeSelection;
class QAction;
class QLabel;
class QMenu;
class QSlider;
class QStatusBar;
class QTimer;
class QToolButton;
class QWidget;
class StationTreeModel;
class StationTreeView;
class UpdaterHandOff;
class NowPlaying;
class NowPlayingRemote;
class StationEditorDialog;
class StationPictures;
class GroupNameDialog;
class TrayIcon;

// The application title: main window caption, first tray hint, error box title.
extern const char* const ApplicationTitle;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const PlayerServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The program's own files, and the folder of the catalogue, settings and downloads.
    const std::filesystem::path& appDir() const { return m_appDir; }
    const std::filesystem::path& dataDir() const { return m_dataDir; }
    const std::filesystem::path& iniPath() const { return m_iniPath; }
    const PlayerServices& services() const { return m_services; }

    // What plays, which every view of the window follows.
    NowPlaying& nowPlaying() const { return *m_nowPlaying; }
    // What the desktop's media controls see of it and ask of it.
    NowPlayingRemote& remote() const { return *m_remote; }

    // The dialogs that live as long as the main window.
    void attachDialogs(StationEditorDialog* stationEditor, GroupNameDialog* groupDialog);

    // The catalogue (MainWindowCatalogue.cpp).
    StationCatalogue& catalogue() { return *m_catalogue; }
    NodeSelection& selection();
    void openProgrammeGuide();
    void addStation();
    void editSelectedStation();
    void addGroup();
    void deleteSelectedNode();
    void expandAll();
    void collapseAll();
    // The catalogue to and from playlist files (MainWindowTransfer.cpp).
    void exportStations();
    void importStations();
    // The station directory's window, made at the first call, raised at later ones
    // (MainWindowDirectory.cpp).
    void showDirectoryWindow();
    QDialog* directoryWindow() const { return m_directoryWindow; }

    // Playback (MainWindowPlayback.cpp).
    void playSelectedStation();
    void stop();
    void showOpenUrlDialog();
    void applyVolume(int position);
    const RecentStations& recent() const { return m_recent; }
    // The recent-stations items of the File menu, top first.
    QList<QAction*> recentItems() const;

    // Ends the program as a logout does: saved, with no question
    // (MainWindowRemote.cpp).
    void endProgram();

    // Runs the closing sequence; false (window kept) when saving failed,
    // after the error box was shown.
    [[nodiscard]] bool saveOnClose();
    // A logout or a termination signal: the closing sequence without any
    // box or question, the window gone and the players stopped. Returns false
    // when saving failed (logged): the program ends all the same.
    [[nodiscard]] bool endSession();

    void confirmExit();

    // The updater, started in each of its modes (MainWindowServices.cpp).
    void startProgramUpgrade();
    void startOnlineDataUpdate();
    void startDataImport();
    // The other online services and help (MainWindowServices.cpp).
    void showProxySettings();
    void showProblemReport();
    void showStationRecommendation();
    void openHelp();
    void openHomePage();
    void showAbout();
    void showMainWindow(const QString& activationToken = QString());
    void hideMainWindow();

    // A later start of the player asked this one to show itself and to open
    // stream addresses or files (absolute paths), as the open-URL dialog
    // does: each goes into its history, the last one plays. Waits for an
    // open dialog to close first. The later start's activation token brings
    // the window to the front on Wayland.
    void openFromCommandLine(const QStringList& items, const QString& activationToken = QString());

Q_SIGNALS:
    // The closing sequence has run and the window is gone: the program ends.
    void closed();
    // The closing sequence has saved what it saves, by a close or at the end
    // of a session: another player may take over the files.
    void closingFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The controls and menus wired to what they do (MainWindowWiring.cpp).
    void connectControls();
    void connectMenus();

    // Start-up and closing (MainWindowLifecycle.cpp).
    void restoreState();
    void saveState();
    void releaseComponents();
    void selectSecondNode();
    void readVolume();
    void startBanner();
    void loadRecentStations();
    void restoreTreeSelection();
    void hideToTray();
    void showError(const std::exception& error);
    bool confirmExitWithoutSaving();
    void finishClosing();
    // The labels, buttons and status bar follow what plays.
    void followNowPlaying();
    void addRecentStation(const std::string& name);
    void rebuildRecentMenu();
    void playCommandLineItems(const QStringList& items);

    std::filesystem::path m_appDir;
    std::filesystem::path m_dataDir;
    std::filesystem::path m_iniPath;
    PlayerServices m_services;
    CloseRequestServer* m_closeRequests = nullptr;
    Banner* m_banner = nullptr; // a child of the window, deleted first when it goes
    StationEditorDialog* m_stationEditor = nullptr;
    GroupNameDialog* m_groupDialog = nullptr;
    QPointer<QDialog> m_directoryWindow;
    RecentStations m_recent;
    // The catalogue outlives the models that show it and play from it.
    std::unique_ptr<StationCatalogue> m_catalogue;
    std::unique_ptr<StationPictures> m_stationPictures;
    std::unique_ptr<StationTreeModel> m_treeModel;
    std::unique_ptr<MainWindowWidgets> m_ui;
    std::unique_ptr<NowPlaying> m_nowPlaying;
    std::unique_ptr<NowPlayingRemote> m_remote;
    std::unique_ptr<UpdaterHandOff> m_updaterHandOff;
    bool m_treeFileUnsafe = false; // a tree file we could not read and could not keep aside
    bool m_closed = false;
};
