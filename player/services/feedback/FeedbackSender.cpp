#include "player/services/feedback/FeedbackSender.h"

#include "platform/http/HttpClient.h"
#include "platform/LogCategories.h"

#include <QPointer>
#include <QUrl>

#include <exception>

void FeedbackSender::send(const QByteArray& encodedUrl, QObject* context, std::function<void(Outcome)> done) const
{
    // A client of its own per request, gone with it: nothing is kept from
    // one send to the next.
    auto* client = new HttpClient;
    client->setTransferTimeout(m_timeout);
    // The client's own time-out counts silence only; a server trickling
    // bytes is ended by the deadline.
    HttpTransferLimits limits;
    limits.deadline = m_timeout;
    client->get(QUrl::fromEncoded(encodedUrl, QUrl::StrictMode), limits, client,
                [client, caller = QPointer<QObject>(context), done = std::move(done)](const HttpResult& result) {
                    client->deleteLater();
                    if (!caller)
                        return;
                    if (!result.succeeded()) {
                        try {
                            result.value();
                        } catch (const std::exception& error) {
                            qCWarning(feedbackLog, "feedback request failed: %s", error.what());
                        }
                        done(Outcome::Failed);
                        return;
                    }
                    done(result.body == "ok" ? Outcome::Accepted : Outcome::Refused);
                });
}
