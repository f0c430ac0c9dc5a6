// The main window's controls and menus, as laid out at design time.

#include "player/MainWindow.h"

#include "platform/ObjectNames.h"
#include "platform/TrayIcon.h"
#include "player/Artwork.h"
#include "player/StationTreeView.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Position and size in pixels given to the window in createControls, before the constructor calls
// restoreState.
constexpr int DesignLeft = 251, DesignTop = 84, DesignWidth = 263, DesignHeight = 464;
// Set as the Window colour of the status frame, behind its three labels.
const QColor StatusPanelColour(237, 237, 228);

// A sunken line two pixels high; the banner panel has one at its top and one at its bottom.
QFrame* loweredStrip(QWidget* parent)
{
    auto* strip = new QFrame(parent);
    strip->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    strip->setFixedHeight(2);
    return strip;
}

QToolButton* flatButton(const QString& caption, const QColor& textColour, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setAutoRaise(true);
    // Coloured while enabled; a disabled button greys out as usual.
    QPalette colours = button->palette();
    // Only the Active and Inactive groups are changed. Setting the colour for all groups would
    // also colour the disabled button.
    colours.setColor(QPalette::Active, QPalette::ButtonText, textColour);
    colours.setColor(QPalette::Inactive, QPalette::ButtonText, textColour);
    button->setPalette(colours);
    return button;
}

QLabel* transparentLabel(QWidget* parent, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // Callers give the horizontal part only; vertical centring is added here for all labels.
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

// Must run first of the construction steps: createMenus connects to the tree made here, and
// nameControls needs the pointers. The catalogue already exists, since the constructor's
// initialiser list makes it.
void MainWindow::createControls()
{
    QFont font;
    // Tried in order: the first family that is installed is used, the later ones fill in.
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(12);
    // Set on the window, so the child widgets made below inherit it; GroupNameDialog copies it
    // from its parent.
    setFont(font);
    setWindowTitle(tr(ApplicationTitle));
    setWindowIcon(Artwork::windowIcon());
    move(DesignLeft, DesignTop);
    resize(DesignWidth, DesignHeight);

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_bannerPanel = new QWidget(client);
    // The two strips take 2 pixels each, which leaves 39 of the 43 between them.
    m_bannerPanel->setFixedHeight(43);
    auto* banner = new QVBoxLayout(m_bannerPanel);
    banner->setContentsMargins(0, 0, 0, 0);
    banner->setSpacing(0);
    banner->addWidget(loweredStrip(m_bannerPanel));
    banner->addStretch();
    banner->addWidget(loweredStrip(m_bannerPanel));
    column->addWidget(m_bannerPanel);

    // The model refers to the catalogue and the view to the model, so they are made in that order.
    // The member order in the class destroys the model before the catalogue.
    m_treeModel = std::make_unique<StationTreeModel>(*m_catalogue);
    m_stationTree = new StationTreeView(*m_treeModel, client);
    m_stationTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tree alone has a stretch factor. The banner, control bar and status panel are fixed at
    // 43, 30 and 20 pixels, so any change of the window's height goes to the tree.
    column->addWidget(m_stationTree, 1);

    m_controlBar = new QWidget(client);
    m_controlBar->setFixedHeight(30);
    auto* controls = new QHBoxLayout(m_controlBar);
    controls->setContentsMargins(4, 0, 4, 0);
    m_volumeSlider = new QSlider(Qt::Horizontal, m_controlBar);
    m_volumeSlider->setRange(0, 255);
    // Set before valueChanged is connected further down, so this start value does not call
    // applyVolume while the window is still being built. 168 of 255 is about two thirds.
    m_volumeSlider->setValue(168);
    m_volumeSlider->setTickPosition(QSlider::NoTicks);
    // About a tenth of the range: ten page steps (260) cross the whole slider.
    m_volumeSlider->setPageStep(26);
    m_volumeSlider->setFixedWidth(76);
    controls->addWidget(m_volumeSlider);
    controls->addStretch();
    m_stopButton = flatButton(tr("停止"), Qt::red, m_controlBar);
    // Disabled from the start, as nothing plays yet; setStopEnabled is the PlaybackView call for
    // changing it.
    m_stopButton->setEnabled(false);
    controls->addWidget(m_stopButton);
    m_playButton = flatButton(tr("播放"), Qt::blue, m_controlBar);
    controls->addWidget(m_playButton);
    column->addWidget(m_controlBar);

    auto* statusFrame = new QFrame(client);
    m_statusPanel = statusFrame;
    statusFrame->setFixedHeight(20);
    statusFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A child widget does not paint its own background unless asked, so the panel colour set below
    // would not show without this.
    statusFrame->setAutoFillBackground(true);
    QPalette colours = statusFrame->palette();
    colours.setColor(QPalette::Window, StatusPanelColour);
    statusFrame->setPalette(colours);
    auto* status = new QHBoxLayout(statusFrame);
    status->setContentsMargins(4, 0, 4, 0);
    status->setSpacing(8);
    m_stateLabel = transparentLabel(statusFrame, Qt::AlignLeft);
    m_positionLabel = transparentLabel(statusFrame, Qt::AlignRight);
    m_bitRateLabel = transparentLabel(statusFrame, Qt::AlignRight);
    // Placeholders until the players are created.
    m_stateLabel->setText(QStringLiteral("infoLbl"));
    m_positionLabel->setText(QStringLiteral("00:00"));
    m_bitRateLabel->setText(QStringLiteral("0.0Kbps"));
    // The state text takes all the spare width, which pushes the time and the bit rate to the
    // right edge.
    status->addWidget(m_stateLabel, 1);
    status->addWidget(m_positionLabel);
    status->addWidget(m_bitRateLabel);
    column->addWidget(statusFrame);
    // Comes after the last of the described widgets is made, because it uses their pointers
    // without a check.
    describeForScreenReaders();

    setCentralWidget(client);
    // The first call of statusBar() creates the bar; the window owns it.
    m_statusBar = statusBar();
    m_statusBar->setSizeGripEnabled(true);

    // Connected after the initial values are in place, so building the controls triggers none of
    // these slots.
    connect(m_volumeSlider, &QSlider::valueChanged, this, &MainWindow::applyVolume);
    connect(m_playButton, &QToolButton::clicked, this, &MainWindow::playSelectedStation);
    connect(m_stopButton, &QToolButton::clicked, this, &MainWindow::stop);
    // The signal carries the index that was clicked, but the slot takes no argument, so the index
    // is dropped.
    connect(m_stationTree, &QAbstractItemView::doubleClicked, this, &MainWindow::playSelectedStation);
    // Enter plays a station as a double click does, and opens or closes a group.
    connect(m_stationTree, &StationTreeView::enterPressed, this, [this] {
        const CatalogueNode* node = m_stationTree->selectedNode();
        // Nothing may be selected, for example in an empty tree; Enter then does nothing.
        if (!node)
            return;
        if (node->isStation()) {
            playSelectedStation();
            return;
        }
        const QModelIndex index = m_stationTree->currentIndex();
        // Inverts the present state: an open group closes, a closed one opens.
        m_stationTree->setExpanded(index, !m_stationTree->isExpanded(index));
    });

    // Gives the tree the keyboard at the start, so arrow keys and Enter work without a click.
    m_stationTree->setFocus();
}

void MainWindow::describeForScreenReaders()
{
    // The stop and play buttons are left out because their captions already serve as their spoken
    // names. The three labels need a name of their own, since their text is a changing value.
    const struct {
        QWidget* widget;
        QString name;
        QString description;
    } described[] = {
        {m_bannerPanel, tr("横幅"), tr("云雀星网络收音机的网页和消息")},
        {m_stationTree, tr("电台列表"), tr("按组排列的电台；回车播放选中的电台")},
        {m_volumeSlider, tr("音量"), tr("播放的音量")},
        {m_stateLabel, tr("播放状态"), QString()},
        {m_positionLabel, tr("播放时间"), QString()},
        {m_bitRateLabel, tr("码率"), QString()},
    };
    for (const auto& d : described) {
        d.widget->setAccessibleName(d.name);
        d.widget->setAccessibleDescription(d.description);
    }
}

void MainWindow::createMenus()
{
    // Returns the action, so that entries without a member can be connected or changed in the same
    // statement.
    auto addAction = [](QMenu* menu, const QString& caption) {
        QAction* action = menu->addAction(caption);
        return action;
    };

    // The letter after "&" is the access key. Keep these letters distinct within one menu,
    // counting the shared search action, or a key press only moves between the entries instead of
    // choosing one.
    m_fileMenu = menuBar()->addMenu(tr("文件(&F)"));
    m_openUrlAction = addAction(m_fileMenu, tr("打开指定电台(&O)"));
    connect(m_openUrlAction, &QAction::triggered, this, &MainWindow::showOpenUrlDialog);
    m_exportStationsAction = addAction(m_fileMenu, tr("导出电台(&E)…"));
    m_importStationsAction = addAction(m_fileMenu, tr("导入电台(&I)…"));
    connect(m_exportStationsAction, &QAction::triggered, this, &MainWindow::exportStations);
    connect(m_importStationsAction, &QAction::triggered, this, &MainWindow::importStations);
    // One action in three menus, its shortcut working anywhere in the main window.
    m_findStationsAction = addAction(m_fileMenu, tr("查找电台(&F)…"));
    m_findStationsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Connected once, here. The other two menus add the same action, and a second connection there
    // would run the slot twice for one click.
    connect(m_findStationsAction, &QAction::triggered, this, &MainWindow::showDirectoryWindow);
    // The two separators mark the place of the recent stations. While nothing is between them,
    // QMenu draws neighbouring separators as one.
    m_recentStart = m_fileMenu->addSeparator();
    m_recentEnd = m_fileMenu->addSeparator();
    m_exitAction = addAction(m_fileMenu, tr("退出(&X)"));
    // Asks first; a Yes then calls close(), so the saving in closeEvent is not bypassed.
    connect(m_exitAction, &QAction::triggered, this, &MainWindow::confirmExit);

    m_systemMenu = menuBar()->addMenu(tr("系统(&S)"));
    // A separate action from the one in the tree menu, as caption and access key differ; both call
    // addStation.
    m_systemAddStationAction = addAction(m_systemMenu, tr("添加电台信息(&M)"));
    connect(m_systemAddStationAction, &QAction::triggered, this, &MainWindow::addStation);
    m_systemMenu->addSeparator();
    m_upgradeAction = addAction(m_systemMenu, tr("在线升级程序(&P)"));
    m_onlineUpdateAction = addAction(m_systemMenu, tr("在线更新电台数据(&D)"));
    m_importAction = addAction(m_systemMenu, tr("本地文件更新电台数据(&L)"));
    connect(m_upgradeAction, &QAction::triggered, this, &MainWindow::startProgramUpgrade);
    connect(m_onlineUpdateAction, &QAction::triggered, this, &MainWindow::startOnlineDataUpdate);
    connect(m_importAction, &QAction::triggered, this, &MainWindow::startDataImport);
    m_systemMenu->addSeparator();
    m_reportProblemAction = addAction(m_systemMenu, tr("我要报告问题(&Q)"));
    m_recommendStationAction = addAction(m_systemMenu, tr("我要推荐新的电台(&N)"));
    connect(m_reportProblemAction, &QAction::triggered, this, &MainWindow::showProblemReport);
    connect(m_recommendStationAction, &QAction::triggered, this, &MainWindow::showStationRecommendation);
    m_systemMenu->addSeparator();
    m_proxyAction = addAction(m_systemMenu, tr("设置代理服务器(&S)"));
    connect(m_proxyAction, &QAction::triggered, this, &MainWindow::showProxySettings);

    m_helpMenu = menuBar()->addMenu(tr("帮助(&H)"));
    m_helpAction = addAction(m_helpMenu, tr("目录和索引(&C)"));
    // Works throughout the main window because the action sits in a menu of the menu bar.
    m_helpAction->setShortcut(QKeySequence(Qt::Key_F1));
    m_homePageAction = addAction(m_helpMenu, tr("云雀星收音机网页(&L)"));
    m_helpMenu->addSeparator();
    m_aboutAction = addAction(m_helpMenu, tr("关于(&A)"));
    connect(m_helpAction, &QAction::triggered, this, &MainWindow::openHelp);
    connect(m_homePageAction, &QAction::triggered, this, &MainWindow::openHomePage);
    connect(m_aboutAction, &QAction::triggered, this, &MainWindow::showAbout);

    // Not part of the menu bar: it pops up over the tree. The window is its parent and deletes it.
    m_treeMenu = new QMenu(this);
    m_programmeGuideAction = addAction(m_treeMenu, tr("电台节目表(&B)"));
    m_treeMenu->addSeparator();
    m_addStationAction = addAction(m_treeMenu, tr("添加电台信息(&A)"));
    m_editStationAction = addAction(m_treeMenu, tr("修改电台信息(&M)"));
    m_treeMenu->addAction(m_findStationsAction);
    addAction(m_treeMenu, tr("浏览电台信息(&V)"))->setEnabled(false);
    m_treeMenu->addSeparator();
    m_addGroupAction = addAction(m_treeMenu, tr("添加组(&G)"));
    m_deleteAction = addAction(m_treeMenu, tr("删除电台或组(&D)"));
    m_treeMenu->addSeparator();
    m_expandAllAction = addAction(m_treeMenu, tr("展开全部(&E)"));
    m_collapseAllAction = addAction(m_treeMenu, tr("收起全部(&C)"));
    m_treeMenu->addSeparator();
    // The tree menu's own copies of two System menu entries. They have no member, so they belong
    // to the menu alone and nameControls gives them no object name.
    connect(addAction(m_treeMenu, tr("我要报告问题(&Q)")), &QAction::triggered, this,
            &MainWindow::showProblemReport);
    connect(addAction(m_treeMenu, tr("我要推荐新的电台(&N)")), &QAction::triggered, this,
            &MainWindow::showStationRecommendation);
    connect(m_programmeGuideAction, &QAction::triggered, this, &MainWindow::openProgrammeGuide);
    connect(m_addStationAction, &QAction::triggered, this, &MainWindow::addStation);
    connect(m_editStationAction, &QAction::triggered, this, &MainWindow::editSelectedStation);
    connect(m_addGroupAction, &QAction::triggered, this, &MainWindow::addGroup);
    connect(m_deleteAction, &QAction::triggered, this, &MainWindow::deleteSelectedNode);
    connect(m_expandAllAction, &QAction::triggered, this, &MainWindow::expandAll);
    connect(m_collapseAllAction, &QAction::triggered, this, &MainWindow::collapseAll);
    // For a scroll area such as the tree the position is relative to the viewport, not to the
    // widget. Mapping from the view itself would shift the menu by its frame.
    connect(m_stationTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_treeMenu->popup(m_stationTree->viewport()->mapToGlobal(at)); });

    // Filled here but first handed to the tray icon in createTray, which therefore has to run
    // later.
    m_trayMenu = new QMenu(this);
    connect(addAction(m_trayMenu, tr("显示主窗口(&O)")), &QAction::triggered, this,
            &MainWindow::showMainWindow);
    connect(addAction(m_trayMenu, tr("隐藏主窗口(&H)")), &QAction::triggered, this,
            &MainWindow::hideMainWindow);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(m_findStationsAction);
    m_trayMenu->addSeparator();
    connect(addAction(m_trayMenu, tr("关于云雀星网络收音机(&A)")), &QAction::triggered, this,
            &MainWindow::showAbout);
    m_trayMenu->addSeparator();
    // Takes the same path as the File menu's exit, question included.
    connect(addAction(m_trayMenu, tr("退出(&X)")), &QAction::triggered, this, &MainWindow::confirmExit);

    // The station menu is the tray's left-click menu and the window's own context menu.
    m_stationMenu = new QMenu(this);
    // The first node is fetched at each opening instead of being captured, so the menu follows the
    // catalogue. Its children become the top level; the node itself is not shown.
    connect(m_stationMenu, &QMenu::aboutToShow, this, [this] { fillStationMenu(m_stationMenu, m_catalogue->firstNode()); });
    // The tree has a policy of its own, so a right click there opens the tree menu and does not
    // reach this one.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_stationMenu->popup(mapToGlobal(at)); });
}

// Runs after createMenus, because setMenus takes the station menu and the tray menu made there.
void MainWindow::createTray()
{
    m_tray = new TrayIcon(this, this);
    // Icons and menus are set before show, so the tray icon does not appear without them.
    m_tray->setIcons(Artwork::trayFrames(), Artwork::trayStill());
    m_tray->setMenus(m_stationMenu, m_trayMenu, tr("电台(&R)"));
    connect(m_tray, &TrayIcon::doubleClicked, this, &MainWindow::showMainWindow);
    m_tray->show();
}

// Last of the construction steps before restoreState, since the pointers listed here are set by
// createControls, createMenus and createTray. The names are fixed text and stay the same in every
// interface language, unlike the captions. A new control or action with a member needs its line
// here.
void MainWindow::nameControls()
{
    nameObjects({
        {m_bannerPanel, "bannerPanel"},
        {m_stationTree, "stationTree"},
        {m_controlBar, "controlBar"},
        {m_volumeSlider, "volumeSlider"},
        {m_stopButton, "stopButton"},
        {m_playButton, "playButton"},
        {m_statusPanel, "statusPanel"},
        {m_stateLabel, "stateLabel"},
        {m_positionLabel, "positionLabel"},
        {m_bitRateLabel, "bitRateLabel"},
        {m_statusBar, "statusBar"},
        {m_tray, "tray"},
        {m_fileMenu, "fileMenu"},
        {m_openUrlAction, "openUrlAction"},
        {m_exportStationsAction, "exportStationsAction"},
        {m_importStationsAction, "importStationsAction"},
        {m_findStationsAction, "findStationsAction"},
        {m_recentStart, "recentStart"},
        {m_recentEnd, "recentEnd"},
        {m_exitAction, "exitAction"},
        {m_systemMenu, "systemMenu"},
        {m_helpMenu, "helpMenu"},
        {m_treeMenu, "treeMenu"},
        {m_trayMenu, "trayMenu"},
        {m_stationMenu, "stationMenu"},
        {m_programmeGuideAction, "programmeGuideAction"},
        {m_addStationAction, "addStationAction"},
        {m_editStationAction, "editStationAction"},
        {m_addGroupAction, "addGroupAction"},
        {m_deleteAction, "deleteAction"},
        {m_expandAllAction, "expandAllAction"},
        {m_collapseAllAction, "collapseAllAction"},
        {m_systemAddStationAction, "systemAddStationAction"},
        {m_upgradeAction, "upgradeAction"},
        {m_onlineUpdateAction, "onlineUpdateAction"},
        {m_importAction, "importAction"},
        {m_reportProblemAction, "reportProblemAction"},
        {m_recommendStationAction, "recommendStationAction"},
        {m_proxyAction, "proxyAction"},
        {m_helpAction, "helpAction"},
        {m_homePageAction, "homePageAction"},
        {m_aboutAction, "aboutAction"},
    });
}
