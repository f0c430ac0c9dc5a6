/*
 * Holds the stations of one search as rows of a flat table and pages through the directory when
 * the view asks. setStations() replaces the rows and appendStations() adds a page; both cut at
 * MaxRows and note whether more may follow. canFetchMore() and fetchMore() turn that note into a
 * single moreWanted() signal, and no second one goes out until new rows or a clear() have come in.
 * data() takes its text from the rows and its pictures from the FaviconCache, whose ready signal
 * repaints the name column.
 */
#include "player/directory/DirectoryResultModel.h"

#include "platform/text/CountryNames.h"
#include "player/directory/FaviconCache.h"

#include <QIcon>
#include <QStringList>

#include <algorithm>

DirectoryResultModel::DirectoryResultModel(FaviconCache* pictures, QObject* parent)
    : QAbstractTableModel(parent), m_pictures(pictures)
{
    if (m_pictures)
        connect(m_pictures, &FaviconCache::ready, this, &DirectoryResultModel::onPictureReady);
}

QString DirectoryResultModel::countryName(const QString& code, const QString& given)
{
    // The English translation says "en" here: country names follow the interface.
    const QString name = CountryNames::name(code, tr("zh", "the ISO 639 code of the language country names are shown in"));
    return name.isEmpty() ? given : name;
}

QString DirectoryResultModel::detailsOf(const DirectoryStation& station)
{
    QStringList lines{station.name, station.streamUrl};
    if (!station.homepage.isEmpty())
        lines << tr("主页：%1").arg(station.homepage);
    if (!station.language.isEmpty())
        lines << tr("语言：%1").arg(station.language);
    if (!station.codec.isEmpty() || station.bitrate > 0) {
        // Reached when at least one of the two is known: no codec at 128 kbit/s reads "未知格式，128
        // kbit/s", while MP3 with bit rate 0 reads "MP3" with no rate.
        const QString codec = station.codec.isEmpty() ? tr("未知格式") : station.codec;
        lines << (station.bitrate > 0 ? tr("格式：%1，%2 kbit/s").arg(codec).arg(station.bitrate) : tr("格式：%1").arg(codec));
    }
    lines << tr("投票：%1").arg(station.votes);
    const QString state = station.lastCheckOk ? tr("可以播放") : tr("无法播放");
    if (station.lastCheckTime.isValid())
        lines << tr("目录上次检查：%1，%2")
                     .arg(station.lastCheckTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), state);
    else
        lines << tr("目录上次检查：%1").arg(state);
    return lines.join(QLatin1Char('\n'));
}

void DirectoryResultModel::setStations(DirectoryStations stations, bool more)
{
    beginResetModel();
    m_stations = std::move(stations);
    if (m_stations.size() > MaxRows)
        m_stations.resize(MaxRows);
    // Judged after the cut: once MaxRows rows are kept, isFull() is true and paging ends even if
    // the directory has more.
    m_more = more && !isFull();
    m_asked = false;
    endResetModel();
}

void DirectoryResultModel::appendStations(const DirectoryStations& stations, bool more)
{
    // Cleared even when the page brings no rows, or canFetchMore() would stay false for the rest
    // of the search.
    m_asked = false;
    // What still fits: with 9,950 rows and a page of 100, taken is 50 and rows 9950 to 9999 are
    // inserted. A full model gives 0, and the insert is skipped because beginInsertRows() needs a
    // last row no smaller than the first.
    const qsizetype taken = std::min<qsizetype>(stations.size(), MaxRows - m_stations.size());
    if (taken > 0) {
        const int first = static_cast<int>(m_stations.size());
        beginInsertRows({}, first, first + static_cast<int>(taken) - 1);
        m_stations += stations.mid(0, taken);
        endInsertRows();
    }
    m_more = more && !isFull();
}

void DirectoryResultModel::clear()
{
    setStations({}, false);
}

int DirectoryResultModel::rowCount(const QModelIndex& parent) const
{
    // The cells of a table have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_stations.size());
}

int DirectoryResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DirectoryResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_stations.size())
        return {};
    const DirectoryStation& station = m_stations.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case NameColumn:
            return station.name;
        case CountryColumn:
            return countryName(station.countryCode, station.country);
        case TagsColumn:
            return station.tags;
        case CodecColumn:
            return station.codec;
        case BitrateColumn:
            // An unknown rate leaves the cell empty instead of showing 0.
            return station.bitrate > 0 ? QVariant(station.bitrate) : QVariant();
        default:
            return {};
        }
    }
    if (role == Qt::ToolTipRole && index.column() != TagsColumn)
        return detailsOf(station);
    if (role == Qt::ToolTipRole && index.column() == TagsColumn)
        return station.tags;
    if (role == Qt::TextAlignmentRole && index.column() == BitrateColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::DecorationRole && index.column() == NameColumn && m_pictures) {
        // Asked only for the rows drawn: the pictures come as the list scrolls.
        const QPixmap picture = m_pictures->pixmap(station.favicon);
        return picture.isNull() ? QVariant() : QVariant(picture);
    }
    return {};
}

QVariant DirectoryResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return tr("电台名");
    case CountryColumn:
        return tr("国家");
    case TagsColumn:
        return tr("标签");
    case CodecColumn:
        return tr("格式");
    case BitrateColumn:
        return tr("码率");
    default:
        return {};
    }
}

bool DirectoryResultModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_more && !m_asked;
}

void DirectoryResultModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // Set before the signal goes out, so a view that asks again while the answer is under way
    // causes no second request. A failed request leaves it set; the next setStations() or
    // appendStations() clears it.
    m_asked = true;
    Q_EMIT moreWanted(static_cast<int>(m_stations.size()));
}

void DirectoryResultModel::onPictureReady(const QString& url)
{
    // Without rows the range below would end at row -1, which is no valid index.
    if (m_stations.isEmpty())
        return;
    // Only the rows drawn repaint; finding the rows of url would cost more.
    Q_UNUSED(url)
    Q_EMIT dataChanged(index(0, NameColumn), index(static_cast<int>(m_stations.size()) - 1, NameColumn),
                       {Qt::DecorationRole});
}
