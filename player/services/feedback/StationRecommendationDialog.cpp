/*
 * Builds the station form and hands its texts to FeedbackRequest; the contact row, send button and
 * home address come from FeedbackDialog. The three station edits trim their own text as it
 * changes, so request() reads them without checking lengths. The constructor's tab order also
 * serves the keyboard: Enter in a station field follows it to the next one, which works because
 * the dialog is installed as event filter on those edits.
 */
#include "player/services/feedback/StationRecommendationDialog.h"

#include "common/StationRecordFile.h"
#include "player/EnterKey.h"
#include "player/services/feedback/FeedbackRequest.h"
#include "player/services/feedback/InputLimit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

// A caption whose access key moves the focus to its field.
void label(QWidget* parent, const QString& caption, QWidget* field, const char* name, int left, int top)
{
    auto* label = new QLabel(caption, parent);
    label->setBuddy(field);
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
}

// An edit that takes no more than the station record's field holds, so what
// is recommended can be stored as it is.
QLineEdit* fieldEdit(QWidget* parent, const char* name, std::size_t maxBytes, int top)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(28, top, 326, 20);
    // The last text that fitted, one per edit. The connected lambda shares ownership, so it
    // outlives this function and lasts as long as the connection.
    auto accepted = std::make_shared<QString>();
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, maxBytes, accepted](const QString& text) {
        // Works in UTF-16 text but limits bytes, comparing the new text with the last accepted one
        // to decide what to keep.
        const InputLimit::Fitted fitted = InputLimit::fitChange(*accepted, text, maxBytes, InputLimit::LineBreaks::Lf);
        *accepted = fitted.text;
        // setText emits textChanged again, so accepted is updated before it: the nested call then
        // compares the fitted text with itself. The cursor is set last because setText moves it to
        // the end.
        if (fitted.cut) {
            edit->setText(fitted.text);
            edit->setCursorPosition(fitted.cursor);
        }
    });
    return edit;
}

} // namespace

StationRecommendationDialog::StationRecommendationDialog(Dialogs& dialogs, QString homeUrl, HttpGet get, QWidget* parent)
    : FeedbackDialog(dialogs, std::move(homeUrl), std::move(get), parent)
{
    setObjectName(QStringLiteral("stationRecommendationDialog"));
    setWindowTitle(tr("用户推荐电台"));
    setFixedSize(384, 243);

    auto* introLabel = new QLabel(
        tr("    如果您发现有新的电台，请您填写好，然后发送到服务器，谢谢您对云雀星收音机的热心支持！"), this);
    introLabel->setObjectName(QStringLiteral("introLabel"));
    introLabel->setWordWrap(true);
    introLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    introLabel->setGeometry(36, 15, 313, 27);

    m_nameEdit = fieldEdit(this, "nameEdit", RecordLayout::NameCapacity, 61);
    // The edit must exist before its caption, which takes it as buddy; the "&N" in the caption is
    // what becomes the access key.
    label(this, tr("电台名称(&N)"), m_nameEdit, "nameLabel", 28, 47);
    m_playUrlEdit = fieldEdit(this, "playUrlEdit", RecordLayout::PlayUrlCapacity, 104);
    label(this, tr("播放网址(&U)"), m_playUrlEdit, "playUrlLabel", 28, 90);
    m_programmeGuideEdit = fieldEdit(this, "programmeGuideEdit", RecordLayout::PlayBillUrlCapacity, 147);
    label(this, tr("节目表网址(&P)"), m_programmeGuideEdit, "programmeGuideLabel", 27, 134);
    for (QLineEdit* edit : {m_nameEdit, m_playUrlEdit, m_programmeGuideEdit})
        edit->installEventFilter(this);

    createContactRow(28, 284);
    // Each call places the second widget right after the first, so the pairs are chained from the
    // top field down to the send button.
    setTabOrder(m_nameEdit, m_playUrlEdit);
    setTabOrder(m_playUrlEdit, m_programmeGuideEdit);
    setTabOrder(m_programmeGuideEdit, contactEdit());
    setTabOrder(contactEdit(), sendButton());
    m_nameEdit->setFocus();
}

StationRecommendationDialog::~StationRecommendationDialog() = default;

std::optional<QByteArray> StationRecommendationDialog::request() const
{
    return FeedbackRequest::stationRecommendation(
        homeUrl(), contactEdit()->text(), {m_nameEdit->text(), m_playUrlEdit->text(), m_programmeGuideEdit->text()});
}

QString StationRecommendationDialog::anotherQuestion() const
{
    return tr("发送成功，谢谢您！\r\n还要发送其他新电台吗？");
}

bool StationRecommendationDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the station fields moves on to the next field.
    const bool stationField = watched == m_nameEdit || watched == m_playUrlEdit || watched == m_programmeGuideEdit;
    // focusNextChild follows the tab order set in the constructor, so Enter in the programme-guide
    // field lands in the contact edit. Returning true consumes the press, so neither the edit nor
    // the dialog acts on it; other events go to the base class.
    if (stationField && isEnterPress(event)) {
        focusNextChild();
        return true;
    }
    return FeedbackDialog::eventFilter(watched, event);
}
