// The main window's controls and menus, as laid out at design time.

#include "player/MainWindowWidgets.h"

#include "platform/ObjectNames.h"
#include "platform/TrayIcon.h"
#include "player/Artwork.h"
#include "player/AccentButton.h"
#include "player/MainWindow.h"
#include "player/MenuTextRoomStyle.h"
#include "player/StationTreeView.h"
#include "player/StatusLabel.h"
#include "player/StatusPanel.h"
#include "player/ThemeColours.h"
#include "player/services/banner/BannerPanel.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Starting place and client size of the window in pixels. Of the 464 in height, the banner,
// control bar and status panel take a fixed 43 + 30 + 20 = 93; the station tree gets what the menu
// bar and status bar leave of the rest.
constexpr int DesignLeft = 251, DesignTop = 84, DesignWidth = 263, DesignHeight = 464;

} // namespace

// The order matters: createTray hands over stationMenu and trayMenu, which createMenus makes, and
// nameObjects reads the pointers that the three steps before it have set.
MainWindowWidgets::MainWindowWidgets(QMainWindow& window, StationTreeModel& treeModel)
{
    createControls(window, treeModel);
    createMenus(window);
    createTray(window);
    nameObjects();
}

void MainWindowWidgets::createControls(QMainWindow& window, StationTreeModel& treeModel)
{
    // The families are tried in order, so a desktop without the first still finds a font with
    // Chinese characters. The size is in pixels to match the fixed heights below, and the child
    // widgets inherit the font from the window.
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(12);
    window.setFont(font);
    window.setWindowTitle(tr(ApplicationTitle));
    window.setWindowIcon(Artwork::windowIcon());
    window.move(DesignLeft, DesignTop);
    window.resize(DesignWidth, DesignHeight);

    // The column stacks banner, tree, control bar and status panel from top to bottom, without
    // margins or gaps, so the order of the addWidget calls is the order on screen.
    auto* client = new QWidget(&window);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    bannerPanel = new BannerPanel(client);
    bannerPanel->setFixedHeight(43);
    column->addWidget(bannerPanel);

    stationTree = new StationTreeView(treeModel, client);
    // Makes the tree emit customContextMenuRequested, which MainWindow::connectMenus answers with
    // treeMenu; under the default policy that signal would not come.
    stationTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The one item of the column with a stretch factor, so the tree takes up the height when the
    // window is resized.
    column->addWidget(stationTree, 1);

    controlBar = new QWidget(client);
    controlBar->setFixedHeight(30);
    auto* controls = new QHBoxLayout(controlBar);
    controls->setContentsMargins(4, 0, 4, 0);
    volumeSlider = new QSlider(Qt::Horizontal, controlBar);
    // Positions run from 0 to 255. The start at 168 is about two thirds of the way, and a page
    // step of 26 is about a tenth of the range. Nothing is connected to the new slider yet, so
    // setting the value here has no further effect.
    volumeSlider->setRange(0, 255);
    volumeSlider->setValue(168);
    volumeSlider->setTickPosition(QSlider::NoTicks);
    volumeSlider->setPageStep(26);
    volumeSlider->setFixedWidth(76);
    controls->addWidget(volumeSlider);
    // Takes the spare width, keeping the slider at the left and the two buttons at the right.
    controls->addStretch();
    stopButton = new AccentButton(tr("停止"), &ThemeColours::stopText, controlBar);
    // Nothing plays while the window is being built, so Stop starts disabled and Play enabled.
    stopButton->setEnabled(false);
    controls->addWidget(stopButton);
    playButton = new AccentButton(tr("播放"), &ThemeColours::playText, controlBar);
    controls->addWidget(playButton);
    column->addWidget(controlBar);

    auto* statusFrame = new StatusPanel(client);
    // The member is a plain QWidget pointer, so users of the header need not know the panel's
    // class.
    statusPanel = statusFrame;
    statusFrame->setFixedHeight(20);
    auto* status = new QHBoxLayout(statusFrame);
    status->setContentsMargins(4, 0, 4, 0);
    status->setSpacing(8);
    stateLabel = new StatusLabel(Qt::AlignLeft, statusFrame);
    positionLabel = new StatusLabel(Qt::AlignRight, statusFrame);
    bitRateLabel = new StatusLabel(Qt::AlignRight, statusFrame);
    // Placeholders until the players are created.
    stateLabel->setStatusText(QStringLiteral("infoLbl"));
    positionLabel->setStatusText(QStringLiteral("00:00"));
    bitRateLabel->setStatusText(QStringLiteral("0.0Kbps"));
    // The state text gets the spare width; the position and bit rate keep their own width at the
    // right end.
    status->addWidget(stateLabel, 1);
    status->addWidget(positionLabel);
    status->addWidget(bitRateLabel);
    column->addWidget(statusFrame);
    // Must follow the creation of the widgets above, since it calls methods on their pointers.
    describeForScreenReaders();

    // The window takes ownership of client, and with it of the widgets laid out inside.
    window.setCentralWidget(client);
    // QMainWindow creates its status bar on this first request. It is a separate bar below the
    // central widget, not the status panel built above.
    statusBar = window.statusBar();
    statusBar->setSizeGripEnabled(true);

    // The window is not shown yet; the tree receives the keyboard once the window becomes active,
    // so arrow keys and Enter work on stations from the start.
    stationTree->setFocus();
}

void MainWindowWidgets::describeForScreenReaders()
{
    // The Play and Stop buttons have no row because Qt speaks a button's caption as its name. The
    // widgets listed have no caption, or show a changing value that does not say what it is, as
    // "00:00" does.
    const struct {
        QWidget* widget;
        QString name;
        QString description;
    } described[] = {
        {bannerPanel, tr("横幅"), tr("云雀星网络收音机的网页和消息")},
        {stationTree, tr("电台列表"), tr("按组排列的电台；回车播放选中的电台")},
        {volumeSlider, tr("音量"), tr("播放的音量")},
        {stateLabel, tr("播放状态"), QString()},
        {positionLabel, tr("播放时间"), QString()},
        {bitRateLabel, tr("码率"), QString()},
    };
    for (const auto& d : described) {
        d.widget->setAccessibleName(d.name);
        d.widget->setAccessibleDescription(d.description);
    }
}

void MainWindowWidgets::createMenus(QMainWindow& window)
{
    // The menu owns the action it creates; the members filled below are plain pointers for wiring
    // and naming.
    auto addAction = [](QMenu* menu, const QString& caption) {
        QAction* action = menu->addAction(caption);
        return action;
    };

    fileMenu = window.menuBar()->addMenu(tr("文件(&F)"));
    openUrlAction = addAction(fileMenu, tr("打开指定电台(&O)"));
    exportStationsAction = addAction(fileMenu, tr("导出电台(&E)…"));
    importStationsAction = addAction(fileMenu, tr("导入电台(&I)…"));
    // One action in three menus, its shortcut working anywhere in the main window.
    findStationsAction = addAction(fileMenu, tr("查找电台(&F)…"));
    // The File, tree and tray menus share this one action. Separate actions with the same Ctrl+F
    // in one window would make the shortcut ambiguous, and Qt would then trigger none of them.
    findStationsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // The two separators mark where the recent stations go: items inserted before recentEnd land
    // between them. While there are none, QMenu collapses the neighbouring separators into one
    // line.
    recentStart = fileMenu->addSeparator();
    recentEnd = fileMenu->addSeparator();
    exitAction = addAction(fileMenu, tr("退出(&X)"));

    systemMenu = window.menuBar()->addMenu(tr("系统(&S)"));
    // An action of its own although the tree menu has one with the same purpose: the access keys
    // differ, M here and A there. Both are wired to addStation.
    systemAddStationAction = addAction(systemMenu, tr("添加电台信息(&M)"));
    systemMenu->addSeparator();
    upgradeAction = addAction(systemMenu, tr("在线升级程序(&P)"));
    onlineUpdateAction = addAction(systemMenu, tr("在线更新电台数据(&D)"));
    importAction = addAction(systemMenu, tr("本地文件更新电台数据(&L)"));
    systemMenu->addSeparator();
    reportProblemAction = addAction(systemMenu, tr("我要报告问题(&Q)"));
    recommendStationAction = addAction(systemMenu, tr("我要推荐新的电台(&N)"));
    systemMenu->addSeparator();
    proxyAction = addAction(systemMenu, tr("设置代理服务器(&S)"));

    helpMenu = window.menuBar()->addMenu(tr("帮助(&H)"));
    helpAction = addAction(helpMenu, tr("目录和索引(&C)"));
    helpAction->setShortcut(QKeySequence(Qt::Key_F1));
    homePageAction = addAction(helpMenu, tr("云雀星收音机网页(&L)"));
    helpMenu->addSeparator();
    aboutAction = addAction(helpMenu, tr("关于(&A)"));

    // This menu and the tray and station menus below hang on no menu bar, so the window is their
    // parent and deletes them.
    treeMenu = new QMenu(&window);
    programmeGuideAction = addAction(treeMenu, tr("电台节目表(&B)"));
    treeMenu->addSeparator();
    addStationAction = addAction(treeMenu, tr("添加电台信息(&A)"));
    editStationAction = addAction(treeMenu, tr("修改电台信息(&M)"));
    // The same QAction as in the File menu, so its text, shortcut and enabled state stay alike in
    // both.
    treeMenu->addAction(findStationsAction);
    addAction(treeMenu, tr("浏览电台信息(&V)"))->setEnabled(false);
    treeMenu->addSeparator();
    addGroupAction = addAction(treeMenu, tr("添加组(&G)"));
    deleteAction = addAction(treeMenu, tr("删除电台或组(&D)"));
    treeMenu->addSeparator();
    expandAllAction = addAction(treeMenu, tr("展开全部(&E)"));
    collapseAllAction = addAction(treeMenu, tr("收起全部(&C)"));
    treeMenu->addSeparator();
    // Separate actions from those of the System menu, though connectMenus leads both pairs to the
    // same two methods.
    treeReportAction = addAction(treeMenu, tr("我要报告问题(&Q)"));
    treeRecommendAction = addAction(treeMenu, tr("我要推荐新的电台(&N)"));

    trayMenu = new QMenu(&window);
    trayShowAction = addAction(trayMenu, tr("显示主窗口(&O)"));
    trayHideAction = addAction(trayMenu, tr("隐藏主窗口(&H)"));
    trayMenu->addSeparator();
    trayMenu->addAction(findStationsAction);
    trayMenu->addSeparator();
    trayAboutAction = addAction(trayMenu, tr("关于云雀星网络收音机(&A)"));
    trayMenu->addSeparator();
    trayExitAction = addAction(trayMenu, tr("退出(&X)"));

    // The station menu is the tray's left-click menu and the window's own context menu.
    stationMenu = new QMenu(&window);

    // One style object serves the six menus. setStyle takes no ownership, so the window is its
    // parent and keeps it alive. A widget's style does not pass to its children, which is why it
    // is set menu by menu; a submenu gets it through MenuTextRoomStyle::shareWithSubmenu.
    auto* menuStyle = new MenuTextRoomStyle(&window);
    for (QMenu* menu : {fileMenu, systemMenu, helpMenu, treeMenu, trayMenu, stationMenu})
        menu->setStyle(menuStyle);
}

void MainWindowWidgets::createTray(QMainWindow& window)
{
    tray = new TrayIcon(&window, &window);
    // Icons and menus are set before show(), so the icon does not appear without them.
    tray->setIcons(Artwork::trayFrames(), Artwork::trayStill());
    // stationMenu is still empty here. It is filled whenever it is about to show, by the handler
    // in MainWindow::connectMenus.
    tray->setMenus(stationMenu, trayMenu, tr("电台(&R)"));
    tray->show();
}

// Gives the objects the names of their members, so that they can be found by name. The body needs
// the leading "::" to reach the free function; without it the call would find this method, which
// takes no arguments. A new named control or action needs a row here, and its pointer must be set
// by then.
void MainWindowWidgets::nameObjects()
{
    ::nameObjects({
        {bannerPanel, "bannerPanel"},
        {stationTree, "stationTree"},
        {controlBar, "controlBar"},
        {volumeSlider, "volumeSlider"},
        {stopButton, "stopButton"},
        {playButton, "playButton"},
        {statusPanel, "statusPanel"},
        {stateLabel, "stateLabel"},
        {positionLabel, "positionLabel"},
        {bitRateLabel, "bitRateLabel"},
        {statusBar, "statusBar"},
        {tray, "tray"},
        {fileMenu, "fileMenu"},
        {openUrlAction, "openUrlAction"},
        {exportStationsAction, "exportStationsAction"},
        {importStationsAction, "importStationsAction"},
        {findStationsAction, "findStationsAction"},
        {recentStart, "recentStart"},
        {recentEnd, "recentEnd"},
        {exitAction, "exitAction"},
        {systemMenu, "systemMenu"},
        {helpMenu, "helpMenu"},
        {treeMenu, "treeMenu"},
        {trayMenu, "trayMenu"},
        {stationMenu, "stationMenu"},
        {programmeGuideAction, "programmeGuideAction"},
        {addStationAction, "addStationAction"},
        {editStationAction, "editStationAction"},
        {addGroupAction, "addGroupAction"},
        {deleteAction, "deleteAction"},
        {expandAllAction, "expandAllAction"},
        {collapseAllAction, "collapseAllAction"},
        {systemAddStationAction, "systemAddStationAction"},
        {upgradeAction, "upgradeAction"},
        {onlineUpdateAction, "onlineUpdateAction"},
        {importAction, "importAction"},
        {reportProblemAction, "reportProblemAction"},
        {recommendStationAction, "recommendStationAction"},
        {proxyAction, "proxyAction"},
        {helpAction, "helpAction"},
        {homePageAction, "homePageAction"},
        {aboutAction, "aboutAction"},
    });
}
