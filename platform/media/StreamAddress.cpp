/*
 * Keeps the given text untouched beside the URL parsed from it.
 */
#include "platform/media/StreamAddress.h"

namespace {

QUrl urlOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    QUrl url(trimmed, QUrl::TolerantMode);
    // A path like /a.mp3 has no scheme and becomes a file URL.
    if (url.scheme().isEmpty())
        url = QUrl::fromUserInput(trimmed, QString(), QUrl::AssumeLocalFile);
    return url;
}

} // namespace

StreamAddress::StreamAddress(const QString& given)
    : text(given)
    , url(urlOf(given))
{
}
