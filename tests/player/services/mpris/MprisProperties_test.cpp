/*
 * Builds small RemoteState values and checks what the Mpris functions derive from them: status,
 * metadata, volume and the set of properties to announce. No bus takes part; the functions are
 * called directly, mostly over tables whose rows name themselves when they fail. The helpers
 * playing, stopped and paused supply states that differ in a few fields, so a difference in the
 * result can be traced to its cause. The last tests turn to addresses and media types and also use
 * files on disk: a temporary folder and the menu entry.
 */
#include "player/services/mpris/MprisProperties.h"

#include <QDBusObjectPath>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Fields not set here, such as volume and pictureUrl, keep their defaults, so two states made this
// way differ only by the arguments.
RemoteState playing(const QString& station, const QString& url, const QString& title = QString())
{
    RemoteState state;
    state.playing = true;
    state.canPlay = true;
    state.stationName = station;
    state.url = url;
    state.streamTitle = title;
    return state;
}

// Works on its own copy and clears nothing but the playing flag. Station, address and title stay,
// which lets the tests show that they are ignored once nothing plays.
RemoteState stopped(RemoteState state)
{
    state.playing = false;
    return state;
}

// The entry holds an object path and not a string, so it is taken out by that type; a missing
// entry gives an empty path.
QString trackIdOf(const QVariantMap& metadata)
{
    return metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();
}

} // namespace

// A pause also has playing false, so the paused flag is what sets it apart from a stop.
RemoteState paused(RemoteState state)
{
    state.playing = false;
    state.paused = true;
    return state;
}

TEST(MprisProperties, PlaybackStatusIsPlayingPausedOrStopped)
{
    const RemoteState rnb = playing(QStringLiteral("R&B"), QStringLiteral("http://a/"));
    EXPECT_EQ(QStringLiteral("Playing"), Mpris::playbackStatusOf(rnb));
    // A default state counts as stopped, the same as a station that was ended.
    EXPECT_EQ(QStringLiteral("Stopped"), Mpris::playbackStatusOf(RemoteState{}));
    EXPECT_EQ(QStringLiteral("Stopped"), Mpris::playbackStatusOf(stopped(rnb)));
    EXPECT_EQ(QStringLiteral("Paused"), Mpris::playbackStatusOf(paused(rnb)));
}

TEST(MprisProperties, MetadataNamesTheStationTitleAndAddress)
{
    // Title, album and url are the expected values. Without a stream title the station name serves
    // as title too. A bare path becomes a file address in percent-encoded UTF-8, its space as
    // "%20", while an address that has a scheme stays as it is.
    const struct {
        const char* what;
        RemoteState state;
        QString title;
        QString album;
        QString url;
    } cases[] = {
        {"a station without title", playing(QStringLiteral("云雀星之声"), QStringLiteral("http://radio/live.mp3")),
         QStringLiteral("云雀星之声"), QStringLiteral("云雀星之声"), QStringLiteral("http://radio/live.mp3")},
        {"a station with a title",
         playing(QStringLiteral("云雀星之声"), QStringLiteral("http://radio/live.mp3"), QStringLiteral("晨间新闻")),
         QStringLiteral("晨间新闻"), QStringLiteral("云雀星之声"), QStringLiteral("http://radio/live.mp3")},
        {"a typed address", playing(QStringLiteral("mms://typed/live"), QStringLiteral("mms://typed/live")),
         QStringLiteral("mms://typed/live"), QStringLiteral("mms://typed/live"), QStringLiteral("mms://typed/live")},
        {"a file by its path", playing(QStringLiteral("早间 新闻.mp3"), QStringLiteral("/home/u/早间 新闻.mp3")),
         QStringLiteral("早间 新闻.mp3"), QStringLiteral("早间 新闻.mp3"),
         QStringLiteral("file:///home/u/%E6%97%A9%E9%97%B4%20%E6%96%B0%E9%97%BB.mp3")},
        {"a file by its address", playing(QStringLiteral("a.pls"), QStringLiteral("file:///tmp/a.pls")),
         QStringLiteral("a.pls"), QStringLiteral("a.pls"), QStringLiteral("file:///tmp/a.pls")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QVariantMap metadata = Mpris::metadataOf(c.state);
        EXPECT_EQ(c.title, metadata.value(QStringLiteral("xesam:title")).toString());
        // The artist is a list of strings even for a single name.
        EXPECT_EQ(QStringList{c.album}, metadata.value(QStringLiteral("xesam:artist")).toStringList())
            << "the station, as shells show it under the title";
        EXPECT_EQ(c.album, metadata.value(QStringLiteral("xesam:album")).toString());
        EXPECT_EQ(c.url, metadata.value(QStringLiteral("xesam:url")).toString());
        // The type counts as well as the text: a plain string would go over the bus with another
        // signature than an object path.
        ASSERT_EQ(qMetaTypeId<QDBusObjectPath>(), metadata.value(QStringLiteral("mpris:trackid")).userType());
        EXPECT_NE(QLatin1String(Mpris::NoTrack), trackIdOf(metadata));
        // QDBusObjectPath empties itself when given a malformed path, so building it anew from the
        // text tests the syntax: a bad id would no longer start with a slash.
        EXPECT_TRUE(QDBusObjectPath(trackIdOf(metadata)).path().startsWith(QLatin1Char('/')));
        // Track id, title, artist, album and url. No picture is among them, as neither the state
        // nor the caller gives one.
        EXPECT_EQ(5, metadata.size());
        EXPECT_EQ(metadata, Mpris::metadataOf(paused(c.state))) << "a pause keeps the track";
        const QString art = QStringLiteral("file:///usr/share/icons/hicolor/256x256/apps/ondalo.png");
        EXPECT_EQ(art, Mpris::metadataOf(c.state, art).value(QStringLiteral("mpris:artUrl")).toString());
    }
}

TEST(MprisProperties, TheStationsOwnPictureComesBeforeTheProgramsIcon)
{
    const QString icon = QStringLiteral("file:///usr/share/icons/hicolor/256x256/apps/ondalo.png");
    const QString own = QStringLiteral("file:///home/u/.cache/ondalo/favicons/1f.png");
    RemoteState station = playing(QStringLiteral("R&B"), QStringLiteral("http://a/"));
    // A missing entry and an empty one both come back as an empty string here, which is why the
    // absence of the key is checked separately below.
    const auto artOf = [](const RemoteState& state, const QString& fallback) {
        return Mpris::metadataOf(state, fallback).value(QStringLiteral("mpris:artUrl")).toString();
    };
    EXPECT_EQ(icon, artOf(station, icon)) << "no picture of its own";
    EXPECT_EQ(QString(), artOf(station, QString())) << "nothing at all: no artUrl";
    EXPECT_FALSE(Mpris::metadataOf(station).contains(QStringLiteral("mpris:artUrl")));
    // From here on the station has its own picture, which must win with a fallback and without
    // one.
    station.pictureUrl = own;
    EXPECT_EQ(own, artOf(station, icon));
    EXPECT_EQ(own, artOf(station, QString()));
    // The two states differ in the picture alone.
    EXPECT_NE(Mpris::metadataOf(station, icon), Mpris::metadataOf(playing(QStringLiteral("R&B"), QStringLiteral("http://a/")), icon))
        << "a picture that comes is a change of metadata";
}

TEST(MprisProperties, TrackIdFollowsTheStreamAddress)
{
    // The station name is fixed, so the id can vary only with the address and title passed in.
    const auto id = [](const QString& url, const QString& title) {
        return trackIdOf(Mpris::metadataOf(playing(QStringLiteral("R&B"), url, title)));
    };
    // A new title within one stream is still the same track; only the metadata around it changes.
    EXPECT_EQ(id(QStringLiteral("http://a/1"), QString()), id(QStringLiteral("http://a/1"), QStringLiteral("新歌")));
    EXPECT_NE(id(QStringLiteral("http://a/1"), QString()), id(QStringLiteral("http://a/2"), QString()));
    EXPECT_FALSE(id(QStringLiteral("http://a/1"), QString()).startsWith(QStringLiteral("/org/mpris")))
        << "that prefix is reserved";
}

TEST(MprisProperties, NothingPlayingHasOnlyTheNoTrackId)
{
    // The second state still carries station, address and title, so it shows that the playing
    // state decides and not the presence of data.
    for (const RemoteState& state : {RemoteState{}, stopped(playing(QStringLiteral("R&B"), QStringLiteral("http://a/"),
                                                                    QStringLiteral("新歌")))}) {
        const QVariantMap metadata = Mpris::metadataOf(state);
        EXPECT_EQ(QStringList{QStringLiteral("mpris:trackid")}, metadata.keys());
        EXPECT_EQ(QLatin1String(Mpris::NoTrack), trackIdOf(metadata));
    }
}

TEST(MprisProperties, VolumeIsTheSliderPositionAsAFraction)
{
    EXPECT_DOUBLE_EQ(0.0, Mpris::volumeOf(0));
    // The slider runs from 0 to 255, and 51 / 255 is 0.2.
    EXPECT_DOUBLE_EQ(0.2, Mpris::volumeOf(51));
    EXPECT_DOUBLE_EQ(1.0, Mpris::volumeOf(255));
    // The way back rounds and clamps: 0.5 * 255 is 127.5 and becomes 128, -0.3 ends at 0, and 4.0
    // ends at 255. The infinities go to the same two ends.
    const struct {
        double volume;
        int position;
    } cases[] = {{0.0, 0}, {1.0, 255}, {0.5, 128}, {0.2, 51}, {-0.3, 0}, {4.0, 255},
                 {std::numeric_limits<double>::infinity(), 255}, {-std::numeric_limits<double>::infinity(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(c.position, Mpris::volumePositionOf(c.volume));
    }
    // NaN lies neither below nor above any limit, so clamping has no place for it and the result
    // is empty instead of a position.
    EXPECT_FALSE(Mpris::volumePositionOf(std::nan("")).has_value());
}

TEST(MprisProperties, CanPlayWithALastStationOrWhilePlaying)
{
    // Either flag is enough: the three steps try neither, canPlay alone and playing alone.
    RemoteState state;
    EXPECT_FALSE(Mpris::canPlayOf(state));
    state.canPlay = true;
    EXPECT_TRUE(Mpris::canPlayOf(state));
    state.canPlay = false;
    state.playing = true; // a typed address, no last station
    EXPECT_TRUE(Mpris::canPlayOf(state));
}

TEST(MprisProperties, OnlyChangedPropertiesAreAnnounced)
{
    // The states below are copies with one or two fields altered, so each row of the table
    // isolates a cause. The idle state gets a volume of its own to make the step from idle to the
    // station change the volume too.
    const RemoteState station = playing(QStringLiteral("R&B"), QStringLiteral("http://rnb/"));
    RemoteState idle;
    idle.volume = 100;
    RemoteState titled = station;
    titled.streamTitle = QStringLiteral("新歌");
    RemoteState louder = station;
    louder.volume = 255;
    RemoteState titledWhileStopped = stopped(station);
    titledWhileStopped.streamTitle = QStringLiteral("新歌");
    // Copied from idle and not made anew, so that the volume stays at 100 and only canPlay
    // differs.
    RemoteState remembered = idle;
    remembered.canPlay = true;
    RemoteState otherStation = playing(QStringLiteral("Jazz"), QStringLiteral("http://jazz/"));
    // While the station plays, the derived CanPlay stays true without the flag, so this change of
    // a field must announce nothing.
    RemoteState forgottenWhilePlaying = station;
    forgottenWhilePlaying.canPlay = false;

    // What counts is the derived value, not the field behind it. A title that arrives while
    // stopped changes nothing, because stopped metadata holds the track id alone; for the same
    // reason a stop announces Metadata, whereas a pause, which keeps the track, announces just the
    // status.
    const struct {
        const char* what;
        RemoteState before;
        RemoteState after;
        QStringList changed;
    } cases[] = {
        {"nothing", station, station, {}},
        {"play from idle", idle, station,
         {QStringLiteral("CanPlay"), QStringLiteral("Metadata"), QStringLiteral("PlaybackStatus"), QStringLiteral("Volume")}},
        {"stop", station, stopped(station), {QStringLiteral("Metadata"), QStringLiteral("PlaybackStatus")}},
        {"pause", station, paused(station), {QStringLiteral("PlaybackStatus")}},
        {"stop after a pause", paused(station), stopped(station), {QStringLiteral("Metadata"), QStringLiteral("PlaybackStatus")}},
        {"a title", station, titled, {QStringLiteral("Metadata")}},
        {"a title while stopped", stopped(station), titledWhileStopped, {}},
        {"another station", station, otherStation, {QStringLiteral("Metadata")}},
        {"volume", station, louder, {QStringLiteral("Volume")}},
        {"a last station while idle", idle, remembered, {QStringLiteral("CanPlay")}},
        {"no last station while playing", station, forgottenWhilePlaying, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QVariantMap changed = Mpris::changedPlayerProperties(c.before, c.after);
        // A QVariantMap returns its keys sorted, so the expected lists in the table have to be in
        // alphabetical order.
        EXPECT_EQ(c.changed, changed.keys());
        // The keys alone do not show which state the values came from; they must describe the
        // state after the change.
        if (changed.contains(QStringLiteral("Metadata"))) {
            EXPECT_EQ(Mpris::metadataOf(c.after), changed.value(QStringLiteral("Metadata")).toMap());
        }
        if (changed.contains(QStringLiteral("Volume"))) {
            EXPECT_DOUBLE_EQ(Mpris::volumeOf(c.after.volume), changed.value(QStringLiteral("Volume")).toDouble());
        }
    }
}

TEST(MprisProperties, OnlyStreamAddressesCanBeOpened)
{
    const struct {
        const char* uri;
        bool openable;
    } cases[] = {
        {"http://radio.example/live.mp3", true}, {"HTTPS://radio.example/", true},
        {"mms://radio.example/live", true},      {"rtsp://radio.example:554/live", true},
        {"file:///etc/passwd", false},           {"ftp://radio.example/a.mp3", false},
        {"javascript:alert(1)", false},          {"http://", false},
        {"radio.example/live.mp3", false},       {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.openable, Mpris::isOpenableUri(QString::fromUtf8(c.uri))) << c.uri;
}

TEST(MprisProperties, FilesThatAreThereAndPlayableCanBeOpened)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Gives back the file's address and not its path. The QFile closes as the lambda returns, so
    // the content is on disk before anything looks at it.
    const auto write = [&](const QString& name, const QByteArray& body) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
        return QUrl::fromLocalFile(file.fileName()).toString();
    };
    const QString list = write(QStringLiteral("电台 列表.pls"), "[playlist]\nFile1=http://127.0.0.1/a\n");
    // The length is given because the bytes contain zeros; without it the array would end after
    // the fourth byte.
    const QString song = write(QStringLiteral("song.mp3"), QByteArray("ID3\x03\0\0\0\0\0\0", 10));
    const QString notes = write(QStringLiteral("notes.txt"), "just text\n");
    // Each refused row breaks one condition: type, existence, being a file, or host. The last row
    // reuses the path of the playlist that does exist here, so the foreign host alone is the
    // reason to refuse it.
    const struct {
        QString uri;
        bool openable;
        const char* why;
    } cases[] = {
        {list, true, "a playlist"},
        {song, true, "an audio file"},
        {notes, false, "a file of no type the player takes"},
        {QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone.mp3"))).toString(), false, "no file there"},
        {QUrl::fromLocalFile(folder.path()).toString(), false, "a folder"},
        {QStringLiteral("file://otherhost") + QUrl(list).path(), false, "a file of another machine"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.openable, Mpris::isOpenableUri(c.uri)) << c.why << ": " << c.uri.toStdString();
        if (c.openable) {
            // The address to play is the decoded local path, so the Chinese name and the space in
            // the playlist's name come back as they are on disk.
            EXPECT_EQ(QUrl(c.uri).toLocalFile(), Mpris::addressOf(c.uri)) << "played by its path";
        }
    }
    // A stream address passes through unchanged, query included.
    EXPECT_EQ(QStringLiteral("http://a/b?c"), Mpris::addressOf(QStringLiteral("http://a/b?c")));
}

// The menu entry claims playlists and stream addresses; the player says it
// plays each of them, and the local audio files that it opens when the user
// chooses it for one.
TEST(MprisProperties, TheMediaTypesAreThoseTheMenuEntryTakes)
{
    QFile entry(QStringLiteral(ONDALO_DESKTOP_ENTRY));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    QStringList entryTypes;
    // "MimeType=" has nine characters, so mid(9) is the list behind it. Skipping empty parts
    // absorbs a closing semicolon: "a;b;" gives two types and not three.
    for (const QByteArray& line : entry.readAll().split('\n'))
        if (line.startsWith("MimeType="))
            entryTypes = QString::fromUtf8(line.mid(9)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // An empty list would leave the checks below with next to nothing to compare.
    ASSERT_FALSE(entryTypes.isEmpty());
    QStringList claimedTypes;
    const QString schemeHandler = QStringLiteral("x-scheme-handler/");
    // The entry mixes two kinds of value: scheme handlers, whose remainder after the prefix must
    // be a supported scheme, and ordinary media types, gathered in their order for the comparison
    // below.
    for (const QString& type : std::as_const(entryTypes)) {
        if (type.startsWith(schemeHandler))
            EXPECT_TRUE(Mpris::supportedUriSchemes().contains(type.mid(schemeHandler.size()))) << type.toStdString();
        else
            claimedTypes << type;
    }
    const QStringList played = Mpris::supportedMimeTypes();
    // The claimed types must open the player's list in the same order. With three claimed types,
    // the first three played ones have to equal them, and the loop below judges the rest from the
    // fourth on.
    EXPECT_EQ(claimedTypes, played.mid(0, claimedTypes.size()));
    for (const QString& type : played.mid(claimedTypes.size()))
        EXPECT_TRUE(type.startsWith(QLatin1String("audio/"))) << type.toStdString() << " is no local audio";
}
