#pragma once
// What the player's state looks like on the bus: the names of the media
// player object and the values of the properties that change while it runs.
// Plain functions, so the mapping is tested without a bus.

#include "PlayerRemote.h"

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
// An absolute address of a supported scheme, with a host.
bool isOpenableUri(const QString& uri);

// "Playing" while a stream is being played, else "Stopped"; a live stream
// has no pause.
QString playbackStatusOf(const RemoteState& state);
// Track id, title, album (the station) and address of what plays; only the
// "no track" id when nothing plays.
QVariantMap metadataOf(const RemoteState& state);
bool canPlayOf(const RemoteState& state);
// The slider position as 0.0..1.0.
double volumeOf(int position);
// The slider position for a volume, kept within 0.0..1.0; none for NaN.
std::optional<int> volumePositionOf(double volume);

// The player properties whose values differ between two states, by name.
QVariantMap changedPlayerProperties(const RemoteState& before, const RemoteState& after);

} // namespace Mpris
