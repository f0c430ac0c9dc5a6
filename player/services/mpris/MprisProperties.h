#pragma once
// What the player's state looks like on the bus: the names of the media
// player object and the values of the properties that change while it runs.
// Plain functions, so the mapping is tested without a bus.

#include "player/services/mpris/PlayerRemote.h"

#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace Mpris {

inline constexpr char ServiceName[] = "org.mpris.MediaPlayer2.ondalo";
inline constexpr char ObjectPath[] = "/org/mpris/MediaPlayer2";
inline constexpr char RootInterface[] = "org.mpris.MediaPlayer2";
inline constexpr char PlayerInterface[] = "org.mpris.MediaPlayer2.Player";
inline constexpr char PropertiesInterface[] = "org.freedesktop.DBus.Properties";
// The track id of "nothing plays", reserved by the interface.
inline constexpr char NoTrack[] = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
// The desktop file (ondalo.desktop) that names the program and its icon.
inline constexpr char DesktopEntry[] = "ondalo";

// The address schemes and file types the player opens.
QStringList supportedUriSchemes();
QStringList supportedMimeTypes();
// An absolute address of a supported scheme with a host, or a file://
// address of a file that is there of a supported type.
bool isOpenableUri(const QString& uri);
// What an openable address plays as: a file's path (as the command line
// gives it), any other address as it is.
QString addressOf(const QString& uri);
// The address as a URI: a file's path becomes its file:// address.
QString uriOf(const QString& address);

// "Playing" while a stream is being played, "Paused" after Pause until Play
// or Stop, else "Stopped".
QString playbackStatusOf(const RemoteState& state);
// Track id, title (the stream's, else the station), artist and album (the
// station), address as a URI and picture (the station's own, else artUrl,
// when there is one) of what plays or is paused; only the "no track" id
// otherwise.
QVariantMap metadataOf(const RemoteState& state, const QString& artUrl = QString());
// A file:// address of the program's icon as installed for the desktop;
// empty when none is installed.
QString installedIconUrl();
bool canPlayOf(const RemoteState& state);
// The slider position as 0.0..1.0.
double volumeOf(int position);
// The slider position for a volume, kept within 0.0..1.0; none for NaN.
std::optional<int> volumePositionOf(double volume);

// The player properties whose values differ between two states, by name.
QVariantMap changedPlayerProperties(const RemoteState& before, const RemoteState& after,
                                    const QString& artUrl = QString());

} // namespace Mpris
