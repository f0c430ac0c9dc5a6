#pragma once
// What a station search asks the directory, and the request path it makes.

#include <QString>

struct DirectoryQuery {
    enum class Order { Votes, ClickCount, Name };

    QString name;
    QString country;     // a country's name, used when it has no code
    QString countryCode; // ISO 3166-1, preferred over the name
    QString language;
    QString tag;
    Order order = Order::Votes;
    bool hideBroken = true;
    int limit = 500;
    int offset = 0;

    // "/json/stations/search?..." with every value percent-encoded. Most
    // votes and most listened come first; names in alphabetical order.
    QString path() const;

    // What the window shows before any search: the most listened stations
    // that play, of the country with that code, or of every country when empty.
    static DirectoryQuery mostListened(const QString& countryCode = QString());
};

// The request path of the directory's list of countries, languages or tags.
enum class DirectoryList { Countries, Languages, Tags };
QString directoryListPath(DirectoryList list);
// The request path that counts a click on a station.
QString directoryClickPath(const QString& stationUuid);
