// The main window's controls and menus, as laid out at design time.

#include "mainFormU.h"

#include "Artwork.h"
#include "StationTreeView.h"
#include "TrayIcon.h"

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

constexpr int DesignLeft = 251, DesignTop = 84, DesignWidth = 263, DesignHeight = 464;
const QColor StatusPanelColour(237, 237, 228);

QFrame* LoweredStrip(QWidget* parent)
{
    auto* strip = new QFrame(parent);
    strip->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    strip->setFixedHeight(2);
    return strip;
}

QToolButton* FlatButton(const QString& caption, const QColor& textColour, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setAutoRaise(true);
    // Coloured while enabled; a disabled button greys out as usual.
    QPalette colours = button->palette();
    // A palette keeps separate colours for the active and the inactive window; with only one set,
    // the caption would change colour whenever the window lost the focus.
    colours.setColor(QPalette::Active, QPalette::ButtonText, textColour);
    colours.setColor(QPalette::Inactive, QPalette::ButtonText, textColour);
    button->setPalette(colours);
    return button;
}

// The caller chooses the horizontal alignment only; vertical centring is added for each label.
QLabel* TransparentLabel(QWidget* parent, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

// Needs the catalogue to exist, and has to run before CreateMenus, which connects to the tree made
// here. CreateTray comes last, as it takes two of the menus.
void TMainForm::CreateControls()
{
    QFont font;
    // Qt tries the families in this order and uses the first one installed. The size is in pixels
    // so that the text keeps its proportion to the fixed heights below, whatever the screen's
    // resolution setting.
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(12);
    setFont(font);
    setWindowTitle(QString::fromUtf8(ApplicationTitle));
    setWindowIcon(Artwork::WindowIcon());
    move(DesignLeft, DesignTop);
    resize(DesignWidth, DesignHeight);

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ggPanel = new QWidget(client);
    ggPanel->setObjectName(QStringLiteral("ggPanel"));
    ggPanel->setFixedHeight(43);
    auto* banner = new QVBoxLayout(ggPanel);
    banner->setContentsMargins(0, 0, 0, 0);
    banner->setSpacing(0);
    banner->addWidget(LoweredStrip(ggPanel));
    banner->addStretch();
    banner->addWidget(LoweredStrip(ggPanel));
    column->addWidget(ggPanel);

    // The model refers to the catalogue and the view to the model, so they are made in this order.
    // The form owns the model; the view does not take it over.
    FTreeModel = std::make_unique<StationTreeModel>(*FCatalogue);
    dtTree = new StationTreeView(*FTreeModel, client);
    dtTree->setObjectName(QStringLiteral("dtTree"));
    // Makes a right click on the tree emit a signal, which CreateMenus answers with the tree's own
    // menu. The click then does not travel on to the window, whose context menu is a different
    // one.
    dtTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Only the tree has a stretch factor. The strips around it are fixed at 43, 30 and 20 pixels,
    // 93 together, so a change in the window's height goes to the tree.
    column->addWidget(dtTree, 1);

    Panel1 = new QWidget(client);
    Panel1->setFixedHeight(30);
    auto* controls = new QHBoxLayout(Panel1);
    controls->setContentsMargins(4, 0, 4, 0);
    mainTrackBar = new QSlider(Qt::Horizontal, Panel1);
    mainTrackBar->setRange(0, 255);
    // About two thirds of the range (168 of 255). It is set before valueChanged is connected at
    // the end of this method, so mainTrackBarChange does not run while the window is still being
    // built.
    mainTrackBar->setValue(168);
    mainTrackBar->setTickPosition(QSlider::NoTicks);
    // A page step of 26 is about a tenth of the range, so ten of them cross the whole slider.
    mainTrackBar->setPageStep(26);
    mainTrackBar->setFixedWidth(76);
    controls->addWidget(mainTrackBar);
    controls->addStretch();
    stopBtn = FlatButton(QStringLiteral("停止"), Qt::red, Panel1);
    // Nothing plays yet when the window is built, so there is nothing to stop.
    stopBtn->setEnabled(false);
    controls->addWidget(stopBtn);
    playBtn = FlatButton(QStringLiteral("播放"), Qt::blue, Panel1);
    controls->addWidget(playBtn);
    column->addWidget(Panel1);

    auto* statusFrame = new QFrame(client);
    Panel3 = statusFrame;
    statusFrame->setFixedHeight(20);
    statusFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A child widget normally lets its parent's background show through; without this the panel
    // colour set below would not be painted.
    statusFrame->setAutoFillBackground(true);
    QPalette colours = statusFrame->palette();
    colours.setColor(QPalette::Window, StatusPanelColour);
    statusFrame->setPalette(colours);
    auto* status = new QHBoxLayout(statusFrame);
    status->setContentsMargins(4, 0, 4, 0);
    status->setSpacing(8);
    infoLbl = TransparentLabel(statusFrame, Qt::AlignLeft);
    CurPosLbl = TransparentLabel(statusFrame, Qt::AlignRight);
    SpeedLbl = TransparentLabel(statusFrame, Qt::AlignRight);
    // Placeholders until the players are created.
    infoLbl->setText(QStringLiteral("infoLbl"));
    CurPosLbl->setText(QStringLiteral("00:00"));
    SpeedLbl->setText(QStringLiteral("0.0Kbps"));
    // The text label takes the spare width, which keeps the position and the speed at the right
    // edge.
    status->addWidget(infoLbl, 1);
    status->addWidget(CurPosLbl);
    status->addWidget(SpeedLbl);
    column->addWidget(statusFrame);

    setCentralWidget(client);
    // QMainWindow creates its status bar at the first call. This bar lies below the central widget
    // and is separate from the sunken status panel built above.
    StatusBar = statusBar();
    StatusBar->setSizeGripEnabled(true);

    connect(mainTrackBar, &QSlider::valueChanged, this, &TMainForm::mainTrackBarChange);
    connect(playBtn, &QToolButton::clicked, this, &TMainForm::playBtnClick);
    connect(stopBtn, &QToolButton::clicked, this, &TMainForm::stopBtnClick);
    // A double click on a row does the same as the play button. The index the signal carries is
    // not passed on, so the slot has to find the station by itself.
    connect(dtTree, &QAbstractItemView::doubleClicked, this, &TMainForm::playBtnClick);

    dtTree->setFocus();
}

void TMainForm::CreateMenus()
{
    // Returns the new action so that the caller can keep it, connect it, disable it or give it a
    // shortcut.
    auto addAction = [](QMenu* menu, const QString& caption) {
        QAction* action = menu->addAction(caption);
        return action;
    };

    N1 = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    N9 = addAction(N1, QStringLiteral("打开指定电台(&O)"));
    connect(N9, &QAction::triggered, this, &TMainForm::N9Click);
    N11 = N1->addSeparator();
    // QMenu collapses neighbouring separators by default, so these two show as one line for as
    // long as nothing is inserted between them.
    N14 = N1->addSeparator();
    nExit = addAction(N1, QStringLiteral("退出(&X)"));
    connect(nExit, &QAction::triggered, this, &TMainForm::nExitClick);

    SystemMenu = menuBar()->addMenu(QStringLiteral("系统(&S)"));
    SystemAddStation = addAction(SystemMenu, QStringLiteral("添加电台信息(&M)"));
    // The same slot serves the tree's context menu, so both ways of adding a station behave alike.
    connect(SystemAddStation, &QAction::triggered, this, &TMainForm::E2Click);
    SystemMenu->addSeparator();
    addAction(SystemMenu, QStringLiteral("在线升级程序(&P)"));
    addAction(SystemMenu, QStringLiteral("在线更新电台数据(&D)"));
    addAction(SystemMenu, QStringLiteral("本地文件更新电台数据(&L)"));
    SystemMenu->addSeparator();
    addAction(SystemMenu, QStringLiteral("我要报告问题(&Q)"));
    addAction(SystemMenu, QStringLiteral("我要推荐新的电台(&N)"));
    SystemMenu->addSeparator();
    addAction(SystemMenu, QStringLiteral("设置代理服务器(&S)"));

    HelpMenu = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    addAction(HelpMenu, QStringLiteral("目录和索引(&C)"))->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(HelpMenu, QStringLiteral("云雀星收音机网页(&L)"));
    HelpMenu->addSeparator();
    addAction(HelpMenu, QStringLiteral("关于(&A)"));

    dtTreeMenu = new QMenu(this);
    N13 = addAction(dtTreeMenu, QStringLiteral("电台节目表(&B)"));
    dtTreeMenu->addSeparator();
    E2 = addAction(dtTreeMenu, QStringLiteral("添加电台信息(&A)"));
    N6 = addAction(dtTreeMenu, QStringLiteral("修改电台信息(&M)"));
    addAction(dtTreeMenu, QStringLiteral("浏览电台信息(&B)"))->setEnabled(false);
    dtTreeMenu->addSeparator();
    E1 = addAction(dtTreeMenu, QStringLiteral("添加组(&G)"));
    N8 = addAction(dtTreeMenu, QStringLiteral("删除电台或组(&D)"));
    dtTreeMenu->addSeparator();
    MenuItem7 = addAction(dtTreeMenu, QStringLiteral("展开全部(E&)"));
    MenuItem8 = addAction(dtTreeMenu, QStringLiteral("收起全部(&C)"));
    dtTreeMenu->addSeparator();
    addAction(dtTreeMenu, QStringLiteral("我要报告问题&Q)"));
    addAction(dtTreeMenu, QStringLiteral("我要推荐新的电台(&N)"));
    connect(N13, &QAction::triggered, this, &TMainForm::N13Click);
    connect(E2, &QAction::triggered, this, &TMainForm::E2Click);
    connect(N6, &QAction::triggered, this, &TMainForm::N6Click);
    connect(E1, &QAction::triggered, this, &TMainForm::E1Click);
    connect(N8, &QAction::triggered, this, &TMainForm::N8Click);
    connect(MenuItem7, &QAction::triggered, this, &TMainForm::MenuItem7Click);
    connect(MenuItem8, &QAction::triggered, this, &TMainForm::MenuItem8Click);
    // A scroll area reports the position relative to its viewport, not to its outer frame, so the
    // viewport has to do the mapping. popup returns at once instead of waiting for a choice.
    connect(dtTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { dtTreeMenu->popup(dtTree->viewport()->mapToGlobal(at)); });

    TrayPopupMenu = new QMenu(this);
    connect(addAction(TrayPopupMenu, QStringLiteral("显示主窗口(&O)")), &QAction::triggered, this,
            &TMainForm::ShowMainWindow);
    connect(addAction(TrayPopupMenu, QStringLiteral("隐藏主窗口(&H)")), &QAction::triggered, this,
            &TMainForm::HideMainWindow);
    TrayPopupMenu->addSeparator();
    addAction(TrayPopupMenu, QStringLiteral("关于云雀星网络收音机(&A)"));
    TrayPopupMenu->addSeparator();
    // Shares its slot with the File menu's exit entry, so leaving from the tray takes the same
    // path as leaving from the window.
    connect(addAction(TrayPopupMenu, QStringLiteral("退出(&X)")), &QAction::triggered, this, &TMainForm::nExitClick);

    // The station menu is the tray's left-click menu and the window's own context menu.
    TrayTreeMenu = new QMenu(this);
    TrayTreeMenu->setObjectName(QStringLiteral("stationMenu"));
    // Filled just before it shows, whichever of the two ways opened it. Starting at the first node
    // makes that node's children the top entries; without a first node the menu stays empty.
    connect(TrayTreeMenu, &QMenu::aboutToShow, this, [this] { FillStationMenu(TrayTreeMenu, FCatalogue->firstNode()); });
    // Applies where no child widget handles the right click itself; the tree does, and shows its
    // editing menu instead.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { TrayTreeMenu->popup(mapToGlobal(at)); });
}

// Requires CreateMenus to have run, because both menus are handed to the icon here.
void TMainForm::CreateTray()
{
    Tray = new TrayIcon(this, this);
    Tray->SetIcons(Artwork::TrayFrames(), Artwork::TrayStill());
    Tray->SetMenus(TrayTreeMenu, TrayPopupMenu);
    connect(Tray, &TrayIcon::DoubleClicked, this, &TMainForm::ShowMainWindow);
    // Shown last, so that the icon appears with its pictures, menus and double click already in
    // place.
    Tray->Show();
}
