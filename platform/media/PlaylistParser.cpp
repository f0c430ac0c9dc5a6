#include "platform/media/PlaylistParser.h"

#include "platform/Gb18030Codec.h"
#include "platform/text/PlaylistLines.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr qsizetype TextProbe = 4096; // bytes or characters looked at to tell text from media
constexpr qsizetype PageProbe = 1024; // characters in which an HTML page shows itself

bool isControl(char32_t c)
{
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// Media data holds control bytes early on; a playlist is text.
bool looksLikeText(const QByteArray& body)
{
    const qsizetype probe = std::min(body.size(), TextProbe);
    return std::none_of(body.constData(), body.constData() + probe,
                        [](char byte) { return isControl(static_cast<unsigned char>(byte)); });
}

// Any two bytes decode as UTF-16, so media that happens to start like a
// byte-order mark must also read as mostly ASCII text, as every list does.
bool looksLikeUtf16Text(const QString& text)
{
    const qsizetype probe = std::min(text.size(), TextProbe);
    qsizetype ascii = 0;
    for (qsizetype i = 0; i < probe; ++i) {
        const char16_t c = text[i].unicode();
        if (isControl(c))
            return false;
        if (c < 0x80)
            ++ascii;
    }
    return ascii * 2 >= probe;
}

// The body as text, or nothing for media. UTF-16 needs its byte-order mark;
// anything else is UTF-8 when it decodes as such and GB18030 otherwise.
std::optional<QString> decodeText(const QByteArray& body)
{
    const bool littleEndian = body.startsWith("\xFF\xFE");
    if (littleEndian || body.startsWith("\xFE\xFF")) {
        // A fetch cut at its size limit may end inside a character.
        const QByteArray units = body.mid(2, (body.size() - 2) & ~qsizetype(1));
        QStringDecoder utf16(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QString text = utf16.decode(units);
        if (utf16.hasError() || !looksLikeUtf16Text(text))
            return std::nullopt;
        return text;
    }
    if (!looksLikeText(body))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(body);
    if (utf8.hasError())
        text = Gb18030Codec::toUnicode(std::string_view(body.constData(), static_cast<size_t>(body.size())));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// "host:port" or "host:port/path", as stations write their server's
// address: QUrl would take the host for a scheme.
bool isHostAndPort(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(?:[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\]):\\d{1,5}(?:[/?#].*)?$"));
    return pattern.match(text).hasMatch();
}

using Entries = PlaylistParser::Result;

void addEntry(Entries& entries, const QString& text, const QUrl& base, const QString& title = QString())
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || entries.entries.size() >= PlaylistParser::MaxEntries)
        return;
    if (isHostAndPort(trimmed))
        trimmed.prepend(QStringLiteral("http://"));
    QUrl url(trimmed);
    if (url.isRelative())
        url = base.resolved(url);
    if (url.isValid()) {
        entries.entries.append(url);
        entries.titles.append(title.simplified());
    }
}

// The five named entities and numeric character references; anything else,
// such as a bare "&" in an address, stays as written.
QString decodeEntities(QStringView text)
{
    static const std::pair<const char16_t*, char16_t> named[] = {
        {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}};
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype semicolon = text[i] == u'&' ? text.mid(i + 1, 10).indexOf(u';') : -1;
        if (semicolon <= 0) {
            out += text[i];
            continue;
        }
        const QStringView name = text.mid(i + 1, semicolon);
        char32_t code = 0;
        if (name.startsWith(u'#')) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
            code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                code = 0;
        } else {
            for (const auto& [entity, character] : named)
                if (name.compare(QStringView(entity), Qt::CaseInsensitive) == 0)
                    code = character;
        }
        if (code == 0) {
            out += text[i];
            continue;
        }
        out += QString::fromUcs4(&code, 1);
        i += semicolon + 1;
    }
    return out;
}

struct MarkupToken {
    enum class Type { StartTag, EndTag, Text };
    Type type = Type::Text;
    QString name;        // of a tag: in lower case, without a namespace prefix
    QStringView content; // of a start tag: its attributes; of text: as written
    bool cdata = false;  // text from a CDATA section: no entities in it
};

// Walks markup as stations write it, seldom well-formed: element tags and
// text in document order, without comments, declarations and processing
// instructions. visit returns false to stop. Linear in the text's length,
// whatever it holds.
template <typename Visit>
void scanMarkup(QStringView text, Visit&& visit)
{
    using Type = MarkupToken::Type;
    bool honourQuotes = true; // dropped after an unclosed quote, so no tag is scanned to the end twice
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'<', pos);
        const qsizetype textEnd = open < 0 ? text.size() : open;
        if (textEnd > pos && !visit(MarkupToken{Type::Text, {}, text.mid(pos, textEnd - pos)}))
            return;
        if (open < 0)
            return;
        const QStringView rest = text.mid(open);
        if (rest.startsWith(u"<!--")) {
            const qsizetype close = text.indexOf(u"-->", open + 4);
            if (close < 0)
                return;
            pos = close + 3;
            continue;
        }
        if (rest.startsWith(u"<![CDATA[", Qt::CaseInsensitive)) {
            const qsizetype close = text.indexOf(u"]]>", open + 9);
            const qsizetype end = close < 0 ? text.size() : close;
            if (!visit(MarkupToken{Type::Text, {}, text.mid(open + 9, end - open - 9), true}) || close < 0)
                return;
            pos = close + 3;
            continue;
        }
        const QChar next = open + 1 < text.size() ? text[open + 1] : QChar();
        if (!next.isLetter() && next != u'/' && next != u'?' && next != u'!') {
            pos = open + 1; // a "<" in text
            continue;
        }
        qsizetype close = -1;
        if (honourQuotes) {
            char16_t quote = 0;
            for (qsizetype i = open + 1; i < text.size() && close < 0; ++i) {
                const char16_t c = text[i].unicode();
                if (quote != 0) {
                    if (c == quote)
                        quote = 0;
                } else if (c == u'"' || c == u'\'') {
                    quote = c;
                } else if (c == u'>') {
                    close = i;
                }
            }
            honourQuotes = close >= 0;
        }
        if (close < 0)
            close = text.indexOf(u'>', open + 1);
        if (close < 0)
            return;
        pos = close + 1;
        QStringView inside = text.mid(open + 1, close - open - 1);
        if (inside.startsWith(u'?') || inside.startsWith(u'!'))
            continue;
        const bool end = inside.startsWith(u'/');
        if (end)
            inside = inside.mid(1);
        const bool empty = inside.endsWith(u'/');
        if (empty)
            inside.chop(1);
        qsizetype nameLength = 0;
        while (nameLength < inside.size()
               && (inside[nameLength].isLetterOrNumber() || inside[nameLength] == u'-' || inside[nameLength] == u'_'
                   || inside[nameLength] == u':' || inside[nameLength] == u'.'))
            ++nameLength;
        if (nameLength == 0)
            continue;
        QStringView name = inside.left(nameLength);
        if (const qsizetype colon = name.lastIndexOf(u':'); colon >= 0)
            name = name.mid(colon + 1);
        MarkupToken token{end ? Type::EndTag : Type::StartTag, name.toString().toLower(), inside.mid(nameLength)};
        if (!visit(token))
            return;
        if (empty && !end && !visit(MarkupToken{Type::EndTag, token.name, {}}))
            return;
    }
}

// The value of an attribute, entities decoded; a null string when absent.
QString attribute(QStringView attributes, QStringView wanted)
{
    qsizetype i = 0;
    const qsizetype size = attributes.size();
    const auto skipSpace = [&] {
        while (i < size && attributes[i].isSpace())
            ++i;
    };
    while (i < size) {
        skipSpace();
        const qsizetype nameStart = i;
        while (i < size && !attributes[i].isSpace() && attributes[i] != u'=')
            ++i;
        const QStringView name = attributes.mid(nameStart, i - nameStart);
        skipSpace();
        if (i >= size || attributes[i] != u'=') {
            if (name.isEmpty())
                ++i;
            continue;
        }
        ++i;
        skipSpace();
        QStringView value;
        if (i < size && (attributes[i] == u'"' || attributes[i] == u'\'')) {
            const qsizetype close = attributes.indexOf(attributes[i], i + 1);
            const qsizetype end = close < 0 ? size : close;
            value = attributes.mid(i + 1, end - i - 1);
            i = end + 1;
        } else {
            const qsizetype valueStart = i;
            while (i < size && !attributes[i].isSpace())
                ++i;
            value = attributes.mid(valueStart, i - valueStart);
        }
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return decodeEntities(value);
    }
    return {};
}

QString rootElement(QStringView text)
{
    QString root;
    scanMarkup(text, [&](const MarkupToken& token) {
        if (token.type == MarkupToken::Type::StartTag)
            root = token.name;
        return root.isEmpty();
    });
    return root;
}

// An error or login page served under a playlist's name.
bool looksLikeWebPage(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("<(?:html|head|body)\\b|<!doctype\\s+html\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(QStringView(text).left(PageProbe)).hasMatch();
}

using Lines = std::vector<std::string_view>;

// The addresses of entries read by the shared line reader, in their order.
Entries addresses(const std::vector<PlaylistLines::Entry>& found, const QUrl& base)
{
    Entries entries{PlaylistParser::Kind::Entries, {}, {}};
    for (const PlaylistLines::Entry& entry : found)
        addEntry(entries, QString::fromUtf8(entry.address.data(), static_cast<qsizetype>(entry.address.size())), base,
                 QString::fromUtf8(entry.title.data(), static_cast<qsizetype>(entry.title.size())));
    return entries;
}

// An INI-style list ([playlist] or [Reference]): its "Key<n>=" entries up to
// the next section, wherever its header is (servers put stray text or blank
// lines before it). Nothing when no line is that header.
std::optional<Entries> sectionEntries(const Lines& lines, std::string_view header, std::string_view key,
                                          const QUrl& base)
{
    const std::optional<std::size_t> found = PlaylistLines::findSection(lines, header);
    if (!found)
        return std::nullopt;
    return addresses(PlaylistLines::numberedEntries(lines, *found + 1, key), base);
}

// A .pls whose "[playlist]" header got lost still names its entries "File1=".
bool hasNumberedFiles(const Lines& lines)
{
    return std::any_of(lines.begin(), lines.end(),
                       [](std::string_view line) { return PlaylistLines::keyNumber(line, "File").has_value(); });
}

// <ref href> and <entryref href> in document order; commented-out ones are
// not references.
Entries parseAsx(const QString& text, const QUrl& base)
{
    Entries entries{PlaylistParser::Kind::Entries, {}, {}};
    scanMarkup(text, [&](const MarkupToken& token) {
        if (token.type == MarkupToken::Type::StartTag
            && (token.name == QLatin1String("ref") || token.name == QLatin1String("entryref")))
            addEntry(entries, attribute(token.content, u"href"), base);
        return entries.entries.size() < PlaylistParser::MaxEntries;
    });
    return entries;
}

// The <location> of each <track>, with the track's <title>. The playlist's own <location> (its
// address) and those under <attribution> or <extension> are not entries.
Entries parseXspf(const QString& text, const QUrl& base)
{
    using Type = MarkupToken::Type;
    Entries entries{PlaylistParser::Kind::Entries, {}, {}};
    bool inTrack = false;
    int extensionDepth = 0;
    std::optional<QString> location;
    std::optional<QString> title;
    // A track may name its title before or after its locations.
    qsizetype trackStart = 0;
    QString trackTitle;
    scanMarkup(text, [&](const MarkupToken& token) {
        if (token.type == Type::Text) {
            const QString content = token.cdata ? token.content.toString() : decodeEntities(token.content);
            if (location)
                *location += content;
            if (title)
                *title += content;
        } else if (token.name == QLatin1String("track")) {
            inTrack = token.type == Type::StartTag;
            location.reset();
            title.reset();
            trackStart = entries.entries.size();
            trackTitle.clear();
        } else if (token.name == QLatin1String("title")) {
            if (token.type == Type::StartTag && inTrack && extensionDepth == 0)
                title.emplace();
            else if (token.type == Type::EndTag && title) {
                trackTitle = title->simplified();
                for (qsizetype i = trackStart; i < entries.titles.size(); ++i)
                    entries.titles[i] = trackTitle;
                title.reset();
            }
        } else if (token.name == QLatin1String("extension")) {
            extensionDepth = std::max(0, extensionDepth + (token.type == Type::StartTag ? 1 : -1));
        } else if (token.name == QLatin1String("location")) {
            if (token.type == Type::StartTag && inTrack && extensionDepth == 0)
                location.emplace();
            else if (token.type == Type::EndTag && location) {
                addEntry(entries, *location, base, trackTitle);
                location.reset();
            }
        }
        return entries.entries.size() < PlaylistParser::MaxEntries;
    });
    return entries;
}

// Plain .m3u and .ram: one address a line; "#" starts a comment and
// "--stop--" ends a RealAudio list.
Entries parseLines(Lines lines, const QUrl& base)
{
    lines.erase(std::find(lines.begin(), lines.end(), std::string_view("--stop--")), lines.end());
    return addresses(PlaylistLines::m3uEntries(lines), base);
}

} // namespace

bool PlaylistParser::isMetafileUrl(const QUrl& url)
{
    static const QStringList suffixes = {
        QStringLiteral(".pls"), QStringLiteral(".m3u"), QStringLiteral(".asx"), QStringLiteral(".wax"),
        QStringLiteral(".wvx"), QStringLiteral(".wmx"), QStringLiteral(".ram"), QStringLiteral(".rpm"),
        QStringLiteral(".xspf")};
    const QString path = url.path();
    return std::any_of(suffixes.begin(), suffixes.end(),
                       [&](const QString& suffix) { return path.endsWith(suffix, Qt::CaseInsensitive); });
}

PlaylistParser::Result PlaylistParser::parse(const QByteArray& body, const QUrl& base)
{
    const std::optional<QString> decoded = decodeText(body);
    if (!decoded)
        return {};
    const QString& text = *decoded;
    // The line reader works on bytes: the text goes to it as UTF-8.
    const QByteArray utf8 = text.toUtf8();
    const Lines lines = PlaylistLines::split(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));

    if (looksLikeWebPage(text))
        return {Kind::WebPage, {}, {}};
    if (text.contains(QStringLiteral("#EXT-X-")))
        return {Kind::Hls, {}, {}};
    if (auto entries = sectionEntries(lines, "[playlist]", "File", base))
        return std::move(*entries);
    if (auto entries = sectionEntries(lines, "[Reference]", "Ref", base))
        return std::move(*entries);

    const bool markup = text.trimmed().startsWith(QLatin1Char('<'));
    const QString root = markup ? rootElement(text) : QString();
    if (root == QLatin1String("asx"))
        return parseAsx(text, base);
    if (root == QLatin1String("playlist"))
        return parseXspf(text, base);
    if (markup)
        return {}; // some other XML: let GStreamer say what it is
    if (hasNumberedFiles(lines))
        return addresses(PlaylistLines::numberedEntries(lines, 0), base);
    return parseLines(lines, base);
}
