/*
 * Drives one feedback request at a time from a dialog. A click on Send, or Enter in the contact
 * edit, leads to send(), which asks the subclass for the request, hands it to the sender and
 * reports the outcome in a message box. From the start of send() until sendingOver(), m_sending
 * holds off both a second send and done(). A subclass has to call addContactRow() while it is
 * being built, as the edit and the button are null before that.
 */
#include "player/services/feedback/FeedbackDialog.h"

#include "platform/DesignSize.h"
#include "platform/Dialogs.h"
#include "platform/EnterKey.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

// The Send button's glyph: a closed envelope.
QIcon envelopeGlyph()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half-pixel edges let the one-pixel pen cover whole pixels. The flap's tip then falls at (8,
    // 9), one below the centre of the body.
    const QRectF body(1.5, 3.5, 13, 9);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    painter.setBrush(QColor(0xFF, 0xF4, 0xC8));
    painter.drawRect(body);
    const QPointF flap[] = {body.topLeft(), body.center() + QPointF(0, 1), body.topRight()};
    painter.drawPolyline(flap, 3);
    return QIcon(pixmap);
}

} // namespace

FeedbackDialog::FeedbackDialog(Dialogs& dialogs, QString homeUrl, HttpGet get, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_homeUrl(std::move(homeUrl)), m_sender(std::move(get))
{
    // A window does not take over its parent's font by itself.
    if (parent)
        setFont(parent->font());
}

FeedbackDialog::~FeedbackDialog() = default;

void FeedbackDialog::addContactRow(QVBoxLayout* column, int sendGap)
{
    auto* contactLabel = new QLabel(tr("您的联系方式（Email、QQ号等）(&C)"), this);
    contactLabel->setObjectName(QStringLiteral("contactLabel"));
    m_contactEdit = new QLineEdit(this);
    m_contactEdit->setObjectName(QStringLiteral("contactEdit"));
    m_contactEdit->installEventFilter(this);
    contactLabel->setBuddy(m_contactEdit);
    m_sendButton = new QPushButton(envelopeGlyph(), tr("发送(&S)"), this);
    m_sendButton->setObjectName(QStringLiteral("sendButton"));
    keepDesignWidth(*m_sendButton, 68);
    connect(m_sendButton, &QPushButton::clicked, this, &FeedbackDialog::send);

    // The caption above the edit; Send at the right, level with the edit.
    auto* row = new QHBoxLayout;
    row->setSpacing(sendGap);
    row->addWidget(m_contactEdit, 1);
    row->addWidget(m_sendButton);
    column->addWidget(contactLabel);
    column->addSpacing(1);
    column->addLayout(row);
}

void FeedbackDialog::send()
{
    if (m_sending)
        return;
    m_sending = true;
    m_sendButton->setEnabled(false);
    const std::optional<QByteArray> url = request();
    if (!url) {
        // The flag is still set while this message is up, so the dialog can neither send again nor
        // close under it.
        showMessage(tr("呵呵，好像您没填写到内容哦"));
        sendingOver();
        return;
    }
    // Passing this as the context drops the outcome if the dialog is gone, so the captured pointer
    // is not used after its end.
    m_sender.send(*url, this, [this](FeedbackSender::Outcome outcome) {
        // Must come before accept(), which ends in done() and would be ignored while m_sending is
        // set.
        sendingOver();
        if (outcome != FeedbackSender::Outcome::Accepted) {
            showMessage(tr("发送失败"));
            return;
        }
        const MessageResult answer = m_dialogs.messageBox(this, anotherQuestion(), tr("提示"),
                                                          MessageButtons::YesNoDefaultNo, MessageIcon::Question);
        // Yes keeps every text for the next message.
        if (answer != MessageResult::Yes)
            accept();
    });
}

void FeedbackDialog::sendingOver()
{
    m_sending = false;
    m_sendButton->setEnabled(true);
}

void FeedbackDialog::showMessage(const QString& text)
{
    m_dialogs.messageBox(this, text, QApplication::applicationDisplayName(), MessageButtons::Ok, MessageIcon::None);
}

void FeedbackDialog::done(int result)
{
    // The dialog stays until the request is over, as its answer is shown here.
    if (m_sending)
        return;
    QDialog::done(result);
}

bool FeedbackDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_contactEdit && isEnterPress(event)) {
        // click() does nothing on a disabled button, so Enter during a request is swallowed.
        // Returning true also keeps the key from QDialog, which would press its default button.
        m_sendButton->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
