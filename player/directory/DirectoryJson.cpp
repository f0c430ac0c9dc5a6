#include "player/directory/DirectoryJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>

namespace DirectoryJson {
namespace {

// One line of at most MaxTextLength characters: control characters (line
// breaks would split a tree-file line) become spaces.
QString cleanText(const QString& raw)
{
    QString text = raw.left(MaxTextLength);
    // The cut can fall between the two halves of a pair. If the character at position 1000 is a
    // first half, it is dropped and 999 remain.
    if (text.size() == MaxTextLength && text.back().isHighSurrogate())
        text.chop(1);
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    // Trimmed after the replacement, so line breaks at the ends vanish too and a text of nothing
    // but control characters becomes empty, which makes a name count as missing.
    return text.trimmed();
}

QString textOf(const QJsonObject& object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? cleanText(value.toString()) : QString();
}

// A number, or a number written as text, as the directory has sent both.
qint64 numberOf(const QJsonObject& object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (value.isDouble()) {
        const double number = value.toDouble();
        // The bound keeps the cast within qint64 and also refuses infinity. Fractions are cut off:
        // 128.7 gives 128, and -1 gives 0.
        return number >= 0 && number < 1e15 ? static_cast<qint64>(number) : 0;
    }
    if (value.isString()) {
        bool ok = false;
        // " 128 " gives 128, while "12.5" and "-5" give 0.
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        return ok && number >= 0 ? number : 0;
    }
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return 0;
}

// The array of an answer, or why there is none. Invalid UTF-8 is read again
// with replacement characters, so one bad name costs no more than its letters.
QJsonArray arrayOf(const QByteArray& json, Problem& problem)
{
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // The second parse overwrites error, so the test below judges whichever attempt came last.
    if (error.error == QJsonParseError::IllegalUTF8String)
        document = QJsonDocument::fromJson(QString::fromUtf8(json).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        problem = Problem::NotJson;
        return {};
    }
    if (!document.isArray()) {
        problem = Problem::NotAList;
        return {};
    }
    return document.array();
}

// The first entries of an array answer, closed again: what a server sends
// past them is never parsed, so its size costs no memory beyond its bytes.
// The whole answer when it is no array or has no more entries than these.
QByteArray firstEntries(const QByteArray& json, int entries)
{
    qsizetype i = 0;
    while (i < json.size() && QChar::isSpace(static_cast<uchar>(json.at(i))))
        ++i;
    if (entries < 1 || i == json.size() || json.at(i) != '[')
        return json;
    int depth = 0;
    int ended = 0; // entries followed by a comma
    bool inString = false;
    bool escaped = false;
    for (; i < json.size(); ++i) {
        const char c = json.at(i);
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (--depth <= 0)
                return json; // the array ends here
        } else if (c == ',' && depth == 1 && ++ended == entries) {
            return json.left(i) + ']';
        }
    }
    return json;
}

// When the directory last checked the stream: the ISO 8601 field, else the
// older "yyyy-MM-dd HH:mm:ss" one, both in UTC.
QDateTime timeOf(const QJsonObject& object)
{
    QDateTime time = QDateTime::fromString(textOf(object, QLatin1String("lastchecktime_iso8601")), Qt::ISODate);
    if (!time.isValid()) {
        time = QDateTime::fromString(textOf(object, QLatin1String("lastchecktime")), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        time.setTimeZone(QTimeZone::utc());
    }
    return time.isValid() ? time.toUTC() : QDateTime();
}

} // namespace

bool isWebAddress(const QString& text)
{
    if (text.isEmpty() || text.contains(QLatin1Char(' ')))
        return false;
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

StationList readStations(const QByteArray& json, int maxEntries)
{
    StationList list;
    const QJsonArray entries = arrayOf(firstEntries(json, maxEntries), list.problem);
    const qsizetype read = std::min<qsizetype>(entries.size(), std::max(maxEntries, 0));
    list.stations.reserve(read);
    for (qsizetype i = 0; i < read; ++i) {
        const QJsonObject object = entries.at(i).toObject();
        DirectoryStation station;
        station.name = textOf(object, QLatin1String("name"));
        station.streamUrl = textOf(object, QLatin1String("url_resolved"));
        if (!isWebAddress(station.streamUrl))
            station.streamUrl = textOf(object, QLatin1String("url"));
        if (station.name.isEmpty() || !isWebAddress(station.streamUrl)) {
            ++list.skipped;
            continue;
        }
        station.uuid = textOf(object, QLatin1String("stationuuid"));
        station.homepage = textOf(object, QLatin1String("homepage"));
        if (!isWebAddress(station.homepage))
            station.homepage.clear();
        station.favicon = textOf(object, QLatin1String("favicon"));
        if (!isWebAddress(station.favicon))
            station.favicon.clear();
        station.tags = textOf(object, QLatin1String("tags"));
        station.country = textOf(object, QLatin1String("country"));
        station.countryCode = textOf(object, QLatin1String("countrycode"));
        station.language = textOf(object, QLatin1String("language"));
        station.codec = textOf(object, QLatin1String("codec"));
        station.bitrate = static_cast<int>(std::min<qint64>(numberOf(object, QLatin1String("bitrate")), 1000000));
        station.lastCheckOk = !object.contains(QLatin1String("lastcheckok"))
            || numberOf(object, QLatin1String("lastcheckok")) != 0;
        station.lastCheckTime = timeOf(object);
        station.votes = numberOf(object, QLatin1String("votes"));
        station.clickCount = numberOf(object, QLatin1String("clickcount"));
        list.stations.push_back(std::move(station));
    }
    return list;
}

// Only the name is required here: a missing code stays empty and a missing station count becomes
// 0.
CategoryList readCategories(const QByteArray& json)
{
    CategoryList list;
    const QJsonArray entries = arrayOf(json, list.problem);
    list.categories.reserve(entries.size());
    for (const QJsonValue& entry : entries) {
        const QJsonObject object = entry.toObject();
        DirectoryCategory category;
        category.name = textOf(object, QLatin1String("name"));
        if (category.name.isEmpty()) {
            ++list.skipped;
            continue;
        }
        category.code = textOf(object, QLatin1String("iso_3166_1"));
        category.stationCount = numberOf(object, QLatin1String("stationcount"));
        list.categories.push_back(std::move(category));
    }
    return list;
}

} // namespace DirectoryJson
