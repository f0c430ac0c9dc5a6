// The player's main window on a private session bus, driven and read as a
// desktop's media controls would, from a connection of their own.

#include "player/NowPlayingRemote.h"
#include "player/services/mpris/MprisProperties.h"
#include "player/services/mpris/MprisService.h"
#include "player/StationTreeView.h"
#include "tests/player/PlayerFixture.h"
#include "tests/player/TreeShape.h"
#include "tests/player/services/mpris/PrivateSessionBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The PropertiesChanged signals that arrive, one map of changes each.
class PropertyChanges : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> received;

public Q_SLOTS:
    // client.connect() finds this slot by the text of its signature, so the parameter types must
    // match the SLOT() string in the test that subscribes. A signal that named properties without
    // their new values would fail the check on invalidated.
    void record(const QString& interface, const QVariantMap& changed, const QStringList& invalidated)
    {
        EXPECT_EQ(QLatin1String(Mpris::PlayerInterface), interface);
        EXPECT_TRUE(invalidated.isEmpty());
        received << changed;
    }
};

// The bus library leaves a nested map as a QDBusArgument inside the variant, and toMap() on that
// would give an empty map. Strings, numbers and string lists pass through unchanged. Whatever
// still comes as a QDBusArgument is taken for a map.
QVariant plain(const QVariant& value)
{
    // Maps arrive still marshalled.
    if (value.userType() == qMetaTypeId<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value;
}

// A player that never plays, for a second one on the bus.
class IdlePlayer final : public PlayerRemote {
public:
    RemoteState remoteState() const override { return {}; }
    void playLastStation() override {}
    void pausePlayback() override {}
    void stopPlayback() override {}
    void setVolumePosition(int) override {}
    void stepStation(int) override {}
    void playAddress(const QString&) override {}
    void raiseWindow() override {}
    void endProgram() override {}
};

// The service answers on one connection and client is a second one, so calls and signals really
// pass through the daemon although both ends run in this thread. Member order matters: client is
// made from bus and must be declared after it. PlayerFixture, being a base, outlives all three
// members.
class MprisServiceTest : public ::testing::Test, public PlayerFixture {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        writeFile("dttree.dat", QStringLiteral("2/全球电台\r\n\t0/音乐\r\n\t\t1/R&B\r\n\t\t1/Jazz\r\n\t\t1/Gone\r\n"));
        // Gone stands in the tree but gets no record here, and later tests use it as a station
        // that cannot be played. Tree and records are written before start() so that the window
        // comes up with them.
        StationRecordFile records(appPath("dtlb.dat"), StationRecordFile::Mode::Create);
        records.appendRecord({"R&B", "http://rnb/stream.mp3", 0, "http://rnb/"});
        records.appendRecord({"Jazz", "http://jazz/live.mp3", 0, ""});
        start();
        service = std::make_unique<MprisService>(mainWindow->remote(), QString::fromUtf8(ApplicationTitle),
                                                 bus.connect(QStringLiteral("player")));
        // This connection is how the service learns that the player's state changed. The test
        // makes it by hand, so a test that builds a new service has to make it again.
        QObject::connect(&mainWindow->remote(), &NowPlayingRemote::remoteStateChanged, service.get(), &MprisService::refresh);
        ASSERT_TRUE(service->isRegistered());
        ASSERT_TRUE(client.isConnected());
    }

    void TearDown() override { service.reset(); }

    // Returns whatever came back, an answer or an error message, so a caller that cares must look
    // at type(). Arguments go out with the D-Bus types of their variants, which have to match the
    // method's signature.
    QDBusMessage call(const char* interface, const char* method, const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(Mpris::ServiceName), QLatin1String(Mpris::ObjectPath),
                                                              QLatin1String(interface), QLatin1String(method));
        message.setArguments(arguments);
        // The player answers from this thread: wait with its event loop running.
        const QDBusMessage reply = client.call(message, QDBus::BlockWithGui);
        // Signals sent before the reply are queued by now.
        QCoreApplication::processEvents();
        return reply;
    }
    QDBusMessage callPlayer(const char* method, const QVariantList& arguments = {})
    {
        return call(Mpris::PlayerInterface, method, arguments);
    }
    // Get answers with a variant, so the value is taken out of its QDBusVariant first and then, if
    // it is a map, unmarshalled by plain(). On an error reply the expectation fails and the result
    // is an invalid QVariant.
    QVariant property(const char* interface, const char* name)
    {
        const QDBusMessage reply = call(Mpris::PropertiesInterface, "Get",
                                        {QLatin1String(interface), QLatin1String(name)});
        EXPECT_EQ(QDBusMessage::ReplyMessage, reply.type()) << name << ": " << reply.errorMessage().toStdString();
        return plain(reply.arguments().value(0).value<QDBusVariant>().variant());
    }
    QVariant playerProperty(const char* name) { return property(Mpris::PlayerInterface, name); }
    QVariantMap metadata() { return playerProperty("Metadata").toMap(); }
    QString status() { return playerProperty("PlaybackStatus").toString(); }
    // Set takes its value as a D-Bus variant. Without the QDBusVariant wrapper the level would go
    // out as a bare double, with the signature ssd instead of ssv.
    QDBusMessage setVolume(const QVariant& level)
    {
        return call(Mpris::PropertiesInterface, "Set",
                    {QLatin1String(Mpris::PlayerInterface), QStringLiteral("Volume"),
                     QVariant::fromValue(QDBusVariant(level))});
    }

    // Goes through the tree as a user would, so it moves the selection too. A test that needs the
    // played and the selected station to differ must select again afterwards.
    void playStation(const QString& name)
    {
        named<StationTreeView>(*mainWindow, "stationTree")->selectNode(findNode(mainWindow->catalogue(), name));
        mainWindow->playSelectedStation();
    }
    int opens(const QString& url) const
    {
        return static_cast<int>(players.mediaCalls().count(QStringLiteral("open ") + url));
    }
    bool stopEnabled() const { return named<QToolButton>(*mainWindow, "stopButton")->isEnabled(); }

    PrivateSessionBus bus;
    QDBusConnection client = bus.connect(QStringLiteral("client"));
    std::unique_ptr<MprisService> service;
};

} // namespace

TEST_F(MprisServiceTest, PlayerDescribesItselfAndWhatItCannotDo)
{
    const struct {
        const char* interface;
        const char* name;
        QVariant value;
    } cases[] = {
        {Mpris::RootInterface, "Identity", QStringLiteral("云雀星网络收音机")},
        {Mpris::RootInterface, "DesktopEntry", QStringLiteral("ondalo")},
        {Mpris::RootInterface, "CanQuit", true},
        {Mpris::RootInterface, "CanRaise", true},
        {Mpris::RootInterface, "HasTrackList", false},
        {Mpris::RootInterface, "SupportedUriSchemes",
         QStringList{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mms"), QStringLiteral("rtsp"),
                     QStringLiteral("file")}},
        {Mpris::PlayerInterface, "CanGoNext", false},
        {Mpris::PlayerInterface, "CanGoPrevious", false},
        {Mpris::PlayerInterface, "CanPause", true},
        {Mpris::PlayerInterface, "CanSeek", false},
        {Mpris::PlayerInterface, "CanControl", true},
        {Mpris::PlayerInterface, "CanPlay", false}, // no station played yet
        {Mpris::PlayerInterface, "Rate", 1.0},
        {Mpris::PlayerInterface, "MinimumRate", 1.0},
        {Mpris::PlayerInterface, "MaximumRate", 1.0},
        {Mpris::PlayerInterface, "Position", qlonglong(0)},
        {Mpris::PlayerInterface, "PlaybackStatus", QStringLiteral("Stopped")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant value = property(c.interface, c.name);
        // QVariant converts numbers before comparing them, so an int 0 would equal the
        // qlonglong(0) expected for Position. Clients on the bus do see the type, so it is
        // compared by itself.
        EXPECT_EQ(c.value.userType(), value.userType()) << "the bus type";
        EXPECT_EQ(c.value, value);
    }
    EXPECT_TRUE(property(Mpris::RootInterface, "SupportedMimeTypes").toStringList().contains(QStringLiteral("audio/x-scpls")));
    // With no track the map is not empty: it holds the track id alone, set to the path that stands
    // for no track.
    const QVariantMap idle = metadata();
    EXPECT_EQ(QStringList{QStringLiteral("mpris:trackid")}, idle.keys());
    EXPECT_EQ(QLatin1String(Mpris::NoTrack), idle.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path());
}

TEST_F(MprisServiceTest, PlayControlsTheWindowsPlayback)
{
    callPlayer("Play");
    EXPECT_TRUE(players.mediaCalls().filter(QStringLiteral("open")).isEmpty()) << "no last station yet";
    EXPECT_EQ(QStringLiteral("Stopped"), status());

    playStation(QStringLiteral("R&B"));
    // The selection moves to Jazz while R&B remains the last station played, so the steps below
    // can tell which of the two Play opens.
    named<StationTreeView>(*mainWindow, "stationTree")->selectNode(findNode(mainWindow->catalogue(), QStringLiteral("Jazz")));
    // Each call, from the state the one before left; "opens" counts R&B's.
    const struct {
        const char* method;
        const char* status;
        int opens;
    } steps[] = {
        {"Stop", "Stopped", 1},     {"Stop", "Stopped", 1},      {"Play", "Playing", 2},  {"Play", "Playing", 2},
        {"Pause", "Paused", 2},     {"Pause", "Paused", 2},      {"PlayPause", "Playing", 3},
        {"PlayPause", "Paused", 3}, {"Stop", "Stopped", 3},      {"Pause", "Stopped", 3},
        {"PlayPause", "Playing", 4},
    };
    int step = 0;
    // The count starts at 1 from playStation(). Play after Stop makes it 2, and Play while playing
    // leaves it there. Resuming from Paused opens the stream again, for 3, and so does PlayPause
    // from Stopped, for 4. Pause on a stopped player leaves it Stopped.
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << ++step << ": " << s.method);
        const QDBusMessage reply = callPlayer(s.method);
        EXPECT_EQ(QDBusMessage::ReplyMessage, reply.type()) << reply.errorMessage().toStdString();
        // The button is enabled in Playing alone. Paused therefore looks like Stopped in the
        // window, while the status on the bus tells the two apart.
        EXPECT_EQ(QLatin1String(s.status) == QLatin1String("Playing"), stopEnabled());
        EXPECT_EQ(QLatin1String(s.status), status());
        EXPECT_EQ(s.opens, opens(QStringLiteral("http://rnb/stream.mp3")));
        EXPECT_TRUE(playerProperty("CanPlay").toBool());
    }
    EXPECT_EQ(0, opens(QStringLiteral("http://jazz/live.mp3"))) << "Play plays the last station, not the selected one";
}

TEST_F(MprisServiceTest, PlayReportsARecordFileHeldByAnotherProgram)
{
    playStation(QStringLiteral("R&B"));
    callPlayer("Stop");
    // The file is taken after the first play, which has to read it. Playing the station again
    // needs the records again, and now meets a file it cannot open.
    StationRecordFile holder(appPath("dtlb.dat"), StationRecordFile::Mode::ReadWrite);
    dialogs.answer({MessageResult::Ok});
    EXPECT_EQ(QDBusMessage::ReplyMessage, callPlayer("Play").type()) << "the caller gets its answer";
    ASSERT_EQ(1u, dialogs.asked().size());
    EXPECT_EQ("不能打开文件 " + appPath("dtlb.dat").string() + ".", dialogs.asked().front().text.toStdString());
    EXPECT_FALSE(stopEnabled());
    EXPECT_EQ(1, opens(QStringLiteral("http://rnb/stream.mp3")));
}

TEST_F(MprisServiceTest, MetadataFollowsWhatPlays)
{
    playStation(QStringLiteral("R&B"));
    EXPECT_EQ(QStringLiteral("Playing"), status()) << "connecting counts as playing";
    QVariantMap now = metadata();
    EXPECT_EQ(QStringLiteral("R&B"), now.value(QStringLiteral("xesam:title")).toString());
    EXPECT_EQ(QStringLiteral("R&B"), now.value(QStringLiteral("xesam:album")).toString());
    EXPECT_EQ(QStringLiteral("http://rnb/stream.mp3"), now.value(QStringLiteral("xesam:url")).toString());
    // Kept for the comparison further down. A client tells a new track from new data on the same
    // track by this id, so it has to differ once something else plays.
    const QString stationTrack = now.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();
    EXPECT_NE(QLatin1String(Mpris::NoTrack), stationTrack);

    players.mediaEngine->buffer(100);
    players.mediaEngine->enter(MediaEngine::State::Playing);
    players.mediaEngine->announceTitle(QStringLiteral("晨间新闻摘要"));
    now = metadata();
    EXPECT_EQ(QStringLiteral("晨间新闻摘要"), now.value(QStringLiteral("xesam:title")).toString());
    EXPECT_EQ(QStringLiteral("R&B"), now.value(QStringLiteral("xesam:album")).toString());

    const QString typed = QStringLiteral("http://typed.example/live");
    EXPECT_EQ(QDBusMessage::ReplyMessage, callPlayer("OpenUri", {typed}).type());
    ASSERT_TRUE(players.realEngine->calls.contains(QStringLiteral("open ") + typed)) << "played as a typed address";
    now = metadata();
    EXPECT_EQ(QStringLiteral("typed.example"), now.value(QStringLiteral("xesam:title")).toString()) << "the host, for want of a name";
    EXPECT_EQ(QStringLiteral("typed.example"), now.value(QStringLiteral("xesam:album")).toString());
    EXPECT_EQ(typed, now.value(QStringLiteral("xesam:url")).toString());
    EXPECT_NE(stationTrack, now.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path());

    callPlayer("Stop");
    EXPECT_EQ(QStringList{QStringLiteral("mpris:trackid")}, metadata().keys());
}

TEST_F(MprisServiceTest, NextAndPreviousStepThroughTheStationsOfTheGroup)
{
    EXPECT_FALSE(playerProperty("CanGoNext").toBool()) << "nothing played yet";
    playStation(QStringLiteral("R&B"));
    // R&B is the first station of its group, yet Previous is offered as well, because stepping
    // wraps at both ends.
    EXPECT_TRUE(playerProperty("CanGoNext").toBool());
    EXPECT_TRUE(playerProperty("CanGoPrevious").toBool());
    // 音乐 holds R&B, Jazz and Gone, which has no record and is passed by.
    const struct {
        const char* method;
        const char* playing;
    } steps[] = {{"Next", "http://jazz/live.mp3"}, {"Next", "http://rnb/stream.mp3"},
                 {"Previous", "http://jazz/live.mp3"}, {"Previous", "http://rnb/stream.mp3"}};
    // From R&B, Next gives Jazz, and the second Next passes Gone and wraps round to R&B. Previous
    // goes the same way backwards: over Gone to Jazz, then to R&B.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.method);
        EXPECT_EQ(QDBusMessage::ReplyMessage, callPlayer(s.method).type());
        EXPECT_EQ(QStringLiteral("open ") + QLatin1String(s.playing), players.mediaCalls().last());
        EXPECT_EQ(QStringLiteral("Playing"), status());
    }
    EXPECT_EQ(QStringLiteral("R&B"), metadata().value(QStringLiteral("xesam:title")).toString());

    EXPECT_EQ(QDBusMessage::ReplyMessage, callPlayer("OpenUri", {QStringLiteral("http://typed.example/live")}).type());
    EXPECT_FALSE(playerProperty("CanGoNext").toBool()) << "an opened address is no station of a group";
    EXPECT_FALSE(playerProperty("CanGoPrevious").toBool());
    const QStringList before = players.mediaCalls();
    callPlayer("Next");
    EXPECT_EQ(before, players.mediaCalls());
}

TEST_F(MprisServiceTest, OpenUriPlaysAPlaylistFileUnderItsTitle)
{
    writeFile("list.pls", QStringLiteral("[playlist]\r\nFile1=http://listed.example/live\r\nTitle1=云雀星之声\r\n"));
    // The list is named by a file: address but reaches the engine as a plain path, while xesam:url
    // keeps the address as the caller gave it.
    const QString uri = QUrl::fromLocalFile(QString::fromStdString(appPath("list.pls").string())).toString();
    const QDBusMessage reply = callPlayer("OpenUri", {uri});
    ASSERT_EQ(QDBusMessage::ReplyMessage, reply.type()) << reply.errorMessage().toStdString();
    const QString path = QString::fromStdString(appPath("list.pls").string());
    ASSERT_TRUE(players.realEngine->calls.contains(QStringLiteral("open ") + path)) << "played by its path";
    EXPECT_EQ(QStringLiteral("list.pls"), metadata().value(QStringLiteral("xesam:title")).toString())
        << "the file's name until the list is read";
    EXPECT_EQ(uri, metadata().value(QStringLiteral("xesam:url")).toString());
    // The test makes the announcement itself, with the text of Title1. From then on that name
    // replaces list.pls as the title and serves as the artist too.
    players.realEngine->announceName(QStringLiteral("云雀星之声")); // the engine read the list
    EXPECT_EQ(QStringLiteral("云雀星之声"), metadata().value(QStringLiteral("xesam:title")).toString());
    EXPECT_EQ(QStringList{QStringLiteral("云雀星之声")}, metadata().value(QStringLiteral("xesam:artist")).toStringList());
}

TEST_F(MprisServiceTest, OpenUriRefusesWhatIsNoStreamAddress)
{
    // A local file that is no playlist, a scheme absent from SupportedUriSchemes, and an empty
    // address. The file: scheme alone is not enough: list.pls in the test before is accepted, this
    // path is not.
    for (const QString& uri : {QStringLiteral("file:///etc/passwd"), QStringLiteral("ftp://host/a.mp3"), QString()}) {
        SCOPED_TRACE(uri.toStdString());
        const QDBusMessage reply = callPlayer("OpenUri", {uri});
        EXPECT_EQ(QDBusMessage::ErrorMessage, reply.type());
        EXPECT_EQ(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), reply.errorName());
    }
    EXPECT_TRUE(players.realCalls().filter(QStringLiteral("open")).isEmpty());
    EXPECT_TRUE(players.mediaCalls().filter(QStringLiteral("open")).isEmpty());
    EXPECT_FALSE(stopEnabled());
}

TEST_F(MprisServiceTest, VolumeIsTheSliderAndTheOutputLevel)
{
    QSlider* slider = named<QSlider>(*mainWindow, "volumeSlider");
    slider->setValue(51);
    EXPECT_DOUBLE_EQ(0.2, playerProperty("Volume").toDouble());

    const struct {
        double volume;
        int position;
        quint32 level;
    } cases[] = {
        {0.0, 0, 0u}, {1.0, 255, 0xFF00FF00u}, {0.5, 128, 0x80008000u}, {-2.0, 0, 0u}, {7.5, 255, 0xFF00FF00u},
    };
    // The position is the volume times 255, rounded and held within 0 to 255: 0.5 gives 127.5 and
    // so 128, -2.0 gives 0 and 7.5 gives 255. In the output level the position fills the high byte
    // of both 16-bit halves, so 128, which is 0x80, becomes 0x80008000.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(QDBusMessage::ReplyMessage, setVolume(c.volume).type());
        EXPECT_EQ(c.position, slider->value());
        EXPECT_EQ(c.level, volume.get());
        // The volume is read back from the slider's whole steps, so 0.5 comes back as 128 / 255,
        // about 0.502.
        EXPECT_DOUBLE_EQ(c.position / 255.0, playerProperty("Volume").toDouble());
    }
}

TEST_F(MprisServiceTest, ChangesAreAnnouncedOnceAndOnlyWhenTheyHappen)
{
    PropertyChanges changes;
    ASSERT_TRUE(client.connect(QLatin1String(Mpris::ServiceName), QLatin1String(Mpris::ObjectPath),
                               QLatin1String(Mpris::PropertiesInterface), QStringLiteral("PropertiesChanged"), &changes,
                               SLOT(record(QString, QVariantMap, QStringList))));
    QSlider* slider = named<QSlider>(*mainWindow, "volumeSlider");
    const auto changedNames = [&](const std::function<void()>& action) {
        changes.received.clear();
        action();
        // Position is read for the round trip, not for its value. The bus keeps the order of
        // messages from one sender, so signals sent before this reply also arrive before it, and
        // call() then delivers them to the slot.
        call(Mpris::PropertiesInterface, "Get", {QLatin1String(Mpris::PlayerInterface), QStringLiteral("Position")});
        QStringList names;
        for (const QVariantMap& change : std::as_const(changes.received))
            names << change.keys();
        return names;
    };

    // QVariantMap sorts its keys, so the names within one signal come out in alphabetical order,
    // whatever order the service used.
    EXPECT_EQ((QStringList{QStringLiteral("CanGoNext"), QStringLiteral("CanGoPrevious"), QStringLiteral("CanPlay"),
                           QStringLiteral("Metadata"), QStringLiteral("PlaybackStatus")}),
              changedNames([&] { playStation(QStringLiteral("R&B")); }));
    // Five signals with one name each could give the same list of names, so their number is
    // checked by itself. The assertion also guards the calls to front() below.
    ASSERT_EQ(1, changes.received.size()) << "one signal for one change";
    EXPECT_EQ(QStringLiteral("Playing"), changes.received.front().value(QStringLiteral("PlaybackStatus")).toString());
    EXPECT_EQ(QStringLiteral("R&B"),
              plain(changes.received.front().value(QStringLiteral("Metadata"))).toMap().value(QStringLiteral("xesam:title")).toString());

    EXPECT_EQ(QStringList(), changedNames([&] {
                  players.mediaEngine->buffer(40);
                  players.mediaEngine->buffer(100);
                  players.mediaEngine->enter(MediaEngine::State::Playing);
              })) << "buffering and playing are both Playing";
    EXPECT_EQ(QStringList{QStringLiteral("Metadata")},
              changedNames([&] { players.mediaEngine->announceTitle(QStringLiteral("新歌")); }));
    EXPECT_EQ(QStringLiteral("新歌"),
              plain(changes.received.front().value(QStringLiteral("Metadata"))).toMap().value(QStringLiteral("xesam:title")).toString());
    // The new value is picked to differ from the present one, 20 if the slider is at 10 and
    // otherwise 10, because setting an equal value is no change and would announce nothing.
    EXPECT_EQ(QStringList{QStringLiteral("Volume")}, changedNames([&] { slider->setValue(slider->value() == 10 ? 20 : 10); }));
    EXPECT_EQ(QStringList(), changedNames([&] { slider->setValue(slider->value()); }));
    EXPECT_EQ(QStringList{QStringLiteral("Volume")}, changedNames([&] { setVolume(0.5); }));
    EXPECT_DOUBLE_EQ(128 / 255.0, changes.received.front().value(QStringLiteral("Volume")).toDouble());
    // CanPlay and the two stepping flags are missing here because they stay true after Stop: the
    // station can still be opened again and stepped from.
    EXPECT_EQ((QStringList{QStringLiteral("Metadata"), QStringLiteral("PlaybackStatus")}),
              changedNames([&] { callPlayer("Stop"); }));
    EXPECT_EQ(QStringList(), changedNames([&] { callPlayer("Stop"); }));
    // Nothing plays before or after this, so status and metadata keep their values, and just the
    // three flags fall back to false.
    EXPECT_EQ((QStringList{QStringLiteral("CanGoNext"), QStringLiteral("CanGoPrevious"), QStringLiteral("CanPlay")}),
              changedNames([&] { playStation(QStringLiteral("Gone")); }))
        << "Play on a station without a record leaves nothing to play again, nor to step from";
}

TEST_F(MprisServiceTest, RaiseShowsTheWindowHiddenInTheTray)
{
    mainWindow->show();
    mainWindow->hideMainWindow();
    ASSERT_FALSE(mainWindow->isVisible());
    EXPECT_EQ(QDBusMessage::ReplyMessage, call(Mpris::RootInterface, "Raise").type());
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_FALSE(mainWindow->isMinimized());
}

TEST_F(MprisServiceTest, QuitEndsTheProgramWithTheClosingSequenceAndNoQuestion)
{
    mainWindow->show();
    playStation(QStringLiteral("Jazz"));
    // Sent without waiting, because the handler has to end the loop that exec() runs below. call()
    // would have the message handled in a loop of its own, before that one has started.
    client.asyncCall(QDBusMessage::createMethodCall(QLatin1String(Mpris::ServiceName), QLatin1String(Mpris::ObjectPath),
                                                    QLatin1String(Mpris::RootInterface), QStringLiteral("Quit")));
    // Only keeps a broken test from hanging.
    QTimer hangGuard;
    hangGuard.setSingleShot(true);
    // The code 99 differs from the expected 0, so running out of the 30 seconds counts as a
    // failure and not as a normal end.
    QObject::connect(&hangGuard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    hangGuard.start(30000);
    EXPECT_EQ(0, QCoreApplication::exec()) << "the program's loop ends, as after a logout";
    EXPECT_FALSE(mainWindow->isVisible());
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ("Jazz", ProfileFile(appPath("Ondalo.ini")).readString("lastopen", "1", ""));
}

TEST_F(MprisServiceTest, ASecondPlayerLeavesTheNameToTheFirst)
{
    IdlePlayer other;
    MprisService second(other, QStringLiteral("second"), bus.connect(QStringLiteral("second")));
    EXPECT_FALSE(second.isRegistered());
    // A refresh on the service that did not get the name must leave the first one undisturbed. Had
    // the second taken over, Identity would read "second" instead of the window's title.
    second.refresh();
    EXPECT_EQ(QStringLiteral("云雀星网络收音机"), property(Mpris::RootInterface, "Identity").toString());
}

TEST(MprisServiceWithoutBus, PlayerRunsAsBeforeWithNothingRegistered)
{
    PlayerFixture player;
    MainWindow& window = player.start();
    const QString name = QStringLiteral("no-bus");
    {
        // The service lives in a block of its own, so it is gone, together with its hold on the
        // connection, before disconnectFromBus() drops that connection by name.
        MprisService service(window.remote(), QStringLiteral("x"), QDBusConnection::connectToBus(QString(), name));
        EXPECT_FALSE(service.isRegistered());
        QObject::connect(&window.remote(), &NowPlayingRemote::remoteStateChanged, &service, &MprisService::refresh);
        window.remote().playAddress(QStringLiteral("http://typed/live"));
        named<QSlider>(window, "volumeSlider")->setValue(3);
    }
    QDBusConnection::disconnectFromBus(name);
    EXPECT_TRUE(named<QToolButton>(window, "stopButton")->isEnabled());
    EXPECT_EQ(3, named<QSlider>(window, "volumeSlider")->value());
}

#include "MprisService_test.moc"

TEST_F(MprisServiceTest, PlayResumesWhatPlayedLastAcrossARestartAPauseAndAnAddress)
{
    // The last run played Jazz: Play works at once.
    writeFile("Ondalo.ini", QStringLiteral("[lastopen]\r\n1=Jazz\r\n"));
    // The old service holds the bus name, and a second one could not register beside it, as the
    // test with two players shows. It also serves the window that is about to be started anew.
    service.reset();
    start();
    service = std::make_unique<MprisService>(mainWindow->remote(), QString::fromUtf8(ApplicationTitle),
                                             bus.connect(QStringLiteral("player again")));
    QObject::connect(&mainWindow->remote(), &NowPlayingRemote::remoteStateChanged, service.get(), &MprisService::refresh);
    ASSERT_TRUE(service->isRegistered());
    // Nothing has been played since the restart, so this answer rests on the station name stored
    // under lastopen.
    EXPECT_TRUE(playerProperty("CanPlay").toBool());
    callPlayer("Play");
    EXPECT_EQ(1, opens(QStringLiteral("http://jazz/live.mp3")));

    // Paused: the station stays the track, Play opens it anew.
    callPlayer("Pause");
    EXPECT_EQ(QStringLiteral("Paused"), status());
    EXPECT_FALSE(stopEnabled());
    const QVariantMap paused = metadata();
    EXPECT_EQ(QStringLiteral("Jazz"), paused.value(QStringLiteral("xesam:title")).toString());
    EXPECT_EQ(QStringList{QStringLiteral("Jazz")}, paused.value(QStringLiteral("xesam:artist")).toStringList());
    callPlayer("Play");
    EXPECT_EQ(2, opens(QStringLiteral("http://jazz/live.mp3")));
    EXPECT_EQ(QStringLiteral("Playing"), status());

    // An opened address is what Play plays again after a stop.
    const QString address = QStringLiteral("http://opened.example/live.mp3");
    callPlayer("OpenUri", {address});
    callPlayer("Stop");
    EXPECT_EQ(QStringList{QStringLiteral("mpris:trackid")}, metadata().keys()) << "Stop clears the track";
    EXPECT_TRUE(playerProperty("CanPlay").toBool());
    callPlayer("Play");
    // Opened once by OpenUri and once by Play, while Jazz stays at 2: the address has taken the
    // station's place as what was played last.
    EXPECT_EQ(2, opens(address));
    EXPECT_EQ(2, opens(QStringLiteral("http://jazz/live.mp3")));
}
