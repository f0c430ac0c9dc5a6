// The built player with a session bus of its own, ended from the bus as a
// desktop widget ends it, and playing a stream asked for on the bus with
// the media engine module of its folder or without one; and without any
// session bus, where it runs as before.

#include "common/ProfileFile.h"
#include "platform/CloseRequestClient.h"
#include "platform/Gb18030Codec.h"
#include "player/services/mpris/MprisProperties.h"
#include "player/playback/ModulePlayerFactory.h"
#include "tests/player/playback/support/LoopbackRadio.h"
#include "tests/player/services/mpris/PrivateSessionBus.h"
#include "tests/support/ChineseInterface.h"
#include "tests/support/CloseAllAndWait.h"
#include "tests/support/TempDir.h"
#include "tests/support/PlayerProgram.h"

#include <QDBusConnectionInterface>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test gets its own program folder, runtime folder and configuration folder, and one QProcess
// that may be started again once it has finished. A test starts the player, waits for a sign that
// it is up and then asks it to end; TearDown deals with a player left behind when an assertion
// ends the test early.
class MprisEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The runtime directory has to be accessible to its owner alone, which is what owner_all
        // sets (mode 0700).
        std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
        copyPlayerProgram(ONDALO_APP_DIR, appFolder.path());
        // A station tree of three nested lines, indented by tabs and stored in GB18030, gives the
        // player something to load.
        writeBytes(appFolder / "dttree.dat", Gb18030Codec::fromUnicode(QStringLiteral("2/全球电台\r\n\t0/组\r\n\t\t1/台\r\n")));
    }

    void TearDown() override
    {
        // Waiting after the kill makes sure the process is gone before its folders are deleted.
        if (player.state() != QProcess::NotRunning) {
            player.kill();
            player.waitForFinished();
        }
    }

    // busAddress empty: no session bus at all.
    void startPlayer(const QString& busAddress)
    {
        // Starts from the environment of the test and then overrides what could reach the desktop
        // of whoever runs it. The Chinese interface matters because the tests compare Chinese
        // names.
        QProcessEnvironment environment = withChineseInterface(QProcessEnvironment::systemEnvironment());
        // The offscreen platform lets the windows exist without a display server.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.path().string()));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config.path().string()));
        // The fakesink element throws the audio away, so no sound device is needed, and sync=true
        // makes it keep to the clock as a real output would.
        environment.insert(QStringLiteral("ONDALO_AUDIO_SINK"), QStringLiteral("fakesink sync=true"));
        environment.remove(QStringLiteral("DISPLAY")); // nothing to start a bus for us
        // Removed and not merely left alone: an address inherited from the session of the test run
        // would lead the player to the real bus.
        if (busAddress.isEmpty())
            environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        else
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        player.setProcessEnvironment(environment);
        player.start(QString::fromStdString((appFolder / "Ondalo").string()), {});
        // Inside a helper an ASSERT returns from the helper alone, so the calling test goes on;
        // its next waitUntil then gives up at once because no player is running.
        ASSERT_TRUE(player.waitForStarted());
    }

    // Only keeps a broken test from hanging.
    bool waitUntil(const std::function<bool()>& condition)
    {
        // Polls about every 20 ms for up to 30 s and stops early when the player dies, so a crash
        // does not cost the whole wait.
        QElapsedTimer waited;
        waited.start();
        while (!condition() && player.state() == QProcess::Running && waited.elapsed() < 30000) {
            QCoreApplication::processEvents(); // a loopback server of the test answers meanwhile
            QThread::msleep(20);
        }
        // Asked once more, since the last round of events may have fulfilled it. A condition
        // therefore has to bear being called again after it was true.
        return condition();
    }

    void copyMediaEngineModule()
    {
        // Without options copy_file throws when the target already exists, so this may run only
        // while the folder has no module.
        std::filesystem::copy_file(std::filesystem::path(ONDALO_APP_DIR) / ModulePlayerFactory::FileName,
                                   appFolder / ModulePlayerFactory::FileName);
    }

    static QDBusMessage playerCall(const QString& interface, const QString& method)
    {
        // Only builds the message; the caller adds the arguments and sends it.
        return QDBusMessage::createMethodCall(QLatin1String(Mpris::ServiceName), QLatin1String(Mpris::ObjectPath),
                                              interface, method);
    }

    static QVariant playerProperty(QDBusConnection& client, const QString& name)
    {
        QDBusMessage get = playerCall(QLatin1String(Mpris::PropertiesInterface), QStringLiteral("Get"));
        get << QLatin1String(Mpris::PlayerInterface) << name;
        // The reply to Get wraps the value in a variant. When the call fails, the conversions end
        // in an invalid QVariant, which reads as an empty string, so callers can poll without
        // checking for errors.
        return client.call(get).arguments().value(0).value<QDBusVariant>().variant();
    }

    // "Playing" from the first connection attempt on; the stream's own
    // title only once its audio is decoded.
    static QString playbackStatus(QDBusConnection& client)
    {
        return playerProperty(client, QStringLiteral("PlaybackStatus")).toString();
    }
    static QString streamTitle(QDBusConnection& client)
    {
        // A dictionary inside a variant arrives still marshalled as a QDBusArgument, and
        // qdbus_cast unpacks it.
        const QVariantMap metadata = qdbus_cast<QVariantMap>(playerProperty(client, QStringLiteral("Metadata")));
        return metadata.value(QStringLiteral("xesam:title")).toString();
    }

    TempDir appFolder;
    TempDir runtime;
    TempDir config;
    // Declared last and so destroyed first, while the folders it runs in still exist.
    QProcess player;
};

} // namespace

TEST_F(MprisEndToEnd, QuitFromTheBusSavesAndEndsTheProgram)
{
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    QDBusConnection client = bus.connect(QStringLiteral("widget"));
    startPlayer(bus.address());
    // This asks the bus daemon and not the player, so it can be polled before the player has
    // connected.
    ASSERT_TRUE(waitUntil([&] { return client.interface()->isServiceRegistered(QLatin1String(Mpris::ServiceName)).value(); }))
        << "the player never appeared on the bus";

    QDBusMessage get = QDBusMessage::createMethodCall(QLatin1String(Mpris::ServiceName), QLatin1String(Mpris::ObjectPath),
                                                      QLatin1String(Mpris::PropertiesInterface), QStringLiteral("Get"));
    get << QLatin1String(Mpris::RootInterface) << QStringLiteral("Identity");
    const QDBusMessage identity = client.call(get);
    EXPECT_EQ(QStringLiteral("云雀星网络收音机"), identity.arguments().value(0).value<QDBusVariant>().variant().toString());

    client.call(QDBusMessage::createMethodCall(QLatin1String(Mpris::ServiceName), QLatin1String(Mpris::ObjectPath),
                                               QLatin1String(Mpris::RootInterface), QStringLiteral("Quit")));
    // The end of the process comes first, because the checks below read its exit code and the
    // settings it leaves behind.
    ASSERT_TRUE(player.waitForFinished(30000));
    EXPECT_EQ(QProcess::NormalExit, player.exitStatus());
    EXPECT_EQ(0, player.exitCode());
    const ProfileFile ini(appFolder / "Ondalo.ini");
    // The default of 0 makes a missing file or key fail the comparison.
    EXPECT_EQ(263, ini.readInteger("mainForm", "Width", 0)) << "saved as closing saves";
    EXPECT_FALSE(client.interface()->isServiceRegistered(QLatin1String(Mpris::ServiceName)).value());
}

TEST_F(MprisEndToEnd, WithoutASessionBusThePlayerRunsAsBefore)
{
    CloseRequestClient closeClient{QStringLiteral("云雀星网络收音机")};
    // Changes the test's own process, so that the client and the player are given the same runtime
    // folder. Set before the first query.
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path().string()));
    startPlayer(QString());
    // With no bus name to watch for, an answer to the close-request client is the sign that the
    // player is up.
    ASSERT_TRUE(waitUntil([&] { return closeClient.anyRunning(); })) << "the player never finished starting";
    ASSERT_TRUE(closeAllAndWait(closeClient));
    ASSERT_TRUE(waitFor([this] { return player.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(QProcess::NormalExit, player.exitStatus());
    EXPECT_EQ(0, player.exitCode());
    EXPECT_EQ(263, ProfileFile(appFolder / "Ondalo.ini").readInteger("mainForm", "Width", 0));
}

// The engines come from the module in the player's folder: a stream asked for
// on the bus plays, and its state comes back across the module's boundary.
// Without the module the player goes on running, plays nothing and says why.
TEST_F(MprisEndToEnd, AStreamPlaysThroughTheMediaEngineModuleOfThePlayersFolder)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    QDBusConnection client = bus.connect(QStringLiteral("widget"));
    // Both rounds share the radio, the bus and the program folder. The round with the module comes
    // first and the second one deletes the copy; each round ends its player before the next can
    // start one in the same QProcess.
    for (const bool withModule : {true, false}) {
        SCOPED_TRACE(withModule ? "with the module" : "without the module");
        if (withModule)
            copyMediaEngineModule();
        else
            std::filesystem::remove(appFolder / ModulePlayerFactory::FileName);
        // The radio's counter runs on through both rounds, so each round compares with its value
        // at the start. If the first round made two requests, the second must still find two.
        const int requestsBefore = radio.requests(QStringLiteral("/live.mp3"));
        startPlayer(bus.address());
        ASSERT_TRUE(waitUntil([&] { return client.interface()->isServiceRegistered(QLatin1String(Mpris::ServiceName)).value(); }))
            << "the player never appeared on the bus";
        QDBusMessage open = playerCall(QLatin1String(Mpris::PlayerInterface), QStringLiteral("OpenUri"));
        open << radio.url(QStringLiteral("/live.mp3"));
        // Returns once the player has replied to the call; playing begins later and is waited for
        // below, where processEvents lets the radio answer.
        client.call(open);
        if (withModule) {
            // The loopback stream's title is GB18030: the module's engine
            // decodes it by the environment the player set before loading it.
            EXPECT_TRUE(waitUntil([&] { return streamTitle(client) == QStringLiteral("云雀星"); }))
                << "the stream never played; status " << playbackStatus(client).toStdString() << ", title "
                << streamTitle(client).toStdString();
            EXPECT_GT(radio.requests(QStringLiteral("/live.mp3")), requestsBefore);
        } else {
            // Reading the error output takes it away, so the pieces are gathered here. A message
            // split between two reads is still found, and so is one already seen when waitUntil
            // asks again.
            QByteArray log;
            EXPECT_TRUE(waitUntil([&] { return (log += player.readAllStandardError()).contains("media engine module"); }))
                << "the player did not say why it cannot play: " << log.toStdString();
            EXPECT_EQ(QProcess::Running, player.state());
            EXPECT_NE(QStringLiteral("Playing"), playbackStatus(client));
            EXPECT_EQ(requestsBefore, radio.requests(QStringLiteral("/live.mp3")));
        }
        // Ends the player in both rounds, which also shows that it still obeys the bus when it has
        // no engine.
        client.call(playerCall(QLatin1String(Mpris::RootInterface), QStringLiteral("Quit")));
        ASSERT_TRUE(player.waitForFinished(30000));
        EXPECT_EQ(0, player.exitCode());
    }
}
