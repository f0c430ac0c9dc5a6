// The window's controls as designed: 369 x 242 client pixels, the server list
// above, the status panel and the buttons below.

#include "updater/UpdaterWindow.h"

#include "updater/ServerListView.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// The server panel takes the upper 130 pixels and leaves 242 - 130 = 112 for the button panel.
constexpr int ClientWidth = 369, ClientHeight = 242, Panel2Height = 130;

QLabel* makeLabel(const QString& text, QWidget* parent, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    // Fits the label to the text it has now; one that starts empty needs a size set by the caller,
    // as the status label gets.
    label->adjustSize();
    return label;
}

} // namespace

void UpdaterWindow::createControls()
{
    // CustomizeWindowHint drops the default decorations, so the title bar offers the close button
    // named here but nothing to minimise or maximise the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(tr(UpdaterTitle));
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
    // In pixels, like the fixed geometry below, so that a screen's DPI setting does not make the
    // text outgrow its controls.
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(ClientWidth, ClientHeight);

    m_serverPanel = new QWidget(this);
    m_serverPanel->setObjectName(QStringLiteral("serverPanel"));
    m_serverPanel->setGeometry(0, 0, ClientWidth, Panel2Height);
    m_serverListLabel = makeLabel(tr("选择升级服务器(&S)"), m_serverPanel, 17, 11);
    m_serverListLabel->setObjectName(QStringLiteral("serverListLabel"));
    m_serverList = new ServerListView(m_serverPanel);
    m_serverList->setObjectName(QStringLiteral("serverList"));
    m_serverList->setGeometry(17, 28, 336, 99);
    // Lets Alt+S, from the label's text, move the focus to the list.
    m_serverListLabel->setBuddy(m_serverList);
    m_serverList->setHeaderLabels({tr("服务器"), tr("服务器网址")});
    m_serverList->header()->resizeSection(0, 90);
    m_serverList->header()->resizeSection(1, 242);

    m_buttonPanel = new QWidget(this);
    m_buttonPanel->setObjectName(QStringLiteral("buttonPanel"));
    m_buttonPanel->setGeometry(0, Panel2Height, ClientWidth, ClientHeight - Panel2Height);
    m_cancelButton = new QPushButton(style()->standardIcon(QStyle::SP_BrowserStop), tr("中止(&A)"), m_buttonPanel);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setGeometry(280, 77, 69, 22);
    // The idle state is this button disabled and the start button enabled; cancel goes by the
    // latter.
    m_cancelButton->setEnabled(false);
    m_startButton = new QPushButton(tr("升级(&U)"), m_buttonPanel);
    m_startButton->setObjectName(QStringLiteral("startButton"));
    m_startButton->setGeometry(184, 77, 65, 22);

    // Outer bevel lowered, inner raised: an etched frame.
    m_statusPanel = new QFrame(m_buttonPanel);
    m_statusPanel->setObjectName(QStringLiteral("statusPanel"));
    m_statusPanel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_statusPanel->setGeometry(16, 10, 338, 53);
    m_statusLabel = makeLabel(QString(), m_statusPanel, 12, 10);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->resize(316, 14);
    // Right-aligned: its right edge stays in line with the progress bar's.
    m_sizeLabel = new QLabel(m_statusPanel);
    m_sizeLabel->setObjectName(QStringLiteral("sizeLabel"));
    // The right edge is 128 + 200 = 328, as is the bar's 11 + 317.
    m_sizeLabel->setGeometry(128, 10, 200, 14);
    m_sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_progressBar = new QProgressBar(m_statusPanel);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setGeometry(11, 25, 317, 17);
    // Stands until a transfer or showProgress sets a maximum of its own.
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);

    connect(m_serverList, &ServerListView::rowClicked, this, &UpdaterWindow::onServerListClick);
    connect(m_startButton, &QPushButton::clicked, this, &UpdaterWindow::startJob);
    connect(m_cancelButton, &QPushButton::clicked, this, &UpdaterWindow::cancel);
}

void UpdaterWindow::applyImportLayout()
{
    m_serverPanel->hide();
    setFixedSize(ClientWidth, ClientHeight - Panel2Height);
    m_buttonPanel->move(0, 0);
    m_cancelButton->hide();
    // Takes the place of the abort button, which is hidden in this mode; closing the window still
    // goes through cancel.
    m_startButton->move(280, 77);
}

void UpdaterWindow::centreOnDesktop()
{
    // Both centres are whole pixels: on a 1920 x 1080 screen, (959, 539) less (184, 120) puts the
    // full-size window at (775, 419). With no primary screen the position is left as it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}
