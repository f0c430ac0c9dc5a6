#include "tests/player/directory/DirectoryMock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

// Numbers run from 1 and are worked into the name, the uuid, the homepage and the stream address,
// so a test can tell from any of these which station it has. A count of 0 gives an empty array,
// which is a valid answer without results.
QByteArray DirectoryMock::stationsJson(int count, const QString& prefix, const QString& streamUrl)
{
    static const char* const Countries[] = {"Austria", "China", "France"};
    static const char* const Codes[] = {"AT", "CN", "FR"};
    QJsonArray stations;
    for (int n = 1; n <= count; ++n) {
        const QString number = QString::number(n);
        // Countries go round in threes, starting at the second: station 1 is in China, 2 in
        // France, 3 in Austria, 4 in China again. Votes fall and clicks rise with the number, so
        // the two orders differ.
        const int c = n % 3;
        stations.append(QJsonObject{
            {QStringLiteral("stationuuid"), QStringLiteral("uuid-") + number},
            {QStringLiteral("name"), prefix + QLatin1Char(' ') + number},
            {QStringLiteral("url"), streamUrl + QStringLiteral("?") + number},
            {QStringLiteral("url_resolved"), streamUrl + QStringLiteral("?") + number},
            {QStringLiteral("homepage"), QStringLiteral("https://station") + number + QStringLiteral(".example/")},
            {QStringLiteral("favicon"), QString()},
            {QStringLiteral("tags"), QStringLiteral("jazz,smooth jazz,bebop")},
            {QStringLiteral("country"), QLatin1String(Countries[c])},
            {QStringLiteral("countrycode"), QLatin1String(Codes[c])},
            {QStringLiteral("language"), QStringLiteral("english")},
            {QStringLiteral("codec"), QStringLiteral("MP3")},
            {QStringLiteral("bitrate"), 128},
            {QStringLiteral("lastcheckok"), 1},
            {QStringLiteral("votes"), 1000 - n},
            {QStringLiteral("clickcount"), n},
        });
    }
    return QJsonDocument(stations).toJson(QJsonDocument::Compact);
}

DirectoryMock::DirectoryMock(int stations, const QString& streamUrl)
{
    answerSearches(HttpReply::ok(stationsJson(stations, QStringLiteral("Jazz"), streamUrl)));
    // Countries and languages are set with `route`, while the searches and the tags accept any
    // query after their path.
    m_server.route("/json/countries",
                   HttpReply::ok(R"J([{"name":"Austria","iso_3166_1":"AT","stationcount":310},
                                     {"name":"China","iso_3166_1":"CN","stationcount":720},
                                     {"name":"France","iso_3166_1":"FR","stationcount":1400}])J"));
    m_server.route("/json/languages", HttpReply::ok(R"J([{"name":"chinese","stationcount":800},
                                                         {"name":"english","stationcount":9000}])J"));
    m_server.routeAnyQuery("/json/tags", HttpReply::ok(R"J([{"name":"jazz","stationcount":2100},
                                                           {"name":"news","stationcount":3000}])J"));
    // Click addresses exist for the first 50 stations at most, however many the search lists.
    for (int n = 1; n <= std::min(stations, 50); ++n)
        m_server.route("/json/url/uuid-" + QByteArray::number(n),
                       HttpReply::ok(R"J({"ok":true,"message":"retrieved station url"})J"));
    // Whether the variable was set is kept apart from its value, because qgetenv gives an empty
    // array both for an unset variable and for an empty one.
    m_hadUrl = qEnvironmentVariableIsSet("ONDALO_DIRECTORY_URL");
    m_previousUrl = qgetenv("ONDALO_DIRECTORY_URL");
    qputenv("ONDALO_DIRECTORY_URL", baseUrl().toUtf8());
}

DirectoryMock::~DirectoryMock()
{
    if (m_hadUrl)
        qputenv("ONDALO_DIRECTORY_URL", m_previousUrl);
    else
        qunsetenv("ONDALO_DIRECTORY_URL");
}
