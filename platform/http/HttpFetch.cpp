#include "HttpFetch.h"

#include "AtomicReplace.h"
#include "FileErrors.h"
#include "HttpClient.h"

#include <QUrl>

#include <string_view>

namespace {

QByteArray getBody(HttpClient& http, const QString& url)
{
    return http.get(QUrl(url, QUrl::TolerantMode));
}

} // namespace

std::string fetchText(HttpClient& http, const QString& url)
{
    return getBody(http, url).toStdString();
}

void fetchToFile(HttpClient& http, const QString& url, const std::filesystem::path& path)
{
    const QByteArray body = getBody(http, url);
    if (!replaceFileAtomically(path, std::string_view(body.constData(), static_cast<std::size_t>(body.size()))))
        throw FileCreateError(path);
}
