#pragma once
// One station of the public station directory, and one entry of its lists
// of countries, languages and tags, as the directory's JSON answers give them.

#include <QDateTime>
#include <QString>
#include <QVector>

struct DirectoryStation {
    QString uuid;
    QString name;
    QString streamUrl; // the resolved address when the directory has one, else the given one
    QString homepage;
    QString favicon;
    QString tags; // comma-separated, as the directory sends them
    QString country;
    QString countryCode;
    QString language;
    QString codec;
    int bitrate = 0; // kbit/s, 0 unknown
    bool lastCheckOk = true;
    QDateTime lastCheckTime; // the directory's last check of the stream, in UTC; invalid: not told
    qint64 votes = 0;
    qint64 clickCount = 0;
};

// A country, language or tag with the number of stations it has.
struct DirectoryCategory {
    QString name;
    QString code; // a country's ISO 3166-1 code when given
    qint64 stationCount = 0;
};

using DirectoryStations = QVector<DirectoryStation>;
using DirectoryCategories = QVector<DirectoryCategory>;
