/*
 * Collects three station fields and a contact, and builds the request that the base dialog sends.
 * Each station field watches its own changes and cuts input beyond its byte limit. The event
 * filter splits Enter by field: a station field passes the focus on, while the contact edit is
 * left to the base class, which sends. Enter therefore leads through the form in tab order and
 * ends in sending.
 */
#include "player/services/feedback/StationRecommendationDialog.h"

#include "common/StationRecordFile.h"
#include "platform/DesignSize.h"
#include "platform/EnterKey.h"
#include "player/services/feedback/FeedbackRequest.h"
#include "player/services/feedback/InputLimit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

// A caption above its field, whose access key moves the focus there.
void addField(QVBoxLayout* column, const QString& caption, QWidget* field, const char* name)
{
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    label->setObjectName(QLatin1String(name));
    column->addWidget(label);
    column->addWidget(field);
    column->addSpacing(6);
}

// An edit that takes no more than the station record's field holds, so what
// is recommended can be stored as it is.
QLineEdit* fieldEdit(QWidget* parent, const char* name, std::size_t maxBytes)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // The last text that fitted, one per edit. It is shared because it must outlive this function;
    // the connected lambda holds it and releases it together with the connection.
    auto accepted = std::make_shared<QString>();
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, maxBytes, accepted](const QString& text) {
        const InputLimit::Fitted fitted = InputLimit::fitChange(*accepted, text, maxBytes, InputLimit::LineBreaks::Lf);
        *accepted = fitted.text;
        if (fitted.cut) {
            // setText() emits textChanged again at once. As the accepted text is already the
            // shortened one, the inner call cuts nothing. The cursor is set afterwards, since
            // setText() moves it to the end.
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

    auto* introLabel = new QLabel(
        tr("    如果您发现有新的电台，请您填写好，然后发送到服务器，谢谢您对云雀星收音机的热心支持！"), this);
    introLabel->setObjectName(QStringLiteral("introLabel"));
    introLabel->setWordWrap(true);
    introLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    introLabel->setMinimumHeight(27); // two lines of the design's font

    // The introduction a little indented; the three station fields and the
    // contact row one under another.
    QVBoxLayout* column = designColumn(*this, QMargins(28, 15, 30, 24));
    addIndented(*column, introLabel, QMargins(8, 0, 5, 0));
    column->addSpacing(3);
    m_nameEdit = fieldEdit(this, "nameEdit", RecordLayout::NameCapacity);
    addField(column, tr("电台名称(&N)"), m_nameEdit, "nameLabel");
    m_playUrlEdit = fieldEdit(this, "playUrlEdit", RecordLayout::PlayUrlCapacity);
    addField(column, tr("播放网址(&U)"), m_playUrlEdit, "playUrlLabel");
    m_programmeGuideEdit = fieldEdit(this, "programmeGuideEdit", RecordLayout::PlayBillUrlCapacity);
    addField(column, tr("节目表网址(&P)"), m_programmeGuideEdit, "programmeGuideLabel");
    column->addStretch();
    // The contact edit is not in this list, as addContactRow() installs the filter on it.
    for (QLineEdit* edit : {m_nameEdit, m_playUrlEdit, m_programmeGuideEdit})
        edit->installEventFilter(this);

    addContactRow(column, 23);
    fixDesignSize(*this, QSize(384, 243));
    // Enter relies on this order too, as focusNextChild() follows the tab chain: Enter in the
    // programme guide field lands in the contact edit, where the next Enter sends.
    setTabOrder(m_nameEdit, m_playUrlEdit);
    setTabOrder(m_playUrlEdit, m_programmeGuideEdit);
    setTabOrder(m_programmeGuideEdit, contactEdit());
    setTabOrder(contactEdit(), sendButton());
    m_nameEdit->setFocus();
}

StationRecommendationDialog::~StationRecommendationDialog() = default;

std::optional<QByteArray> StationRecommendationDialog::request() const
{
    // The braces fill StationSuggestion by position: name, stream, programme guide. All three are
    // strings, so a swapped pair would still compile. The request text itself uses another order,
    // with the guide before the stream.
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
    if (stationField && isEnterPress(event)) {
        focusNextChild();
        // Reporting the key as handled keeps it from QDialog, where Enter could press the default
        // button and send a half-filled form.
        return true;
    }
    return FeedbackDialog::eventFilter(watched, event);
}
