/*
 * Runs one GET on a heap client that its completion callback deletes.
 */
#include "platform/http/HttpGetOnce.h"

#include "platform/http/HttpClient.h"

#include <QPointer>

void getOnce(const QUrl& url, const HttpTransferLimits& limits, std::chrono::milliseconds silenceTimeout,
             QObject* context, std::function<void(const HttpResult&)> done)
{
    auto* client = new HttpClient;
    client->setTransferTimeout(silenceTimeout);
    // As its own context, the client is freed even when the caller's object is gone.
    client->get(url, limits, client,
                [client, caller = QPointer<QObject>(context), anyCaller = context == nullptr,
                 done = std::move(done)](const HttpResult& result) {
                    client->deleteLater();
                    // caller is null for a destroyed context and a null one alike; anyCaller tells
                    // them apart.
                    if (anyCaller || caller)
                        done(result);
                });
}
