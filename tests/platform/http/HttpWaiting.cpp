/*
 * Turns the callbacks of HttpClient and HttpFetch into calls that return or throw. A shared helper
 * starts the transfer and runs a local event loop until the callback has stored its outcome, which
 * each function then unwraps.
 */
#include "tests/platform/http/HttpWaiting.h"

#include "platform/http/HttpClient.h"
#include "platform/http/HttpError.h"
#include "platform/http/HttpFetch.h"

#include <QEventLoop>
#include <QUrl>

#include <exception>
#include <optional>

namespace {

// Runs start(done) and an event loop until done has run; what done got.
template <typename Result, typename Start>
Result waitFor(const Start& start)
{
    std::optional<Result> result;
    QEventLoop loop;
    // The callback has to come from the loop, not from within start: a quit before exec has no
    // effect, and exec would then go on waiting.
    start(&loop, [&](const Result& outcome) {
        result = outcome;
        loop.quit();
    });
    loop.exec();
    // No result means that something other than the callback ended the loop.
    if (!result)
        throw HttpError("the transfer was ended as the test quit");
    return *result;
}

} // namespace

QByteArray getAndWait(HttpClient& http, const QUrl& url, const HttpTransferLimits& limits)
{
    return waitFor<HttpResult>([&](QObject* context, auto done) { http.get(url, limits, context, done); }).value();
}

std::string fetchTextAndWait(HttpClient& http, const QString& url, const HttpTransferLimits& limits)
{
    const HttpResult result =
        waitFor<HttpResult>([&](QObject* context, auto done) { fetchText(http, url, limits, context, done); });
    return result.value().toStdString();
}

void fetchToFileAndWait(HttpClient& http, const QString& url, const std::filesystem::path& path,
                        const HttpTransferLimits& limits)
{
    const std::exception_ptr error = waitFor<std::exception_ptr>(
        [&](QObject* context, auto done) { fetchToFile(http, url, path, limits, context, done); });
    // A null pointer means success; rethrowing keeps the exception's own type, so a test can catch
    // FileCreateError.
    if (error)
        std::rethrow_exception(error);
}
