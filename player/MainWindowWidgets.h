#pragma once
// The main window's controls, menus and tray icon, built on the window as
// laid out at design time and named; the window wires them to what they do.

#include <QCoreApplication>

class BannerPanel;
class QAction;
class QMainWindow;
class QMenu;
class QSlider;
class QStatusBar;
class QToolButton;
class QWidget;
class StationTreeModel;
class StationTreeView;
class StatusLabel;
class TrayIcon;

class MainWindowWidgets {
    // The window's texts, translated as the window's.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
public:
    // Everything is a child of window; treeModel must outlive the tree.
    MainWindowWidgets(QMainWindow& window, StationTreeModel& treeModel);

    // Controls; each has an objectName of its own name.
    BannerPanel* bannerPanel = nullptr;
    StationTreeView* stationTree = nullptr;
    QWidget* controlBar = nullptr;
    QSlider* volumeSlider = nullptr;
    QToolButton* stopButton = nullptr;
    QToolButton* playButton = nullptr;
    QWidget* statusPanel = nullptr;
    StatusLabel* stateLabel = nullptr;
    StatusLabel* positionLabel = nullptr;
    StatusLabel* bitRateLabel = nullptr;
    QStatusBar* statusBar = nullptr;
    TrayIcon* tray = nullptr;

    // Menus and actions.
    QMenu* fileMenu = nullptr; // 文件
    QAction* openUrlAction = nullptr; // 打开指定电台
    QAction* exportStationsAction = nullptr; // 导出电台…
    QAction* importStationsAction = nullptr; // 导入电台…
    QAction* findStationsAction = nullptr; // 查找电台… (File, tree and tray menus)
    QAction* recentStart = nullptr; // separator before the recent stations
    QAction* recentEnd = nullptr; // separator after them
    QAction* exitAction = nullptr;
    QMenu* systemMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QMenu* treeMenu = nullptr;
    QMenu* trayMenu = nullptr;
    QMenu* stationMenu = nullptr; // the station menu

    QAction* programmeGuideAction = nullptr; // 电台节目表
    QAction* addStationAction = nullptr; // 添加电台信息 (tree menu)
    QAction* editStationAction = nullptr; // 修改电台信息
    QAction* addGroupAction = nullptr; // 添加组
    QAction* deleteAction = nullptr; // 删除电台或组
    QAction* expandAllAction = nullptr; // 展开全部
    QAction* collapseAllAction = nullptr; // 收起全部
    QAction* systemAddStationAction = nullptr; // 添加电台信息 (main menu)
    QAction* upgradeAction = nullptr;          // 在线升级程序
    QAction* onlineUpdateAction = nullptr;     // 在线更新电台数据
    QAction* importAction = nullptr;           // 本地文件更新电台数据
    QAction* reportProblemAction = nullptr;    // 我要报告问题
    QAction* recommendStationAction = nullptr; // 我要推荐新的电台
    QAction* proxyAction = nullptr;            // 设置代理服务器
    QAction* helpAction = nullptr;             // 目录和索引
    QAction* homePageAction = nullptr;         // 云雀星收音机网页
    QAction* aboutAction = nullptr;            // 关于
    // Unnamed: the tree menu's and the tray menu's own items.
    QAction* treeReportAction = nullptr;    // 我要报告问题
    QAction* treeRecommendAction = nullptr; // 我要推荐新的电台
    QAction* trayShowAction = nullptr;      // 显示主窗口
    QAction* trayHideAction = nullptr;      // 隐藏主窗口
    QAction* trayAboutAction = nullptr;     // 关于云雀星网络收音机
    QAction* trayExitAction = nullptr;      // 退出

private:
    void createControls(QMainWindow& window, StationTreeModel& treeModel);
    // Names and descriptions that screen readers speak, in the interface language.
    void describeForScreenReaders();
    void createMenus(QMainWindow& window);
    void createTray(QMainWindow& window);
    void nameObjects();
};
