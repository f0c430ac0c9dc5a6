/*
 * Turns search criteria and list choices into the path and query text that DirectoryClient puts
 * behind a server's address. Empty criteria are left out, while order, limit and offset are always
 * sent.
 */
#include "player/directory/DirectoryQuery.h"

#include <QUrl>
#include <QStringList>

namespace {

QString orderName(DirectoryQuery::Order order)
{
    switch (order) {
    case DirectoryQuery::Order::ClickCount:
        return QStringLiteral("clickcount");
    case DirectoryQuery::Order::Name:
        return QStringLiteral("name");
    case DirectoryQuery::Order::Votes:
        break;
    }
    return QStringLiteral("votes");
}

} // namespace

// For mostListened("DE") the query reads
// countrycode=DE&order=clickcount&reverse=true&hidebroken=true&limit=500&offset=0.
QString DirectoryQuery::path() const
{
    // Built by hand: QUrlQuery leaves "+" and "&" in values as they are, and a name may hold both.
    QStringList items;
    const auto add = [&items](const char* key, const QString& value) {
        // Percent-encoding yields plain ASCII, so fromLatin1() loses nothing: "R&B" becomes
        // "R%26B" and cannot be taken for a second item.
        items << QLatin1String(key) + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    if (!name.isEmpty())
        add("name", name);
    // Only one of the two is sent; a country name beside a code is ignored.
    if (!countryCode.isEmpty())
        add("countrycode", countryCode);
    else if (!country.isEmpty())
        add("country", country);
    if (!language.isEmpty())
        add("language", language);
    if (!tag.isEmpty())
        add("tag", tag);
    add("order", orderName(order));
    // Counts are wanted highest first, names from A onwards, so only the name order goes
    // unreversed.
    if (order != Order::Name)
        add("reverse", QStringLiteral("true"));
    if (hideBroken)
        add("hidebroken", QStringLiteral("true"));
    add("limit", QString::number(limit));
    add("offset", QString::number(offset));
    return QStringLiteral("/json/stations/search?") + items.join(QLatin1Char('&'));
}

DirectoryQuery DirectoryQuery::mostListened(const QString& countryCode)
{
    DirectoryQuery query;
    query.countryCode = countryCode;
    query.order = Order::ClickCount;
    query.hideBroken = true;
    return query;
}

QString directoryListPath(DirectoryList list)
{
    switch (list) {
    case DirectoryList::Countries:
        return QStringLiteral("/json/countries");
    case DirectoryList::Languages:
        return QStringLiteral("/json/languages");
    case DirectoryList::Tags:
        break;
    }
    // Tens of thousands of tags exist; the most used are enough for a filter.
    return QStringLiteral("/json/tags?order=stationcount&reverse=true&hidebroken=true&limit=500");
}

QString directoryClickPath(const QString& stationUuid)
{
    // Encoded so that a "?" or "/" in the id cannot end the path segment early.
    return QStringLiteral("/json/url/") + QString::fromLatin1(QUrl::toPercentEncoding(stationUuid));
}
