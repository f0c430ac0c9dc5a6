#include "MprisProperties.h"

#include <QCryptographicHash>
#include <QDBusObjectPath>
#include <QUrl>

#include <cmath>

namespace Mpris {

QStringList supportedUriSchemes()
{
    return {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mms"), QStringLiteral("rtsp")};
}

QStringList supportedMimeTypes()
{
    return {
        QStringLiteral("audio/mpeg"),
        QStringLiteral("audio/aac"),
        QStringLiteral("audio/aacp"),
        QStringLiteral("audio/ogg"),
        QStringLiteral("audio/x-vorbis+ogg"),
        QStringLiteral("audio/opus"),
        QStringLiteral("audio/flac"),
        QStringLiteral("audio/x-wav"),
        QStringLiteral("audio/x-ms-wma"),
        QStringLiteral("audio/x-pn-realaudio"),
        QStringLiteral("audio/vnd.rn-realaudio"),
        QStringLiteral("audio/x-scpls"),
        QStringLiteral("audio/x-mpegurl"),
        QStringLiteral("audio/mpegurl"),
        QStringLiteral("application/vnd.apple.mpegurl"),
        QStringLiteral("application/xspf+xml"),
        QStringLiteral("video/x-ms-asf"),
        QStringLiteral("video/x-ms-wax"),
    };
}

bool isOpenableUri(const QString& uri)
{
    const QUrl url(uri, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && supportedUriSchemes().contains(url.scheme().toLower());
}

QString playbackStatusOf(const RemoteState& state)
{
    return state.playing ? QStringLiteral("Playing") : QStringLiteral("Stopped");
}

namespace {

// One id per stream address; a path element allows only letters, digits and "_".
QDBusObjectPath trackIdOf(const QString& url)
{
    const QByteArray digest = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDBusObjectPath(QStringLiteral("/org/ondalo/stream/s") + QString::fromLatin1(digest));
}

} // namespace

QVariantMap metadataOf(const RemoteState& state)
{
    if (!state.playing)
        return {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(QLatin1String(NoTrack)))}};
    QVariantMap metadata{{QStringLiteral("mpris:trackid"), QVariant::fromValue(trackIdOf(state.url))}};
    const QString title = state.streamTitle.isEmpty() ? state.stationName : state.streamTitle;
    if (!title.isEmpty())
        metadata.insert(QStringLiteral("xesam:title"), title);
    if (!state.stationName.isEmpty())
        metadata.insert(QStringLiteral("xesam:album"), state.stationName);
    if (!state.url.isEmpty())
        metadata.insert(QStringLiteral("xesam:url"), state.url);
    return metadata;
}

bool canPlayOf(const RemoteState& state)
{
    return state.canPlay || state.playing;
}

double volumeOf(int position)
{
    return static_cast<double>(qBound(0, position, PlayerRemote::VolumeSteps)) / PlayerRemote::VolumeSteps;
}

std::optional<int> volumePositionOf(double volume)
{
    if (std::isnan(volume))
        return std::nullopt;
    return static_cast<int>(std::lround(qBound(0.0, volume, 1.0) * PlayerRemote::VolumeSteps));
}

QVariantMap changedPlayerProperties(const RemoteState& before, const RemoteState& after)
{
    QVariantMap changed;
    if (playbackStatusOf(before) != playbackStatusOf(after))
        changed.insert(QStringLiteral("PlaybackStatus"), playbackStatusOf(after));
    const QVariantMap metadata = metadataOf(after);
    if (metadataOf(before) != metadata)
        changed.insert(QStringLiteral("Metadata"), metadata);
    if (before.volume != after.volume)
        changed.insert(QStringLiteral("Volume"), volumeOf(after.volume));
    if (canPlayOf(before) != canPlayOf(after))
        changed.insert(QStringLiteral("CanPlay"), canPlayOf(after));
    return changed;
}

} // namespace Mpris
