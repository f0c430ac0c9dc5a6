#include "player/services/feedback/FeedbackSender.h"

#include "platform/http/HttpClient.h"
#include "platform/LogCategories.h"

#include <QTimer>
#include <QUrl>

#include <exception>

FeedbackSender::Outcome FeedbackSender::send(const QByteArray& encodedUrl) const
{
    // A client of its own per request: nothing is kept from one send to the next.
    HttpClient client;
    client.setTransferTimeout(m_timeout);
    // The client's own time-out counts silence only; a server trickling bytes
    // is ended here.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &client, &HttpClient::disconnect);
    deadline.start(m_timeout);
    try {
        const QByteArray reply = client.get(QUrl::fromEncoded(encodedUrl, QUrl::StrictMode));
        return reply == "ok" ? Outcome::Accepted : Outcome::Refused;
    } catch (const std::exception& error) {
        qCWarning(feedbackLog, "feedback request failed: %s", error.what());
        return Outcome::Failed;
    }
}
