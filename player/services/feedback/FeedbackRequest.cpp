/*
 * Builds the GET addresses for a problem report and a station recommendation. Both convert the
 * typed text to trimmed GB18030 bytes first and percent-encode those bytes last, in requestUrl(),
 * so separators inside the text cannot split the query. An empty contact is allowed and leaves
 * "username=" without a value; empty content gives no address.
 */
#include "player/services/feedback/FeedbackRequest.h"

#include "common/StationText.h"
#include "platform/Gb18030Codec.h"
#include "platform/text/UrlEncode.h"

namespace {

QByteArray requestUrl(const QString& homeUrl, const char* script, const std::string& contact, const std::string& info)
{
    QByteArray url = homeUrl.toUtf8();
    url += script;
    url += "?username=";
    url += QByteArray::fromStdString(urlEncode(contact));
    url += "&info=";
    url += QByteArray::fromStdString(urlEncode(info));
    return url;
}

} // namespace

namespace FeedbackRequest {

std::string trimmedBytes(const QString& text)
{
    return std::string(trimBlanks(Gb18030Codec::fromUnicode(text)));
}

std::optional<QByteArray> problemReport(const QString& homeUrl, const QString& contact, const QString& report)
{
    // The edit ends its lines with a bare LF; the server expects CR LF.
    QString lines = report;
    // Reduces existing CR LF to LF first; otherwise "a\r\nb" would become "a\r\r\nb" in the next
    // step.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const std::string info = trimmedBytes(lines);
    if (info.empty())
        return std::nullopt;
    return requestUrl(homeUrl, "/Ondalo/userwt.php", trimmedBytes(contact), info);
}

std::optional<QByteArray> stationRecommendation(const QString& homeUrl, const QString& contact,
                                                const StationSuggestion& station)
{
    // The server takes the programme guide before the stream.
    const std::string info = trimmedBytes(station.name) + ',' + trimmedBytes(station.programmeGuideUrl) + ','
        + trimmedBytes(station.playUrl);
    // Two commas alone mean three blank fields; a name "A" by itself gives "A,," and is sent.
    if (info == ",,")
        return std::nullopt;
    return requestUrl(homeUrl, "/Ondalo/userdt.php", trimmedBytes(contact), info);
}

} // namespace FeedbackRequest
