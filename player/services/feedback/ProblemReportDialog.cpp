/*
 * Lets the user type a report and turns it into a request for the base dialog, which does the
 * sending. Each change of the report passes through limitReport(), which compares it with the last
 * text that fitted and puts a shortened one back when needed. So request() reads a text that has
 * already been held to the limit.
 */
#include "player/services/feedback/ProblemReportDialog.h"

#include "platform/DesignSize.h"
#include "player/services/feedback/FeedbackRequest.h"
#include "player/services/feedback/InputLimit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

ProblemReportDialog::ProblemReportDialog(Dialogs& dialogs, QString homeUrl, HttpGet get, QWidget* parent)
    : FeedbackDialog(dialogs, std::move(homeUrl), std::move(get), parent)
{
    setObjectName(QStringLiteral("problemReportDialog"));
    setWindowTitle(tr("用户发现问题"));

    auto* introLabel = new QLabel(
        tr("    如果您发现云雀星收音机有什么问题，请您填写好，然后发送到服务器，谢谢您对云雀星收音机的热心支持！"),
        this);
    introLabel->setObjectName(QStringLiteral("introLabel"));
    introLabel->setWordWrap(true);
    introLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    introLabel->setMinimumHeight(27); // two lines of the design's font

    m_reportEdit = new QPlainTextEdit(this);
    m_reportEdit->setObjectName(QStringLiteral("reportEdit"));
    m_reportEdit->setMinimumSize(333, 60);
    m_reportEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_reportEdit->setTabChangesFocus(true);
    connect(m_reportEdit, &QPlainTextEdit::textChanged, this, &ProblemReportDialog::limitReport);

    // The introduction, the report taking the room there is, the contact row.
    QVBoxLayout* column = designColumn(*this, QMargins(24, 15, 23, 24));
    column->addWidget(introLabel);
    column->addSpacing(6);
    column->addWidget(m_reportEdit, 1);
    column->addSpacing(13);
    addContactRow(column, 31);
    fixDesignSize(*this, QSize(383, 243));
    setTabOrder(contactEdit(), sendButton());
    // Tab goes from the contact to Send and then to the report, although typing starts in the
    // report.
    setTabOrder(sendButton(), m_reportEdit);
    m_reportEdit->setFocus();
}

ProblemReportDialog::~ProblemReportDialog() = default;

// The signal does not tell what changed, so the last accepted text serves as the state before. At
// 499 bytes, for example, a line break no longer fits, as it counts two.
void ProblemReportDialog::limitReport()
{
    const QString text = m_reportEdit->toPlainText();
    const InputLimit::Fitted fitted = InputLimit::fitChange(m_acceptedReport, text, ReportCapacity, InputLimit::LineBreaks::CrLf);
    // Has to be stored before setPlainText(), which emits textChanged at once and runs this method
    // again. The inner run then finds nothing to cut and returns.
    m_acceptedReport = fitted.text;
    if (!fitted.cut)
        return;
    m_reportEdit->setPlainText(fitted.text); // comes back here, within the limit
    // setPlainText() puts the cursor at the start, so it is moved back to where the user was
    // typing.
    QTextCursor cursor = m_reportEdit->textCursor();
    cursor.setPosition(fitted.cursor);
    m_reportEdit->setTextCursor(cursor);
}

std::optional<QByteArray> ProblemReportDialog::request() const
{
    return FeedbackRequest::problemReport(homeUrl(), contactEdit()->text(), m_reportEdit->toPlainText());
}

QString ProblemReportDialog::anotherQuestion() const
{
    return tr("发送成功，谢谢您！\r\n还要发送其他问题吗？");
}
