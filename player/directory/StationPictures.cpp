/*
 * Links a stream address to its picture in two steps: an INI file in the picture folder gives the
 * picture's address, and a hash of that address gives the file name. The index is opened anew for
 * each call, so the object holds nothing but the folder.
 */
#include "player/directory/StationPictures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Keys of the index: an address may hold any character, a key may not.
QString keyOf(const QString& streamUrl)
{
    // The result is 40 hex digits, fit for a file name as well; the slashes of a raw address would
    // act as separators in both uses.
    return QString::fromLatin1(QCryptographicHash::hash(streamUrl.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

StationPictures::StationPictures(QString folder) : m_folder(std::move(folder)) {}

QString StationPictures::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/ondalo/favicons");
}

// FaviconCache names its files through this too, which is how pictureFileUrl() finds what it
// saved.
QString StationPictures::pictureFile(const QString& folder, const QString& pictureUrl)
{
    // The size in the name: pictures kept smaller by earlier runs are not taken.
    return folder + QLatin1Char('/') + keyOf(pictureUrl) + QStringLiteral("-64.png");
}

QString StationPictures::indexFile() const
{
    return m_folder + QStringLiteral("/stations.ini");
}

void StationPictures::remember(const QString& streamUrl, const QString& pictureUrl)
{
    if (streamUrl.isEmpty() || !QDir().mkpath(m_folder))
        return;
    QSettings index(indexFile(), QSettings::IniFormat);
    if (pictureUrl.isEmpty())
        index.remove(keyOf(streamUrl));
    else
        index.setValue(keyOf(streamUrl), pictureUrl);
}

QString StationPictures::pictureFileUrl(const QString& streamUrl) const
{
    if (streamUrl.isEmpty() || !QFileInfo::exists(indexFile()))
        return QString();
    const QString picture = QSettings(indexFile(), QSettings::IniFormat).value(keyOf(streamUrl)).toString();
    if (picture.isEmpty())
        return QString();
    // The index entry can outlive its picture, since trimming the folder removes only PNG files;
    // hence the check before an address is given out.
    const QString file = pictureFile(m_folder, picture);
    return QFileInfo::exists(file) ? QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) : QString();
}
