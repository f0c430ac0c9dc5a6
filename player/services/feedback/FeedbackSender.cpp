/*
 * Issues the GET through m_get and reduces its result to one of three outcomes for done. The
 * callback holds done but not the sender itself.
 */
#include "player/services/feedback/FeedbackSender.h"

#include "platform/LogCategories.h"

#include <QUrl>

#include <exception>

void FeedbackSender::send(const QByteArray& encodedUrl, QObject* context, std::function<void(Outcome)> done) const
{
    // The silence time-out counts silence only; a server trickling bytes is
    // ended by the deadline.
    HttpTransferLimits limits;
    limits.deadline = m_timeout;
    m_get(QUrl::fromEncoded(encodedUrl, QUrl::StrictMode), limits, m_timeout, context,
          [done = std::move(done)](const HttpResult& result) {
              if (!result.succeeded()) {
                  try {
                      // Called only for the exception it throws on a failed result, whose text
                      // goes to the log.
                      result.value();
                  } catch (const std::exception& error) {
                      qCWarning(feedbackLog, "feedback request failed: %s", error.what());
                  }
                  done(Outcome::Failed);
                  return;
              }
              // The comparison is exact: "ok" followed by a line break counts as Refused.
              done(result.body == "ok" ? Outcome::Accepted : Outcome::Refused);
          });
}
