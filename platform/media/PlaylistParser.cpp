#include "PlaylistParser.h"

#include "Gb18030Codec.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <map>

namespace {

constexpr int MaxEntries = 50;

QString decodeText(const QByteArray& body)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(body);
    if (utf8.hasError())
        text = Gb18030Codec::toUnicode(std::string_view(body.constData(), static_cast<size_t>(body.size())));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Media data holds control bytes early on; a playlist is text.
bool looksLikeText(const QByteArray& body)
{
    const qsizetype probe = std::min<qsizetype>(body.size(), 4096);
    for (qsizetype i = 0; i < probe; ++i) {
        const auto byte = static_cast<unsigned char>(body[i]);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            return false;
    }
    return true;
}

void addEntry(QList<QUrl>& entries, const QString& text, const QUrl& base)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || entries.size() >= MaxEntries)
        return;
    QUrl url(trimmed);
    if (url.isRelative())
        url = base.resolved(QUrl(trimmed));
    if (url.isValid())
        entries.append(url);
}

QString xmlUnescape(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// "Key<n>=value" lines of an INI-style list ([playlist] or [Reference]),
// in the order of n.
QList<QUrl> parseNumberedKeys(const QStringList& lines, const QString& key, const QUrl& base)
{
    std::multimap<int, QString> numbered;
    const QRegularExpression pattern(QStringLiteral("^%1(\\d+)\\s*=(.*)$").arg(key),
                                     QRegularExpression::CaseInsensitiveOption);
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = pattern.match(line.trimmed());
        if (match.hasMatch())
            numbered.emplace(match.captured(1).toInt(), match.captured(2));
    }
    QList<QUrl> entries;
    for (const auto& [number, value] : numbered)
        addEntry(entries, value, base);
    return entries;
}

// ASX files in the wild are seldom well-formed XML; the references are
// found by pattern, in document order.
QList<QUrl> parseAsx(const QString& text, const QUrl& base)
{
    static const QRegularExpression pattern(
        QStringLiteral("<\\s*(?:ref|entryref)\\b[^>]*?\\bhref\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    QList<QUrl> entries;
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        QString href = match.captured(1);
        if (href.isEmpty())
            href = match.captured(2);
        if (href.isEmpty())
            href = match.captured(3);
        addEntry(entries, xmlUnescape(href), base);
    }
    return entries;
}

// Plain .m3u and .ram: one address a line; "#" starts a comment and
// "--stop--" ends a RealAudio list.
QList<QUrl> parseLines(const QStringList& lines, const QUrl& base)
{
    QList<QUrl> entries;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line == QStringLiteral("--stop--"))
            break;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        addEntry(entries, line, base);
    }
    return entries;
}

} // namespace

bool PlaylistParser::isMetafileUrl(const QUrl& url)
{
    static const QStringList suffixes = {
        QStringLiteral(".pls"), QStringLiteral(".m3u"), QStringLiteral(".asx"), QStringLiteral(".wax"),
        QStringLiteral(".wvx"), QStringLiteral(".wmx"), QStringLiteral(".ram"), QStringLiteral(".rpm")};
    const QString path = url.path();
    return std::any_of(suffixes.begin(), suffixes.end(),
                       [&](const QString& suffix) { return path.endsWith(suffix, Qt::CaseInsensitive); });
}

PlaylistParser::Result PlaylistParser::parse(const QByteArray& body, const QUrl& base)
{
    if (!looksLikeText(body))
        return {};
    const QString text = decodeText(body);
    const QString head = text.trimmed().left(64);
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);

    if (text.contains(QStringLiteral("#EXT-X-")))
        return {Kind::Hls, {}};
    if (head.startsWith(QStringLiteral("[playlist]"), Qt::CaseInsensitive))
        return {Kind::Entries, parseNumberedKeys(lines, QStringLiteral("File"), base)};
    if (head.startsWith(QStringLiteral("[Reference]"), Qt::CaseInsensitive))
        return {Kind::Entries, parseNumberedKeys(lines, QStringLiteral("Ref"), base)};
    if (head.startsWith(QLatin1Char('<')) && text.contains(QStringLiteral("<asx"), Qt::CaseInsensitive))
        return {Kind::Entries, parseAsx(text, base)};
    if (head.startsWith(QLatin1Char('<')))
        return {}; // an HTML or XML page: let playbin say what it is
    return {Kind::Entries, parseLines(lines, base)};
}
