/*
 * Maps the player's state to MPRIS values and checks the addresses that come in from the bus.
 * Incoming URIs go through isOpenableUri() and then addressOf(), which parse alike, so what was
 * checked is what gets played. Outgoing values are computed from a RemoteState alone, with uriOf()
 * turning file paths back into URIs. changedPlayerProperties() runs the same mappings on two
 * states, so a reported change carries the value that a read of the property would give.
 */
#include "player/services/mpris/MprisProperties.h"

#include <QCryptographicHash>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace Mpris {

QStringList supportedUriSchemes()
{
    return {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mms"), QStringLiteral("rtsp"),
            QStringLiteral("file")};
}

QStringList supportedMimeTypes()
{
    // The playlists the menu entry claims, then the audio files it opens when
    // the user chooses it for one; each checked with a file of its kind.
    return {
        QStringLiteral("audio/x-scpls"),
        QStringLiteral("audio/x-mpegurl"),
        QStringLiteral("application/vnd.apple.mpegurl"),
        QStringLiteral("application/xspf+xml"),
        QStringLiteral("audio/x-ms-asx"),
        QStringLiteral("application/ram"),
        QStringLiteral("audio/mpeg"),
        QStringLiteral("audio/aac"),
        QStringLiteral("audio/mp4"),
        QStringLiteral("audio/ogg"),
        QStringLiteral("audio/x-vorbis+ogg"),
        QStringLiteral("audio/x-opus+ogg"),
        QStringLiteral("audio/x-flac+ogg"),
        QStringLiteral("audio/flac"),
        QStringLiteral("audio/x-wav"),
        QStringLiteral("audio/x-ms-wma"),
    };
}

namespace {

// Network addresses strictly; a file's address may also come with its
// spaces and characters unencoded, as some file managers send it.
QUrl parsedUri(const QString& uri)
{
    const QUrl strict(uri, QUrl::StrictMode);
    if (strict.isValid() || !uri.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return strict;
    return QUrl(uri, QUrl::TolerantMode);
}

// A file that is there, of a type the player takes (by its name, else its content).
bool isPlayableFile(const QString& path)
{
    // Turns away folders as well as missing files.
    if (!QFileInfo(path).isFile())
        return false;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    const QStringList supported = supportedMimeTypes();
    // inherits() holds for the type itself and for types derived from it, so a more specific kind
    // of a listed type passes too.
    return std::any_of(supported.begin(), supported.end(), [&](const QString& name) { return type.inherits(name); });
}

} // namespace

bool isOpenableUri(const QString& uri)
{
    const QUrl url = parsedUri(uri);
    if (!url.isValid())
        return false;
    if (url.isLocalFile()) // of this machine only
        return (url.host().isEmpty() || url.host() == QLatin1String("localhost")) && isPlayableFile(url.toLocalFile());
    // Local files have returned above, so the "file" entry of the list does not matter here. The
    // host test refuses an address such as "http:stream".
    return !url.host().isEmpty() && supportedUriSchemes().contains(url.scheme().toLower());
}

QString addressOf(const QString& uri)
{
    const QUrl url = parsedUri(uri);
    return url.isLocalFile() ? url.toLocalFile() : uri;
}

QString uriOf(const QString& address)
{
    const QString trimmed = address.trimmed();
    const QUrl url(trimmed);
    if (trimmed.startsWith(QLatin1Char('/')) || url.isLocalFile())
        return QUrl::fromLocalFile(url.isLocalFile() ? url.toLocalFile() : trimmed).toString(QUrl::FullyEncoded);
    return address;
}

QString playbackStatusOf(const RemoteState& state)
{
    if (state.playing)
        return QStringLiteral("Playing");
    return state.paused ? QStringLiteral("Paused") : QStringLiteral("Stopped");
}

namespace {

// One id per stream address; a path element allows only letters, digits and "_".
QDBusObjectPath trackIdOf(const QString& url)
{
    // The first 16 of the 40 hex digits keep the id short and within the allowed characters. The
    // same address gives the same id each time.
    const QByteArray digest = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDBusObjectPath(QStringLiteral("/org/ondalo/stream/s") + QString::fromLatin1(digest));
}

} // namespace

QVariantMap metadataOf(const RemoteState& state, const QString& artUrl)
{
    // Name, title and address left in the state are not shown once nothing plays or is paused.
    if (!state.playing && !state.paused)
        return {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(QLatin1String(NoTrack)))}};
    QVariantMap metadata{{QStringLiteral("mpris:trackid"), QVariant::fromValue(trackIdOf(state.url))}};
    // With the stream title "Song" from station "Radio", the title is "Song" and the artist
    // "Radio"; without a stream title both read "Radio".
    const QString title = state.streamTitle.isEmpty() ? state.stationName : state.streamTitle;
    if (!title.isEmpty())
        metadata.insert(QStringLiteral("xesam:title"), title);
    // MPRIS defines the artist as a list of strings but the album as a single one, hence the
    // different types.
    if (!state.stationName.isEmpty()) {
        // Shells show the artist under the title: the station is who sends it.
        metadata.insert(QStringLiteral("xesam:artist"), QStringList{state.stationName});
        metadata.insert(QStringLiteral("xesam:album"), state.stationName);
    }
    if (!state.url.isEmpty())
        metadata.insert(QStringLiteral("xesam:url"), uriOf(state.url));
    const QString picture = state.pictureUrl.isEmpty() ? artUrl : state.pictureUrl;
    if (!picture.isEmpty())
        metadata.insert(QStringLiteral("mpris:artUrl"), picture);
    return metadata;
}

QString installedIconUrl()
{
    // The bitmap is preferred, and the scalable icon is looked for when there is none.
    for (const char* icon : {"icons/hicolor/256x256/apps/ondalo.png", "icons/hicolor/scalable/apps/ondalo.svg"}) {
        const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QLatin1String(icon));
        if (!path.isEmpty())
            return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    }
    return QString();
}

bool canPlayOf(const RemoteState& state)
{
    // While something plays this stays true, even if the state's own flag is off.
    return state.canPlay || state.playing;
}

double volumeOf(int position)
{
    // The cast comes before the division, which would otherwise be done in integers and give 0 for
    // each position below the top.
    return static_cast<double>(qBound(0, position, PlayerRemote::VolumeSteps)) / PlayerRemote::VolumeSteps;
}

std::optional<int> volumePositionOf(double volume)
{
    // Tested first because NaN compares false with everything, so qBound() could not bring it into
    // range for the rounding.
    if (std::isnan(volume))
        return std::nullopt;
    // Rounding instead of cutting off lets a value from volumeOf() return to its own position,
    // even if the product falls a hair short of it.
    return static_cast<int>(std::lround(qBound(0.0, volume, 1.0) * PlayerRemote::VolumeSteps));
}

// Status and CanPlay are compared as the bus sees them, not as raw fields: if canPlay flips while
// a stream plays, CanPlay stays true and is not reported. The map is empty when no value differs.
QVariantMap changedPlayerProperties(const RemoteState& before, const RemoteState& after, const QString& artUrl)
{
    QVariantMap changed;
    if (playbackStatusOf(before) != playbackStatusOf(after))
        changed.insert(QStringLiteral("PlaybackStatus"), playbackStatusOf(after));
    const QVariantMap metadata = metadataOf(after, artUrl);
    if (metadataOf(before, artUrl) != metadata)
        changed.insert(QStringLiteral("Metadata"), metadata);
    if (before.volume != after.volume)
        changed.insert(QStringLiteral("Volume"), volumeOf(after.volume));
    if (canPlayOf(before) != canPlayOf(after))
        changed.insert(QStringLiteral("CanPlay"), canPlayOf(after));
    // One flag stands behind both properties, so they are reported together.
    if (before.canStep != after.canStep) {
        changed.insert(QStringLiteral("CanGoNext"), after.canStep);
        changed.insert(QStringLiteral("CanGoPrevious"), after.canStep);
    }
    return changed;
}

} // namespace Mpris
