#include "player/services/about/AboutDialog.h"

#include "platform/DesignSize.h"
#include "platform/ObjectNames.h"
#include "platform/Shell.h"
#include "player/services/about/ChineseFontFallback.h"
#include "player/services/about/LabelLikeEdit.h"
#include "player/services/BuildSettings.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

const QColor TitleGreen(0, 128, 0);

// A centred text spans the box's content, so it stays in the middle of the
// box whatever its length.
QLabel* centredLabel(const QString& text, QWidget* parent)
{
    auto* shown = new QLabel(text, parent);
    shown->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return shown;
}

// The design widths fit the design font, whose Latin letters are half as wide
// as its Chinese ones; a fallback font's wider letters get the room their
// text needs, so that no address is cut off.
LabelLikeEdit* edit(const QString& text, QWidget* parent, const QSize& designed)
{
    auto* field = new LabelLikeEdit(text, parent);
    const int needed = field->fontMetrics().horizontalAdvance(text) + LabelLikeEdit::TextPadding;
    field->setFixedSize(std::max(designed.width(), needed), std::max(designed.height(), field->fontMetrics().height()));
    return field;
}

// A line of the maker's details: a caption, then its edit right after it.
void addDetailLine(QVBoxLayout* lines, QLabel* caption, LabelLikeEdit* field)
{
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(caption);
    line->addWidget(field);
    line->addStretch();
    lines->addLayout(line);
}

} // namespace

MakerDetails MakerDetails::ofThisBuild()
{
    return {QString::fromUtf8(BuildSettings::MakerName), QString::fromUtf8(BuildSettings::MakerEmail),
            QString::fromUtf8(BuildSettings::MakerMessenger), QString::fromUtf8(BuildSettings::HomeUrl)};
}

QColor AboutDialog::linkHoverColour()
{
    return QColor(255, 0, 0);
}

QColor AboutDialog::linkColour()
{
    return QColor(0, 0, 128);
}

AboutDialog::AboutDialog(const MakerDetails& maker, Shell& shell, QWidget* parent) : QDialog(parent), m_shell(shell)
{
    ChineseFontFallback::ofInstalledFonts().install();
    setWindowTitle(tr("关于"));
    QFont font(ChineseFontFallback::designFamily(ChineseFontFallback::Style::Song));
    font.setPixelSize(12);
    setFont(font);

    m_backgroundPanel = new QFrame(this);
    m_backgroundPanel->setFrameShape(QFrame::NoFrame);
    // The box opens with the focus on the panel, outside the tab chain, so
    // that no text is selected at first.
    m_backgroundPanel->setFocusPolicy(Qt::ClickFocus);
    m_backgroundPanel->setMouseTracking(true);
    m_backgroundPanel->installEventFilter(this);

    m_titleLabel = new QLabel(tr("云雀星网络收音机"), m_backgroundPanel);
    QFont titleFont(ChineseFontFallback::designFamily(ChineseFontFallback::Style::Kai));
    titleFont.setPixelSize(21);
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    QPalette titleColours = m_titleLabel->palette();
    titleColours.setColor(QPalette::WindowText, TitleGreen);
    m_titleLabel->setPalette(titleColours);

    m_editionLabel = centredLabel(tr("实用版 V1.0"), m_backgroundPanel);
    m_buildLabel = centredLabel(QStringLiteral("Build 020307"), m_backgroundPanel);
    m_makerLabel = centredLabel(tr("作者：") + maker.name, m_backgroundPanel);

    m_messengerEdit = edit(tr("OICQ：") + maker.messenger, m_backgroundPanel, QSize(94, 17));
    m_messengerEdit->setSelectOnFocus(false);
    m_emailLabel = new QLabel(tr("Email："), m_backgroundPanel);
    m_emailEdit = edit(maker.email, m_backgroundPanel, QSize(109, 15));
    m_homePageLabel = new QLabel(tr("网址："), m_backgroundPanel);
    m_homePageEdit = edit(maker.homeUrl, m_backgroundPanel, QSize(117, 15));
    m_homePageEdit->setCursor(Qt::PointingHandCursor);
    m_homePageEdit->setMouseTracking(true);
    connect(m_homePageEdit, &LabelLikeEdit::mouseMoved, this,
            [this] { m_homePageEdit->setTextColour(linkHoverColour()); });
    connect(m_homePageEdit, &LabelLikeEdit::clicked, this, &AboutDialog::openHomePage);

    m_divider = new QFrame(m_backgroundPanel);
    m_divider->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    m_divider->setFixedHeight(2);

    m_okButton = new QPushButton(tr("确定"), m_backgroundPanel);
    m_okButton->setFixedHeight(22);
    keepDesignWidth(*m_okButton, 49);
    // A button that never takes the focus: Tab moves among the three edits.
    m_okButton->setFocusPolicy(Qt::NoFocus);
    m_okButton->setAutoDefault(false);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    // Name, edition and build, and the maker centred one under another; the
    // maker's details indented below, each behind its caption; a divider and
    // OK at the bottom. The divider and the details end a little short of
    // the right edge, as the title starts a little in from the left.
    auto* details = new QVBoxLayout;
    details->setContentsMargins(16, 0, 3, 0);
    details->setSpacing(1);
    details->addWidget(m_messengerEdit, 0, Qt::AlignLeft);
    addDetailLine(details, m_emailLabel, m_emailEdit);
    addDetailLine(details, m_homePageLabel, m_homePageEdit);
    QVBoxLayout* column = designColumn(*m_backgroundPanel, QMargins(12, 24, 12, 19));
    addIndented(*column, m_titleLabel, QMargins(2, 0, 0, 0));
    column->addSpacing(14);
    column->addWidget(m_editionLabel);
    column->addWidget(m_buildLabel);
    column->addStretch();
    column->addWidget(m_makerLabel);
    column->addLayout(details);
    column->addSpacing(4);
    addIndented(*column, m_divider, QMargins(0, 0, 3, 0));
    column->addSpacing(16);
    column->addWidget(m_okButton, 0, Qt::AlignHCenter);
    designColumn(*this, QMargins())->addWidget(m_backgroundPanel);
    fixDesignSize(*this, QSize(ClientWidth, ClientHeight));

    // Qt drops a move without buttons at a child that does not track the
    // mouse, so every control reports its moves here.
    for (QWidget* child : m_backgroundPanel->findChildren<QWidget*>()) {
        if (child == m_homePageEdit)
            continue;
        child->setMouseTracking(true);
        child->installEventFilter(this);
    }

    setTabOrder(m_messengerEdit, m_emailEdit);
    setTabOrder(m_emailEdit, m_homePageEdit);
    m_backgroundPanel->setFocus();

    nameObjects({{this, "aboutDialog"},
                 {m_backgroundPanel, "backgroundPanel"},
                 {m_titleLabel, "titleLabel"},
                 {m_editionLabel, "editionLabel"},
                 {m_buildLabel, "buildLabel"},
                 {m_makerLabel, "makerLabel"},
                 {m_messengerEdit, "messengerEdit"},
                 {m_emailLabel, "emailLabel"},
                 {m_emailEdit, "emailEdit"},
                 {m_homePageLabel, "homePageLabel"},
                 {m_homePageEdit, "homePageEdit"},
                 {m_divider, "divider"},
                 {m_okButton, "okButton"}});
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The home page edit reports its own moves; any other move in the box
    // leaves the link navy.
    if (event->type() == QEvent::MouseMove && watched != m_homePageEdit)
        m_homePageEdit->setTextColour(linkColour());
    return QDialog::eventFilter(watched, event);
}

void AboutDialog::openHomePage()
{
    m_shell.openWebPage(m_homePageEdit->text());
}
