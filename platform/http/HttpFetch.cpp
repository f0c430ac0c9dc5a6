#include "HttpFetch.h"

#include "AtomicReplace.h"
#include "FileErrors.h"
#include "HttpClient.h"

#include <QUrl>

#include <string_view>

namespace {

QByteArray GetBody(HttpClient& http, const QString& url)
{
    return http.Get(QUrl(url, QUrl::TolerantMode));
}

} // namespace

std::string FetchText(HttpClient& http, const QString& url)
{
    return GetBody(http, url).toStdString();
}

void FetchToFile(HttpClient& http, const QString& url, const std::filesystem::path& path)
{
    const QByteArray body = GetBody(http, url);
    if (!ReplaceFileAtomically(path, std::string_view(body.constData(), static_cast<std::size_t>(body.size()))))
        throw EFCreateError(path);
}
