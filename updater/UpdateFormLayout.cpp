// The window's controls as designed: 369 x 242 client pixels, the server list
// above, the status panel and the buttons below.

#include "UpdateFormU.h"

#include "ServerListView.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

constexpr int ClientWidth = 369, ClientHeight = 242, Panel2Height = 130;

// The label takes the size of its text now; a later setText leaves that size as it is, since no
// layout manages it.
QLabel* MakeLabel(const QString& text, QWidget* parent, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

} // namespace

void TupdateForm::CreateControls()
{
    // CustomizeWindowHint drops the default title bar buttons, so just the title and the close
    // button named here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QString::fromUtf8(UpdaterTitle));
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(12);
    // Set before the children exist: MakeLabel measures its text in the font inherited from here.
    setFont(font);
    setFixedSize(ClientWidth, ClientHeight);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, 0, ClientWidth, Panel2Height);
    Label1 = MakeLabel(QStringLiteral("选择升级服务器"), Panel2, 17, 11);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListView = new ServerListView(Panel2);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setGeometry(17, 28, 336, 99);
    ListView->setHeaderLabels({QStringLiteral("服务器"), QStringLiteral("服务器网址")});
    ListView->header()->resizeSection(0, 90);
    // 90 + 242 is 332, which leaves 4 of the list's 336 pixels for its frame.
    ListView->header()->resizeSection(1, 242);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, Panel2Height, ClientWidth, ClientHeight - Panel2Height);
    cancelBtn = new QPushButton(style()->standardIcon(QStyle::SP_BrowserStop), QStringLiteral("中止"), Panel1);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    cancelBtn->setGeometry(280, 77, 69, 22);
    // An enabled start button beside a disabled abort button is the idle state; cancelBtnClick and
    // Terminate read the start button to learn whether there is a job to abort.
    cancelBtn->setEnabled(false);
    startBtn = new QPushButton(QStringLiteral("升级"), Panel1);
    startBtn->setObjectName(QStringLiteral("startBtn"));
    startBtn->setGeometry(184, 77, 65, 22);

    // Outer bevel lowered, inner raised: an etched frame.
    Panel3 = new QFrame(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel3->setGeometry(16, 10, 338, 53);
    nameLbl = MakeLabel(QString(), Panel3, 12, 10);
    nameLbl->setObjectName(QStringLiteral("nameLbl"));
    // Created empty, so it needs a fixed size to have room for the status texts set later.
    nameLbl->resize(316, 14);
    // Right-aligned: its right edge stays in line with the progress bar's.
    posLbl = new QLabel(Panel3);
    posLbl->setObjectName(QStringLiteral("posLbl"));
    // 128 + 200 and the bar's 11 + 317 both end at 328.
    posLbl->setGeometry(128, 10, 200, 14);
    posLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ProgressBar1 = new QProgressBar(Panel3);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(11, 25, 317, 17);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    connect(ListView, &ServerListView::Clicked, this, &TupdateForm::ListViewClick);
    connect(startBtn, &QPushButton::clicked, this, &TupdateForm::startBtnPressed);
    connect(cancelBtn, &QPushButton::clicked, this, &TupdateForm::cancelBtnClick);
}

// Leaves a window 242 - 130 = 112 pixels high, with the start button in the hidden abort button's
// place. Without that button, the user aborts an import by closing the window.
void TupdateForm::ApplyImportLayout()
{
    Panel2->hide();
    setFixedSize(ClientWidth, ClientHeight - Panel2Height);
    Panel1->move(0, 0);
    cancelBtn->hide();
    startBtn->move(280, 77);
}

void TupdateForm::CentreOnDesktop()
{
    // Half the client size is taken off the screen's centre: on a 1920 x 1080 screen at the
    // origin, the full window goes to 959 - 184 = 775 and 539 - 120 = 419.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}
