/*
 * Turns an address text into a GET on the caller's client and passes the outcome to done; for a
 * file, the completion callback first writes the body to disk, on the event loop, and a failed
 * write takes the same way to done as a failed transfer.
 */
#include "platform/http/HttpFetch.h"

#include "platform/AtomicReplace.h"
#include "platform/FileErrors.h"
#include "platform/http/HttpClient.h"

#include <QUrl>

#include <string_view>

namespace {

QUrl addressOf(const QString& url)
{
    return QUrl(url, QUrl::TolerantMode);
}

void saveBody(const QByteArray& body, const std::filesystem::path& path)
{
    // The view borrows the body's bytes and carries their length, so zero bytes within the body
    // are kept.
    if (!replaceFileAtomically(path, std::string_view(body.constData(), static_cast<std::size_t>(body.size()))))
        throw FileCreateError(path);
}

} // namespace

void fetchText(HttpClient& http, const QString& url, const HttpTransferLimits& limits, QObject* context,
               std::function<void(const HttpResult&)> done)
{
    http.get(addressOf(url), limits, context, std::move(done));
}

void fetchToFile(HttpClient& http, const QString& url, const std::filesystem::path& path,
                 const HttpTransferLimits& limits, QObject* context, std::function<void(std::exception_ptr)> done)
{
    http.get(addressOf(url), limits, context, [path, done = std::move(done)](const HttpResult& result) {
        std::exception_ptr error = result.error;
        if (!error) {
            try {
                saveBody(result.body, path);
            } catch (const FileCreateError&) {
                error = std::current_exception();
            }
        }
        done(error);
    });
}
