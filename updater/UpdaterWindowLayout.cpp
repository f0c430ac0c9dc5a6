// The window's controls as designed: 369 x 242 client pixels, the server list
// above, the status panel and the buttons below.

#include "UpdaterWindow.h"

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

QLabel* makeLabel(const QString& text, QWidget* parent, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

} // namespace

void UpdaterWindow::createControls()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(tr(UpdaterTitle));
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(ClientWidth, ClientHeight);

    serverPanel = new QWidget(this);
    serverPanel->setObjectName(QStringLiteral("serverPanel"));
    serverPanel->setGeometry(0, 0, ClientWidth, Panel2Height);
    serverListLabel = makeLabel(tr("选择升级服务器(&S)"), serverPanel, 17, 11);
    serverListLabel->setObjectName(QStringLiteral("serverListLabel"));
    serverList = new ServerListView(serverPanel);
    serverList->setObjectName(QStringLiteral("serverList"));
    serverList->setGeometry(17, 28, 336, 99);
    serverListLabel->setBuddy(serverList);
    serverList->setHeaderLabels({tr("服务器"), tr("服务器网址")});
    serverList->header()->resizeSection(0, 90);
    serverList->header()->resizeSection(1, 242);

    buttonPanel = new QWidget(this);
    buttonPanel->setObjectName(QStringLiteral("buttonPanel"));
    buttonPanel->setGeometry(0, Panel2Height, ClientWidth, ClientHeight - Panel2Height);
    cancelButton = new QPushButton(style()->standardIcon(QStyle::SP_BrowserStop), tr("中止(&A)"), buttonPanel);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(280, 77, 69, 22);
    cancelButton->setEnabled(false);
    startButton = new QPushButton(tr("升级(&U)"), buttonPanel);
    startButton->setObjectName(QStringLiteral("startButton"));
    startButton->setGeometry(184, 77, 65, 22);

    // Outer bevel lowered, inner raised: an etched frame.
    statusPanel = new QFrame(buttonPanel);
    statusPanel->setObjectName(QStringLiteral("statusPanel"));
    statusPanel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    statusPanel->setGeometry(16, 10, 338, 53);
    statusLabel = makeLabel(QString(), statusPanel, 12, 10);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->resize(316, 14);
    // Right-aligned: its right edge stays in line with the progress bar's.
    sizeLabel = new QLabel(statusPanel);
    sizeLabel->setObjectName(QStringLiteral("sizeLabel"));
    sizeLabel->setGeometry(128, 10, 200, 14);
    sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    progressBar = new QProgressBar(statusPanel);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setGeometry(11, 25, 317, 17);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);

    connect(serverList, &ServerListView::rowClicked, this, &UpdaterWindow::onServerListClick);
    connect(startButton, &QPushButton::clicked, this, &UpdaterWindow::startJob);
    connect(cancelButton, &QPushButton::clicked, this, &UpdaterWindow::cancel);
}

void UpdaterWindow::applyImportLayout()
{
    serverPanel->hide();
    setFixedSize(ClientWidth, ClientHeight - Panel2Height);
    buttonPanel->move(0, 0);
    cancelButton->hide();
    startButton->move(280, 77);
}

void UpdaterWindow::centreOnDesktop()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}
