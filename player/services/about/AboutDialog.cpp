#include "AboutDialog.h"

#include "BuildSettings.h"
#include "ChineseFontFallback.h"
#include "LabelLikeEdit.h"
#include "ObjectNames.h"
#include "Shell.h"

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

// The right end of the box's content, where the divider ends.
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

    backgroundPanel = new QFrame(this);
    backgroundPanel->setFrameShape(QFrame::NoFrame);
    backgroundPanel->setGeometry(0, 0, ClientWidth, ClientHeight);
    // The box opens with the focus on the panel, outside the tab chain, so
    // that no text is selected at first.
    backgroundPanel->setFocusPolicy(Qt::ClickFocus);
    backgroundPanel->setMouseTracking(true);
    backgroundPanel->installEventFilter(this);

    titleLabel = new QLabel(tr("云雀星网络收音机"), backgroundPanel);
    titleLabel->setGeometry(14, 24, 184, 21);
    QFont titleFont(ChineseFontFallback::designFamily(ChineseFontFallback::Style::Kai));
    titleFont.setPixelSize(21);
    titleFont.setBold(true);
    titleLabel->setFont(titleFont);
    QPalette titleColours = titleLabel->palette();
    titleColours.setColor(QPalette::WindowText, TitleGreen);
    titleLabel->setPalette(titleColours);

    editionLabel = centredLabel(tr("实用版 V1.0"), backgroundPanel, 69, 63);
    buildLabel = label(QStringLiteral("Build 020307"), backgroundPanel, 67, 80);
    makerLabel = centredLabel(tr("作者：") + maker.name, backgroundPanel, 27, 118);

    messengerEdit = edit(tr("OICQ：") + maker.messenger, backgroundPanel, QRect(28, 135, 94, 17));
    messengerEdit->setSelectOnFocus(false);
    emailLabel = label(tr("Email："), backgroundPanel, 28, 152);
    emailEdit = edit(maker.email, backgroundPanel, QRect(70, 152, 109, 15));
    homePageLabel = label(tr("网址："), backgroundPanel, 28, 170);
    homePageEdit = edit(maker.homeUrl, backgroundPanel, QRect(64, 170, 117, 15));
    homePageEdit->setCursor(Qt::PointingHandCursor);
    homePageEdit->setMouseTracking(true);
    connect(homePageEdit, &LabelLikeEdit::mouseMoved, this,
            [this] { homePageEdit->setTextColour(linkHoverColour()); });
    connect(homePageEdit, &LabelLikeEdit::clicked, this, &AboutDialog::openHomePage);

    divider = new QFrame(backgroundPanel);
    divider->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    divider->setGeometry(12, 189, 181, 2);

    okButton = new QPushButton(tr("确定"), backgroundPanel);
    okButton->setGeometry(74, 207, 49, 22);
    // A button that never takes the focus: Tab moves among the three edits.
    okButton->setFocusPolicy(Qt::NoFocus);
    okButton->setAutoDefault(false);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    // Qt drops a move without buttons at a child that does not track the
    // mouse, so every control reports its moves here.
    for (QWidget* child : backgroundPanel->findChildren<QWidget*>()) {
        if (child == homePageEdit)
            continue;
        child->setMouseTracking(true);
        child->installEventFilter(this);
    }

    setTabOrder(messengerEdit, emailEdit);
    setTabOrder(emailEdit, homePageEdit);
    backgroundPanel->setFocus();

    nameObjects({{this, "aboutDialog"},
                 {backgroundPanel, "backgroundPanel"},
                 {titleLabel, "titleLabel"},
                 {editionLabel, "editionLabel"},
                 {buildLabel, "buildLabel"},
                 {makerLabel, "makerLabel"},
                 {messengerEdit, "messengerEdit"},
                 {emailLabel, "emailLabel"},
                 {emailEdit, "emailEdit"},
                 {homePageLabel, "homePageLabel"},
                 {homePageEdit, "homePageEdit"},
                 {divider, "divider"},
                 {okButton, "okButton"}});
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The home page edit reports its own moves; any other move in the box
    // leaves the link navy.
    if (event->type() == QEvent::MouseMove && watched != homePageEdit)
        homePageEdit->setTextColour(linkColour());
    return QDialog::eventFilter(watched, event);
}

void AboutDialog::openHomePage()
{
    m_shell.openWebPage(homePageEdit->text());
}
