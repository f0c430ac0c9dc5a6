#include "player/services/about/AboutDialog.h"

#include "platform/ObjectNames.h"
#include "platform/Shell.h"
#include "player/services/about/ChineseFontFallback.h"
#include "player/services/about/LabelLikeEdit.h"
#include "player/services/BuildSettings.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

const QColor TitleGreen(0, 128, 0);

QLabel* label(const QString& text, QWidget* parent, int left, int top)
{
    auto* shown = new QLabel(text, parent);
    shown->move(left, top);
    shown->adjustSize();
    return shown;
}

// A centred text keeps its left margin on both sides, so it stays in the
// middle of the box whatever its length.
QLabel* centredLabel(const QString& text, QWidget* parent, int left, int top)
{
    auto* shown = new QLabel(text, parent);
    shown->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    const int width = std::max(parent->width() - 2 * left, shown->sizeHint().width());
    shown->setGeometry((parent->width() - width) / 2, top, width, shown->sizeHint().height());
    return shown;
}

// The right end of the box's content, where the m_divider ends.
constexpr int ContentRight = 193;

// The design widths fit the design font, whose Latin letters are half as wide
// as its Chinese ones; a fallback font's wider letters get room up to the
// right end of the content, so that no address is cut off.
LabelLikeEdit* edit(const QString& text, QWidget* parent, const QRect& place)
{
    auto* field = new LabelLikeEdit(text, parent);
    field->setGeometry(place);
    const int needed = field->fontMetrics().horizontalAdvance(text) + LabelLikeEdit::TextPadding;
    if (needed > place.width())
        field->resize(std::min(needed, ContentRight - place.left()), place.height());
    return field;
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
    setFixedSize(ClientWidth, ClientHeight);

    m_backgroundPanel = new QFrame(this);
    m_backgroundPanel->setFrameShape(QFrame::NoFrame);
    m_backgroundPanel->setGeometry(0, 0, ClientWidth, ClientHeight);
    // The box opens with the focus on the panel, outside the tab chain, so
    // that no text is selected at first.
    m_backgroundPanel->setFocusPolicy(Qt::ClickFocus);
    m_backgroundPanel->setMouseTracking(true);
    m_backgroundPanel->installEventFilter(this);

    m_titleLabel = new QLabel(tr("云雀星网络收音机"), m_backgroundPanel);
    m_titleLabel->setGeometry(14, 24, 184, 21);
    QFont titleFont(ChineseFontFallback::designFamily(ChineseFontFallback::Style::Kai));
    titleFont.setPixelSize(21);
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    QPalette titleColours = m_titleLabel->palette();
    titleColours.setColor(QPalette::WindowText, TitleGreen);
    m_titleLabel->setPalette(titleColours);

    m_editionLabel = centredLabel(tr("实用版 V1.0"), m_backgroundPanel, 69, 63);
    m_buildLabel = label(QStringLiteral("Build 020307"), m_backgroundPanel, 67, 80);
    m_makerLabel = centredLabel(tr("作者：") + maker.name, m_backgroundPanel, 27, 118);

    m_messengerEdit = edit(tr("OICQ：") + maker.messenger, m_backgroundPanel, QRect(28, 135, 94, 17));
    m_messengerEdit->setSelectOnFocus(false);
    m_emailLabel = label(tr("Email："), m_backgroundPanel, 28, 152);
    m_emailEdit = edit(maker.email, m_backgroundPanel, QRect(70, 152, 109, 15));
    m_homePageLabel = label(tr("网址："), m_backgroundPanel, 28, 170);
    m_homePageEdit = edit(maker.homeUrl, m_backgroundPanel, QRect(64, 170, 117, 15));
    m_homePageEdit->setCursor(Qt::PointingHandCursor);
    m_homePageEdit->setMouseTracking(true);
    connect(m_homePageEdit, &LabelLikeEdit::mouseMoved, this,
            [this] { m_homePageEdit->setTextColour(linkHoverColour()); });
    connect(m_homePageEdit, &LabelLikeEdit::clicked, this, &AboutDialog::openHomePage);

    m_divider = new QFrame(m_backgroundPanel);
    m_divider->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    m_divider->setGeometry(12, 189, 181, 2);

    m_okButton = new QPushButton(tr("确定"), m_backgroundPanel);
    m_okButton->setGeometry(74, 207, 49, 22);
    // A button that never takes the focus: Tab moves among the three edits.
    m_okButton->setFocusPolicy(Qt::NoFocus);
    m_okButton->setAutoDefault(false);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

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
