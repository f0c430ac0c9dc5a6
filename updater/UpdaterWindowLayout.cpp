// The window's controls as designed: 369 x 242 client pixels, the server list
// above, the status panel and the buttons below. The panel below is laid out,
// so that a status of several lines makes it and the window taller rather
// than being cut, in either language.

#include "updater/UpdaterWindow.h"

#include "platform/DesignSize.h"
#include "updater/ServerListView.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

constexpr int ClientWidth = 369, Panel2Height = 130;
// The status panel's inner margins and the button row's place, as designed.
constexpr int StatusPanelWidth = 338, StatusPanelMinimumHeight = 53, StatusLineHeight = 15;
constexpr int ButtonGap = 31, ButtonRowRightMargin = 5;
// The cause's type, a size below the window's.
constexpr int CausePixelSize = 11;

// The server list's place in its panel, as designed: its caption above it.
constexpr int ServerListLeft = 17, ServerCaptionTop = 11, ServerListTop = 28;
constexpr int ServerListWidth = 336, ServerListHeight = 99;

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

    m_serverPanel = new QWidget(this);
    m_serverPanel->setObjectName(QStringLiteral("serverPanel"));
    m_serverPanel->setFixedSize(ClientWidth, Panel2Height);
    m_serverListLabel = new QLabel(tr("选择升级服务器(&S)"), m_serverPanel);
    m_serverListLabel->setObjectName(QStringLiteral("serverListLabel"));
    m_serverListLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_serverListLabel->setFixedHeight(ServerListTop - ServerCaptionTop);
    m_serverList = new ServerListView(m_serverPanel);
    m_serverList->setObjectName(QStringLiteral("serverList"));
    m_serverListLabel->setBuddy(m_serverList);
    auto* serverLayout = new QVBoxLayout(m_serverPanel);
    serverLayout->setContentsMargins(ServerListLeft, ServerCaptionTop, ClientWidth - ServerListLeft - ServerListWidth,
                                     Panel2Height - ServerListTop - ServerListHeight);
    serverLayout->setSpacing(0);
    serverLayout->addWidget(m_serverListLabel, 0, Qt::AlignLeft);
    serverLayout->addWidget(m_serverList, 1);
    serverLayout->activate(); // placed now, whether or not the mode shows the panel
    m_serverList->setHeaderLabels({tr("服务器"), tr("服务器网址")});
    m_serverList->header()->resizeSection(0, 90);
    m_serverList->header()->resizeSection(1, 242);

    m_buttonPanel = new QWidget(this);
    m_buttonPanel->setObjectName(QStringLiteral("buttonPanel"));
    m_buttonPanel->setFixedWidth(ClientWidth);
    m_cancelButton = new QPushButton(style()->standardIcon(QStyle::SP_BrowserStop), tr("中止(&A)"), m_buttonPanel);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setFixedHeight(22);
    keepDesignWidth(*m_cancelButton, 69);
    m_cancelButton->setEnabled(false);
    m_startButton = new QPushButton(tr("升级(&U)"), m_buttonPanel);
    m_startButton->setObjectName(QStringLiteral("startButton"));
    m_startButton->setFixedHeight(22);
    keepDesignWidth(*m_startButton, StartButtonWidth);

    // Outer bevel lowered, inner raised: an etched frame.
    m_statusPanel = new QFrame(m_buttonPanel);
    m_statusPanel->setObjectName(QStringLiteral("statusPanel"));
    m_statusPanel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_statusPanel->setFixedWidth(StatusPanelWidth);
    m_statusPanel->setMinimumHeight(StatusPanelMinimumHeight);
    m_statusLabel = new QLabel(m_statusPanel);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    // Wrapped, never cut: a long status (a path, an English sentence) takes more lines.
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setMinimumHeight(StatusLineHeight);
    m_statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_statusLabel->setTextFormat(Qt::PlainText);
    // Right-aligned: its right edge stays in line with the progress bar's.
    m_sizeLabel = new QLabel(m_statusPanel);
    m_sizeLabel->setObjectName(QStringLiteral("sizeLabel"));
    m_sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Why a job failed, in the words of what failed, on lines of its own
    // under the status (whose words are the job's), in smaller type; hidden
    // while there is none. Selectable, so that it can be copied into a report.
    m_causeLabel = new QLabel(m_statusPanel);
    m_causeLabel->setObjectName(QStringLiteral("causeLabel"));
    m_causeLabel->setWordWrap(true);
    m_causeLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_causeLabel->setTextFormat(Qt::PlainText);
    m_causeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont causeFont = font;
    causeFont.setPixelSize(CausePixelSize);
    m_causeLabel->setFont(causeFont);
    m_causeLabel->hide();
    m_progressBar = new QProgressBar(m_statusPanel);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setFixedHeight(17);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);

    // Inside the frame's two pixels: the status at 12,10, the bar at 11,25
    // to 10 pixels from the right, as designed.
    auto* statusLine = new QHBoxLayout;
    statusLine->setContentsMargins(1, 0, 0, 0);
    statusLine->setSpacing(6);
    statusLine->addWidget(m_statusLabel, 1);
    statusLine->addWidget(m_sizeLabel, 0, Qt::AlignTop);
    auto* statusLayout = new QVBoxLayout(m_statusPanel);
    statusLayout->setContentsMargins(9, 8, 8, 9);
    statusLayout->setSpacing(0);
    statusLayout->addLayout(statusLine);
    statusLayout->addWidget(m_causeLabel);
    statusLayout->addWidget(m_progressBar);

    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setContentsMargins(0, 0, ButtonRowRightMargin, 0);
    m_buttonRow->setSpacing(0);
    m_buttonRow->addStretch(1);
    m_buttonRow->addWidget(m_startButton);
    m_buttonGap = new QSpacerItem(ButtonGap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_buttonRow->addSpacerItem(m_buttonGap);
    m_buttonRow->addWidget(m_cancelButton);
    auto* buttonLayout = new QVBoxLayout(m_buttonPanel);
    buttonLayout->setContentsMargins(16, 10, 15, 13);
    buttonLayout->setSpacing(14);
    buttonLayout->addWidget(m_statusPanel);
    buttonLayout->addLayout(m_buttonRow);

    // The window is as large as its panels, and not resizable.
    auto* windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->setSpacing(0);
    windowLayout->setSizeConstraint(QLayout::SetFixedSize);
    windowLayout->addWidget(m_serverPanel);
    windowLayout->addWidget(m_buttonPanel);
    placeControls();

    connect(m_serverList, &ServerListView::rowClicked, this, &UpdaterWindow::onServerListClick);
    connect(m_startButton, &QPushButton::clicked, this, &UpdaterWindow::startJob);
    connect(m_cancelButton, &QPushButton::clicked, this, &UpdaterWindow::cancel);
}

void UpdaterWindow::applyImportLayout()
{
    // The window loses the server panel's height; the start button takes
    // the place of the hidden abort button (its left edge).
    m_serverPanel->hide();
    m_cancelButton->hide();
    m_buttonGap->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_buttonRow->setContentsMargins(0, 0, ButtonRowRightMargin + m_cancelButton->width() - m_startButton->width(), 0);
    m_buttonRow->invalidate();
    placeControls();
}

void UpdaterWindow::placeControls()
{
    // Outer layouts first: each places the panel whose layout runs next. A
    // hidden panel gets no resize event that would run its layout.
    for (QWidget* laidOut : {static_cast<QWidget*>(this), m_buttonPanel, static_cast<QWidget*>(m_statusPanel)})
        laidOut->layout()->activate();
}

void UpdaterWindow::centreOnDesktop()
{
    // Both centres are whole pixels: on a 1920 x 1080 screen, (959, 539) less (184, 120) puts the
    // full-size window at (775, 419). With no primary screen the position is left as it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}
