#include "HttpFetch.h"

#include "AtomicReplace.h"
#include "FileErrors.h"
#include "HttpClient.h"

#include <QUrl>

#include <string_view>

namespace {

QByteArray getBody(HttpClient& http, const QString& url, const HttpTransferLimits& limits)
{
    return http.get(QUrl(url, QUrl::TolerantMode), limits);
}

} // namespace

std::string fetchText(HttpClient& http, const QString& url, const HttpTransferLimits& limits)
{
    return getBody(http, url, limits).toStdString();
}

void fetchToFile(HttpClient& http, const QString& url, const std::filesystem::path& path,
                 const HttpTransferLimits& limits)
{
    const QByteArray body = getBody(http, url, limits);
    if (!replaceFileAtomically(path, std::string_view(body.constData(), static_cast<std::size_t>(body.size()))))
        throw FileCreateError(path);
}
