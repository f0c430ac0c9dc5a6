#pragma once
// The player's main window: station tree, control bar, status panel, menus
// and tray icon; its creation loads the catalogue and settings, its closing
// saves them.

#include "PlaybackView.h"
#include "PlayerServices.h"
#include "ProfileFile.h"
#include "RadioInfoU.h"
#include "RecentStations.h"
#include "StationCatalogue.h"

#include <QMainWindow>

#include <filesystem>
#include <memory>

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
class TPlaybackMonitor;
class TEditForm;
class TGroupForm;
class TrayIcon;

// The application title: main window caption, first tray hint, error box title.
extern const char* const ApplicationTitle;

class TMainForm : public QMainWindow, public IPlaybackView {
    Q_OBJECT
public:
    explicit TMainForm(const PlayerServices& services, QWidget* parent = nullptr);
    ~TMainForm() override;

    const std::filesystem::path& AppDir() const { return FAppDir; }
    const std::filesystem::path& IniPath() const { return FIniPath; }
    const PlayerServices& Services() const { return FServices; }

    // Controls, named as the rest of the player refers to them.
    QWidget* ggPanel = nullptr;
    StationTreeView* dtTree = nullptr;
    QWidget* Panel1 = nullptr;
    QSlider* mainTrackBar = nullptr;
    QToolButton* stopBtn = nullptr;
    QToolButton* playBtn = nullptr;
    QWidget* Panel3 = nullptr;
    QLabel* infoLbl = nullptr;
    QLabel* CurPosLbl = nullptr;
    QLabel* SpeedLbl = nullptr;
    QStatusBar* StatusBar = nullptr;
    TrayIcon* Tray = nullptr;

    // Menus.
    QMenu* N1 = nullptr;          // 文件
    QAction* N9 = nullptr;        // 打开指定电台
    QAction* N11 = nullptr;       // separator before the recent stations
    QAction* N14 = nullptr;       // separator after them
    QAction* nExit = nullptr;
    QMenu* SystemMenu = nullptr;
    QMenu* HelpMenu = nullptr;
    QMenu* dtTreeMenu = nullptr;
    QMenu* TrayPopupMenu = nullptr;
    QMenu* TrayTreeMenu = nullptr; // the station menu

    QAction* N13 = nullptr;          // 电台节目表
    QAction* E2 = nullptr;           // 添加电台信息 (tree menu)
    QAction* N6 = nullptr;           // 修改电台信息
    QAction* E1 = nullptr;           // 添加组
    QAction* N8 = nullptr;           // 删除电台或组
    QAction* MenuItem7 = nullptr;    // 展开全部
    QAction* MenuItem8 = nullptr;    // 收起全部
    QAction* SystemAddStation = nullptr; // 添加电台信息 (main menu)

    TRadioInfo CurrentRecord;

    // The dialogs that live as long as the main window.
    void AttachDialogs(TEditForm* editForm, TGroupForm* groupForm);

    // The catalogue (mainFormCatalogue.cpp).
    // The stream address of the named station; refreshes CurrentRecord when
    // found, empty when not. Throws EFOpenError when the record file is held.
    std::string LookupStation(const std::string& name);
    StationCatalogue& Catalogue() { return *FCatalogue; }
    NodeSelection& Selection();
    void N13Click();
    void E2Click();
    void N6Click();
    void E1Click();
    void N8Click();
    void MenuItem7Click();
    void MenuItem8Click();
    // Plays the station named by a station-menu or recent-stations item.
    void PlayMenuStation(const std::string& name);

    // Playback (mainFormPlayback.cpp).
    void playBtnClick();
    void stopBtnClick();
    void N9Click();
    // What OK of the open-URL dialog does on the main window.
    void PlayTypedUrl(const QString& url);
    void AddRecentStation(const std::string& name);
    void mainTrackBarChange(int position);
    TPlaybackMonitor* Playback() const { return FPlayback.get(); }
    const RecentStations& Recent() const { return FRecent; }
    // The recent-stations items of the File menu, top first.
    QList<QAction*> RecentItems() const;

    std::string LastStationName;
    std::string LastStationUrl;

    // IPlaybackView
    void SetInfoText(const QString& text) override;
    void SetPositionText(const QString& text) override;
    void SetSpeedText(const QString& text) override;
    void SetStatusText(const QString& text) override;
    void SetPlayEnabled(bool enabled) override;
    void SetStopEnabled(bool enabled) override;
    bool TrayCycling() const override;
    void SetTrayCycling(bool on) override;
    void SetTrayCycleInterval(int ms) override;

    // Runs the closing sequence; false (window kept) when saving failed,
    // after the error box was shown.
    bool CloseMainWindow();
    // A logout or a termination signal: the closing sequence without any
    // box or question, the window gone and the players stopped. Returns false
    // when saving failed (logged): the program ends all the same.
    bool EndSession();

    void nExitClick();
    void ShowMainWindow();
    void HideMainWindow();

Q_SIGNALS:
    // The closing sequence has run and the window is gone: the program ends.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Construction of the controls (mainFormLayout.cpp).
    void CreateControls();
    void CreateMenus();
    void CreateTray();
    // Fills a station menu from a node's children when it opens, so a large
    // catalogue costs nothing until the menu is used.
    void FillStationMenu(QMenu* menu, const CatalogueNode* node);

    // Start-up and closing (mainFormLifecycle.cpp).
    void FormCreate();
    void FormClose();
    void FormDestroy();
    void LoadStationTree();
    void KeepUnreadableTreeAside();
    void SelectSecondNode();
    void ReadVolume();
    void StartBanner();
    void CreatePlayers();
    void FreePlayers();
    void LoadRecentStations();
    void RestoreGeometry();
    void RestoreTreeSelection();
    void InstallWaitingUpdater();
    void ApplicationEvents1Minimize();
    void ShowError(const std::exception& error);
    bool ConfirmExitWithoutSaving();
    void FinishClosing();
    void ShowPlayingStation(const std::string& name, const std::string& url);
    void RebuildRecentMenu();
    void PlayStream(const std::string& url, const TRadioInfo& record);

    std::filesystem::path FAppDir;
    std::filesystem::path FIniPath;
    PlayerServices FServices;
    CloseRequestServer* FCloseRequests = nullptr;
    TEditForm* FEditForm = nullptr;
    TGroupForm* FGroupForm = nullptr;
    std::unique_ptr<TPlaybackMonitor> FPlayback;
    RecentStations FRecent;
    // The catalogue outlives the model that shows it.
    std::unique_ptr<StationCatalogue> FCatalogue;
    std::unique_ptr<StationTreeModel> FTreeModel;
    bool FTreeFileUnsafe = false; // a tree file we could not read and could not keep aside
    bool FClosed = false;
};
