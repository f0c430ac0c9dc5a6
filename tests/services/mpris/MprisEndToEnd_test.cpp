// The built player with a session bus of its own, ended from the bus as a
// desktop widget ends it; and without any session bus, where it runs as
// before.

#include "common/ProfileFile.h"
#include "platform/CloseRequestClient.h"
#include "platform/Gb18030Codec.h"
#include "player/services/mpris/MprisProperties.h"
#include "tests/services/mpris/PrivateSessionBus.h"
#include "tests/support/CloseAllAndWait.h"
#include "tests/support/TempDir.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test runs its own copy of the program in appFolder, so the Ondalo.ini it saves lands there
// and starts out missing. SetUp lays out the folder, and the test then calls startPlayer with or
// without a bus.
class MprisEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Replaces the folder's mode with 0700, which the XDG rules demand of a runtime folder.
        std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
        std::filesystem::copy_file(std::filesystem::path(ONDALO_APP_DIR) / "Ondalo", appFolder / "Ondalo");
        // The station tree is GB18030 text with CRLF line ends, each of its three lines one tab
        // deeper than the one before.
        writeBytes(appFolder / "dttree.dat", Gb18030Codec::fromUnicode(QStringLiteral("2/全球电台\r\n\t0/组\r\n\t\t1/台\r\n")));
    }

    void TearDown() override
    {
        // A failed ASSERT leaves the test early with the player still running; it must be gone
        // before the folders are removed.
        if (player.state() != QProcess::NotRunning) {
            player.kill();
            player.waitForFinished();
        }
    }

    // busAddress empty: no session bus at all.
    void startPlayer(const QString& busAddress)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.path().string()));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config.path().string()));
        environment.insert(QStringLiteral("ONDALO_AUDIO_SINK"), QStringLiteral("fakesink sync=true"));
        environment.remove(QStringLiteral("DISPLAY")); // nothing to start a bus for us
        // The copied environment may name the desktop's own bus, so the variable has to be
        // removed, not just left unset here.
        if (busAddress.isEmpty())
            environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        else
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        player.setProcessEnvironment(environment);
        player.start(QString::fromStdString((appFolder / "Ondalo").string()), {});
        // A failure here leaves just this helper. The test goes on to waitUntil, whose loop needs
        // a running player and so ends at once.
        ASSERT_TRUE(player.waitForStarted());
    }

    // Only keeps a broken test from hanging.
    bool waitUntil(const std::function<bool()>& condition)
    {
        QElapsedTimer waited;
        waited.start();
        while (!condition() && player.state() == QProcess::Running && waited.elapsed() < 30000)
            QThread::msleep(50);
        // Asks once more, so a condition that came true during the last sleep still counts.
        return condition();
    }

    TempDir appFolder;
    TempDir runtime;
    TempDir config;
    // Declared last and so destroyed first, while the folders the process uses still exist.
    QProcess player;
};

} // namespace

TEST_F(MprisEndToEnd, QuitFromTheBusSavesAndEndsTheProgram)
{
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    QDBusConnection client = bus.connect(QStringLiteral("widget"));
    startPlayer(bus.address());
    // Owning the service name is the sign that the player can be called; a call sent earlier would
    // find no receiver.
    ASSERT_TRUE(waitUntil([&] { return client.interface()->isServiceRegistered(QLatin1String(Mpris::ServiceName)).value(); }))
        << "the player never appeared on the bus";

    // Get takes an interface and a property name and answers with one variant, unwrapped twice
    // below: from the argument, then from QDBusVariant. An error reply yields an empty string
    // there and fails the comparison.
    QDBusMessage get = QDBusMessage::createMethodCall(QLatin1String(Mpris::ServiceName), QLatin1String(Mpris::ObjectPath),
                                                      QLatin1String(Mpris::PropertiesInterface), QStringLiteral("Get"));
    get << QLatin1String(Mpris::RootInterface) << QStringLiteral("Identity");
    const QDBusMessage identity = client.call(get);
    EXPECT_EQ(QStringLiteral("云雀星网络收音机"), identity.arguments().value(0).value<QDBusVariant>().variant().toString());

    client.call(QDBusMessage::createMethodCall(QLatin1String(Mpris::ServiceName), QLatin1String(Mpris::ObjectPath),
                                               QLatin1String(Mpris::RootInterface), QStringLiteral("Quit")));
    // No event loop has run since the start, so the process's end is still unseen and
    // waitForFinished can report it.
    ASSERT_TRUE(player.waitForFinished(30000));
    EXPECT_EQ(QProcess::NormalExit, player.exitStatus());
    EXPECT_EQ(0, player.exitCode());
    const ProfileFile ini(appFolder / "Ondalo.ini");
    // The fallback 0 makes a missing file or key fail as well as a wrong width.
    EXPECT_EQ(263, ini.readInteger("mainForm", "Width", 0)) << "saved as closing saves";
    EXPECT_FALSE(client.interface()->isServiceRegistered(QLatin1String(Mpris::ServiceName)).value());
}

TEST_F(MprisEndToEnd, WithoutASessionBusThePlayerRunsAsBefore)
{
    CloseRequestClient closeClient{QStringLiteral("云雀星网络收音机")};
    // Gives this process the same runtime folder that startPlayer gives the player. The setting
    // stays for the rest of the test program.
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path().string()));
    startPlayer(QString());
    // With no bus there is no service name to wait for, so the close client tells when the player
    // is up.
    ASSERT_TRUE(waitUntil([&] { return closeClient.anyRunning(); })) << "the player never finished starting";
    ASSERT_TRUE(closeAllAndWait(closeClient));
    // Checks the state, which holds whether the process ended during closeAllAndWait or ends in
    // this loop.
    ASSERT_TRUE(waitFor([this] { return player.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(QProcess::NormalExit, player.exitStatus());
    EXPECT_EQ(0, player.exitCode());
    EXPECT_EQ(263, ProfileFile(appFolder / "Ondalo.ini").readInteger("mainForm", "Width", 0));
}
