#pragma once
// The player's main window: station tree, control bar, status panel, menus
// and tray icon; its creation loads the catalogue and settings, its closing
// saves them.

#include "common/ProfileFile.h"
#include "common/StationCatalogue.h"
#include "common/StationRecordFile.h"
#include "player/directory/DirectoryWindow.h"
#include "player/playback/PlaybackView.h"
#include "player/playback/RecentStations.h"
#include "player/PlayerServices.h"
#include "player/services/mpris/PlayerRemote.h"

#include <QMainWindow>
#include <QPointer>

#include <filesystem>
#include <memory>

class Banner;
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
class PlaybackMonitor;
class StationEditorDialog;
class GroupNameDialog;
class TrayIcon;

// The application title: main window caption, first tray hint, error box title.
extern const char* const ApplicationTitle;

class MainWindow : public QMainWindow, public PlaybackView, public PlayerRemote {
    Q_OBJECT
public:
    explicit MainWindow(const PlayerServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The program's own files, and the folder of the catalogue, settings and downloads.
    const std::filesystem::path& appDir() const { return m_appDir; }
    const std::filesystem::path& dataDir() const { return m_dataDir; }
    const std::filesystem::path& iniPath() const { return m_iniPath; }
    const PlayerServices& services() const { return m_services; }

    // The station record found last by lookupStation.
    const StationRecord& currentRecord() const { return m_currentRecord; }
    // The station (name and address) that Play plays when nothing is selected.
    const std::string& lastStationName() const { return m_lastStationName; }
    const std::string& lastStationUrl() const { return m_lastStationUrl; }

    // The dialogs that live as long as the main window.
    void attachDialogs(StationEditorDialog* stationEditor, GroupNameDialog* groupDialog);

    // The catalogue (MainWindowCatalogue.cpp).
    // The stream address of the named station; refreshes currentRecord when
    // found, empty when not. Throws FileOpenError when the record file is held.
    std::string lookupStation(const std::string& name);
    StationCatalogue& catalogue() { return *m_catalogue; }
    NodeSelection& selection();
    void openProgrammeGuide();
    void addStation();
    void editSelectedStation();
    void addGroup();
    void deleteSelectedNode();
    void expandAll();
    void collapseAll();
    // Plays the station named by a station-menu or recent-stations item;
    // false when it has no record.
    bool playMenuStation(const std::string& name);
    // The catalogue to and from playlist files (MainWindowTransfer.cpp).
    void exportStations();
    void importStations();
    // The station directory's window, made at the first call, raised at later ones
    // (MainWindowDirectory.cpp).
    void showDirectoryWindow();
    QDialog* directoryWindow() const { return m_directoryWindow; }
    // Plays a directory station's stream address as a typed address plays,
    // the status and tray naming the station.
    void playDirectoryStation(const QString& name, const QString& url);

    // Playback (MainWindowPlayback.cpp).
    void playSelectedStation();
    void stop();
    void showOpenUrlDialog();
    // What OK of the open-URL dialog does on the main window.
    void playTypedUrl(const QString& url);
    void addRecentStation(const std::string& name);
    void applyVolume(int position);
    PlaybackMonitor* playback() const { return m_playback.get(); }
    const RecentStations& recent() const { return m_recent; }
    // The recent-stations items of the File menu, top first.
    QList<QAction*> recentItems() const;

    // PlaybackView
    void setInfoText(const QString& text) override;
    void setPositionText(const QString& text) override;
    void setSpeedText(const QString& text) override;
    void setStatusText(const QString& text) override;
    void setStreamTitle(const QString& title) override;
    void setPlayEnabled(bool enabled) override;
    void setStopEnabled(bool enabled) override;
    bool trayCycling() const override;
    void setTrayCycling(bool on) override;
    void setTrayCycleInterval(int ms) override;

    // PlayerRemote: desktop media controls (MainWindowRemote.cpp).
    RemoteState remoteState() const override;
    void playLastStation() override;
    void pausePlayback() override;
    void stopPlayback() override;
    void setVolumePosition(int position) override;
    void playAddress(const QString& url) override;
    void raiseWindow() override;
    void endProgram() override;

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
    void showMainWindow();
    void hideMainWindow();

    // A later start of the player asked this one to show itself and to open
    // stream addresses or files (absolute paths), as the open-URL dialog
    // does: each goes into its history, the last one plays. Waits for an
    // open dialog to close first.
    void openFromCommandLine(const QStringList& items);

Q_SIGNALS:
    // The closing sequence has run and the window is gone: the program ends.
    void closed();
    // The closing sequence has saved what it saves, by a close or at the end
    // of a session: another player may take over the files.
    void closingFinished();
    // What remoteState reports may have changed.
    void remoteStateChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Construction of the controls (MainWindowLayout.cpp).
    void createControls();
    // Names and descriptions that screen readers speak, in the interface language.
    void describeForScreenReaders();
    void createMenus();
    void createTray();
    void nameControls();
    // Fills a station menu from a node's children when it opens, so a large
    // catalogue costs nothing until the menu is used.
    void fillStationMenu(QMenu* menu, const CatalogueNode* node);

    // Start-up and closing (MainWindowLifecycle.cpp).
    void restoreState();
    void saveState();
    void releaseComponents();
    // Completes or undoes a change of the catalogue's two files that a kill
    // cut short (CatalogueCommit.h), and says which.
    void finishCutShortCatalogueChange();
    void loadStationTree();
    // Where the copy went; empty when there was nothing to copy or it failed.
    std::filesystem::path keepUnreadableTreeAside();
    void showTreeNulError(int line, const std::filesystem::path& kept);
    // One box naming each data file that is a special file or too large.
    void reportUnusableDataFiles();
    void selectSecondNode();
    void readVolume();
    void startBanner();
    void createPlayers();
    void freePlayers();
    void loadRecentStations();
    void restoreGeometry();
    void restoreTreeSelection();
    void installWaitingUpdater();
    void hideToTray();
    void showError(const std::exception& error);
    bool confirmExitWithoutSaving();
    void finishClosing();
    // Shows a catalogue station as playing; returns its address, decoded.
    QString showPlayingStation(const std::string& name, const std::string& url);
    // The status bar and the tray hint for what plays now, with its title.
    void showNowPlaying();
    void rebuildRecentMenu();
    // playType: the station's play format, 0 for an address alone.
    void playStream(const QString& url, std::int32_t playType);
    void playCommandLineItems(const QStringList& items);

    // Controls; each has an objectName of the same name without the prefix.
    QWidget* m_bannerPanel = nullptr;
    StationTreeView* m_stationTree = nullptr;
    QWidget* m_controlBar = nullptr;
    QSlider* m_volumeSlider = nullptr;
    QToolButton* m_stopButton = nullptr;
    QToolButton* m_playButton = nullptr;
    QWidget* m_statusPanel = nullptr;
    QLabel* m_stateLabel = nullptr;
    QLabel* m_positionLabel = nullptr;
    QLabel* m_bitRateLabel = nullptr;
    QStatusBar* m_statusBar = nullptr;
    TrayIcon* m_tray = nullptr;

    // Menus and actions.
    QMenu* m_fileMenu = nullptr; // 文件
    QAction* m_openUrlAction = nullptr; // 打开指定电台
    QAction* m_exportStationsAction = nullptr; // 导出电台…
    QAction* m_importStationsAction = nullptr; // 导入电台…
    QAction* m_findStationsAction = nullptr; // 查找电台… (File, tree and tray menus)
    QAction* m_recentStart = nullptr; // separator before the recent stations
    QAction* m_recentEnd = nullptr; // separator after them
    QAction* m_exitAction = nullptr;
    QMenu* m_systemMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QMenu* m_treeMenu = nullptr;
    QMenu* m_trayMenu = nullptr;
    QMenu* m_stationMenu = nullptr; // the station menu

    QAction* m_programmeGuideAction = nullptr; // 电台节目表
    QAction* m_addStationAction = nullptr; // 添加电台信息 (tree menu)
    QAction* m_editStationAction = nullptr; // 修改电台信息
    QAction* m_addGroupAction = nullptr; // 添加组
    QAction* m_deleteAction = nullptr; // 删除电台或组
    QAction* m_expandAllAction = nullptr; // 展开全部
    QAction* m_collapseAllAction = nullptr; // 收起全部
    QAction* m_systemAddStationAction = nullptr; // 添加电台信息 (main menu)
    QAction* m_upgradeAction = nullptr;          // 在线升级程序
    QAction* m_onlineUpdateAction = nullptr;     // 在线更新电台数据
    QAction* m_importAction = nullptr;           // 本地文件更新电台数据
    QAction* m_reportProblemAction = nullptr;    // 我要报告问题
    QAction* m_recommendStationAction = nullptr; // 我要推荐新的电台
    QAction* m_proxyAction = nullptr;            // 设置代理服务器
    QAction* m_helpAction = nullptr;             // 目录和索引
    QAction* m_homePageAction = nullptr;         // 云雀星收音机网页
    QAction* m_aboutAction = nullptr;            // 关于

    StationRecord m_currentRecord;
    std::string m_lastStationName;
    std::string m_lastStationUrl;
    // What media controls' Play plays again: the station or the address
    // played last (at start the first recent station); both empty: nothing.
    std::string m_replayStation;
    QString m_replayAddress;
    bool m_paused = false; // stopped by the media controls' Pause
    // What the status bar and the tray hint name: a station or a typed
    // address, and the title its stream gave last.
    QString m_nowPlayingName;
    bool m_nowPlayingTyped = false;
    QString m_streamTitle;
    QString m_nowPlayingUrl;

    std::filesystem::path m_appDir;
    std::filesystem::path m_dataDir;
    std::filesystem::path m_iniPath;
    PlayerServices m_services;
    CloseRequestServer* m_closeRequests = nullptr;
    Banner* m_banner = nullptr; // a child of the window, deleted first when it goes
    StationEditorDialog* m_stationEditor = nullptr;
    GroupNameDialog* m_groupDialog = nullptr;
    QPointer<QDialog> m_directoryWindow;
    std::unique_ptr<PlaybackMonitor> m_playback;
    RecentStations m_recent;
    // The catalogue outlives the model that shows it.
    std::unique_ptr<StationCatalogue> m_catalogue;
    std::unique_ptr<StationTreeModel> m_treeModel;
    std::unique_ptr<UpdaterHandOff> m_updaterHandOff;
    bool m_treeFileUnsafe = false; // a tree file we could not read and could not keep aside
    bool m_closed = false;
};
