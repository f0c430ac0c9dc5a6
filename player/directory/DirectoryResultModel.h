#pragma once
// The stations a search found, as rows of a table: name (with the station's
// picture), country (named in the interface's language), tags, codec and
// bit rate; a row's tool tip tells the rest of what the directory knows. More rows are asked for when
// the view reaches the end of those it has, up to MaxRows: a server that
// never stops having more cannot fill the memory.

#include "player/directory/DirectoryStation.h"

#include <QAbstractTableModel>

class FaviconCache;

class DirectoryResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, CountryColumn, TagsColumn, CodecColumn, BitrateColumn, ColumnCount };
    // A few megabytes of rows; more than anyone scrolls through.
    static constexpr int MaxRows = 10000;

    explicit DirectoryResultModel(FaviconCache* pictures = nullptr, QObject* parent = nullptr);

    // The name of the country with that code in the interface's language;
    // given (the directory's English name) when the code names none.
    static QString countryName(const QString& code, const QString& given);
    // The station's details, a line each: name, stream, homepage, language,
    // format and bit rate, votes, and the directory's last check.
    static QString detailsOf(const DirectoryStation& station);

    // The rows of a new search; more: the directory may have further pages.
    // Rows past MaxRows are left out, and no more are asked for then.
    void setStations(DirectoryStations stations, bool more);
    void appendStations(const DirectoryStations& stations, bool more);
    void clear();
    // MaxRows rows are here.
    bool isFull() const { return m_stations.size() >= MaxRows; }
    const DirectoryStation& station(int row) const { return m_stations.at(row); }
    const DirectoryStations& stations() const { return m_stations; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

Q_SIGNALS:
    // The view wants the next page; asked once until rows or clear() come.
    void moreWanted(int offset);

private:
    void onPictureReady(const QString& url);

    DirectoryStations m_stations;
    FaviconCache* m_pictures;
    bool m_more = false;
    bool m_asked = false;
};
