// The program upgrade with the real programs: the built updater and player
// copied into a fresh application folder, a loopback https update server
// that the started processes trust through ONDALO_CA_CERTIFICATES, and the
// updater's start button clicked, and its message answered, on a real display.

#include "tests/updater/UpdaterWindowFixture.h"

#include "common/ProfileFile.h"
#include "common/StationRecordFile.h"
#include "platform/CloseRequestClient.h"
#include "tests/platform/http/LoopbackHttpServer.h"
#include "tests/platform/http/TestCertificate.h"
#include "tests/support/ChineseInterface.h"
#include "tests/support/ElfStandIn.h"
#include "tests/support/WaitFor.h"
#include "tests/support/Xdotool.h"
#include "tests/support/PlayerProgram.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <QStandardPaths>

#include <memory>

namespace fs = std::filesystem;

namespace {

const char* const PlayerTitleText = "云雀星网络收音机";

bool isExecutable(const fs::path& path)
{
    return (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

std::vector<std::string> recordNames(const fs::path& path)
{
    std::vector<std::string> names;
    StationRecordFile records(path, StationRecordFile::Mode::ReadOnly);
    for (std::int64_t i = 0; i < records.recordCount(); ++i) {
        StationRecord record;
        records.readRecordAt(i, record);
        names.push_back(record.name);
    }
    return names;
}

class UpgradeEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        display = qEnvironmentVariable("ONDALO_TRAY_DISPLAY");
        if (display.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs an X display in ONDALO_TRAY_DISPLAY and xdotool";
        if (!QSslSocket::supportsSsl())
            GTEST_SKIP() << "no TLS backend";
        server = std::make_unique<LoopbackHttpServer>(QSslCertificate(QByteArray(TestCertificatePem)),
                                                      QSslKey(QByteArray(TestKeyPem), QSsl::Rsa));
        // Our own socket folder: no other player answers, and the updater
        // finds the player this test runs.
        fs::permissions(runtime.path(), fs::perms::owner_all);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path().string()));
        writeBytes(certificates / "test.pem", TestCertificatePem);
        fs::copy_file(fs::path(ONDALO_BUILD_APP_DIR) / "update", appFolder / "update");
        writeBytes(appFolder / "slist.dat", gb("本地,") + server->url(QStringLiteral("/u/")).toStdString() + "\r\n");
        writeBytes(appFolder / "dttree.dat", userTree);
        writeBytes(appFolder / "dtlb.dat", packRecord(StationRecord{"Mine", "mms://mine", 1, "g"}));

        environment = withChineseInterface(QProcessEnvironment::systemEnvironment());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.path().string()));
        environment.insert(QStringLiteral("ONDALO_CA_CERTIFICATES"),
                           QString::fromStdString((certificates / "test.pem").string()));
        environment.insert(QStringLiteral("ONDALO_AUDIO_SINK"), QStringLiteral("fakesink sync=true"));
    }

    void TearDown() override
    {
        for (QProcess* process : {&updater, &player}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    void serve(const QByteArray& name, const QByteArray& body) { server->route("/u/" + name, HttpReply::ok(body)); }

    void copyPlayer() { copyPlayerProgram(ONDALO_BUILD_APP_DIR, appFolder.path()); }

    // Starts the player of the folder offscreen and waits until it listens
    // for close requests, the last step of its start-up.
    void startPlayer()
    {
        QProcessEnvironment offscreen = environment;
        offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        player.setProcessEnvironment(offscreen);
        player.start(QString::fromStdString((appFolder / "Ondalo").string()), {});
        ASSERT_TRUE(player.waitForStarted());
        ASSERT_TRUE(waitFor([this] { return closeClient.anyRunning() || player.state() != QProcess::Running; }, 30000));
        ASSERT_TRUE(closeClient.anyRunning()) << "the player never started listening";
    }

    void closePlayer()
    {
        closeClient.requestCloseAll();
        ASSERT_TRUE(waitFor([this] { return player.state() == QProcess::NotRunning; }, 30000));
        EXPECT_EQ(QProcess::NormalExit, player.exitStatus());
    }

    // Starts the updater with no argument on the display and clicks its
    // start button.
    void startUpgrade()
    {
        QProcessEnvironment onDisplay = environment;
        onDisplay.insert(QStringLiteral("DISPLAY"), display);
        onDisplay.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        updater.setProcessEnvironment(onDisplay);
        updater.start(QString::fromStdString((appFolder / "update").string()), {});
        ASSERT_TRUE(updater.waitForStarted());
        ASSERT_TRUE(waitFor([this] { return !(mainWindow = visibleWindows().value(0)).isEmpty(); }, 30000));
        // The start button's centre: at (184, 77) in the button panel, which
        // starts 130 pixels down in the window; 65 by 22 pixels. A window just
        // mapped may miss a click: it is clicked until the job asks for the list.
        ASSERT_TRUE(waitFor(
            [this] {
                if (server->requestedPaths().contains("/u/update.inf"))
                    return true;
                runXdotool(display, {QStringLiteral("mousemove"), QStringLiteral("--window"), mainWindow,
                                  QStringLiteral("216"), QStringLiteral("218"), QStringLiteral("click"),
                                  QStringLiteral("1"), QStringLiteral("mousemove"), QStringLiteral("0"),
                                  QStringLiteral("0")});
                // Away from where the job's message may come up.
                waitFor([this] { return server->requestedPaths().contains("/u/update.inf"); }, 3000);
                return server->requestedPaths().contains("/u/update.inf");
            },
            30000))
            << "the job did not start";
    }

    QStringList visibleWindows()
    {
        return runXdotool(display, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                 QString::number(updater.processId())})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Waits for the message the job ends with, or for the updater to end;
    // false when neither came.
    bool waitForMessage()
    {
        return waitFor(
            [this] {
                if (!message.isEmpty() || updater.state() == QProcess::NotRunning)
                    return true;
                const QStringList windows = visibleWindows();
                // The message has the window's title; a passing pop-up has not.
                const QString title = runXdotool(display, {QStringLiteral("getwindowname"), mainWindow});
                for (const QString& window : windows) {
                    if (window != mainWindow && !title.isEmpty()
                        && runXdotool(display, {QStringLiteral("getwindowname"), window}) == title) {
                        message = window;
                        return true;
                    }
                }
                return false;
            },
            60000);
    }

    std::string diagnose()
    {
        return "windows " + visibleWindows().join(QLatin1Char(' ')).toStdString() + " main " + mainWindow.toStdString() + " err "
            + updater.readAllStandardError().toStdString();
    }

    // Answers the message with Return, as its user would, and waits for the
    // updater to end.
    bool answerMessage()
    {
        runXdotool(display, {QStringLiteral("mousemove"), QStringLiteral("--window"), message, QStringLiteral("5"),
                          QStringLiteral("5"), QStringLiteral("click"), QStringLiteral("1")});
        runXdotool(display, {QStringLiteral("key"), QStringLiteral("--window"), message, QStringLiteral("Return")});
        return waitFor(
            [this] {
                if (updater.state() != QProcess::NotRunning && visibleWindows().contains(message))
                    runXdotool(display, {QStringLiteral("key"), QStringLiteral("Return")});
                return updater.state() == QProcess::NotRunning;
            },
            30000);
    }

    const std::string userTree = gb("2/全球电台\r\n\t0/我的\r\n\t\t1/Mine\r\n");
    QString display;
    TempDir appFolder;
    TempDir runtime;
    TempDir certificates;
    std::unique_ptr<LoopbackHttpServer> server;
    QProcessEnvironment environment;
    QProcess updater;
    QProcess player;
    QString mainWindow;
    QString message;
    CloseRequestClient closeClient{QString::fromUtf8(PlayerTitleText)};
};

} // namespace

TEST_F(UpgradeEndToEnd, TheUpdaterUpgradesItselfThroughThePlayer)
{
    copyPlayer();
    // A stand-in for a newer updater: it leaves a mark beside itself.
    const QByteArray newUpdater = QByteArray::fromStdString(readBytes(ONDALO_STAND_IN_PROGRAM));
    serve("update.inf", "update=9.000000\r\nOndalo=9.000000\r\n");
    serve("update", newUpdater);
    // A player runs while the job runs, as when the updater is started from it.
    ASSERT_NO_FATAL_FAILURE(startPlayer());

    ASSERT_NO_FATAL_FAILURE(startUpgrade());
    ASSERT_TRUE(waitForMessage()) << "the job showed no message; asked for " << server->requestedPaths().join(' ').toStdString() << diagnose();
    EXPECT_EQ(newUpdater.toStdString(), readBytes(appFolder / "temp" / "update"));
    EXPECT_EQ("9.000000", ProfileFile(appFolder / "Ondalo.ini").readString("update", "update", "<absent>"));
    EXPECT_NE(newUpdater.toStdString(), readBytes(appFolder / "update")) << "never over the running updater";
    EXPECT_FALSE(server->requestedPaths().contains("/u/Ondalo")) << "only the updater this run";
    ASSERT_TRUE(answerMessage()) << "the updater did not end";
    ASSERT_NO_FATAL_FAILURE(closePlayer());

    // The player installs the waiting updater at its start.
    ASSERT_NO_FATAL_FAILURE(startPlayer());
    ASSERT_NO_FATAL_FAILURE(closePlayer());
    EXPECT_EQ(newUpdater.toStdString(), readBytes(appFolder / "update"));
    EXPECT_TRUE(isExecutable(appFolder / "update"));
    EXPECT_FALSE(fs::exists(appFolder / "temp" / "update"));
    const ProfileFile ini(appFolder / "Ondalo.ini");
    EXPECT_EQ("9.000000", ini.readString("Ver", "update", "<absent>"));
    EXPECT_EQ("", ini.readString("update", "update", "<absent>"));

    QProcess installed;
    installed.start(QString::fromStdString((appFolder / "update").string()), {});
    ASSERT_TRUE(installed.waitForFinished(30000));
    EXPECT_EQ("ran\n", readBytes(appFolder / "update-ran"));
}

TEST_F(UpgradeEndToEnd, TheRunningPlayerSavesClosesAndItsNewProgramStarts)
{
    copyPlayer();
    // A stand-in for a newer player: it leaves a mark beside itself.
    const QByteArray newPlayer = QByteArray::fromStdString(readBytes(ONDALO_STAND_IN_PROGRAM));
    serve("update.inf", "Ondalo=9.000000\r\n");
    serve("Ondalo", newPlayer);
    ASSERT_NO_FATAL_FAILURE(startPlayer());
    // What the player writes as it closes comes back only if it saves.
    fs::remove(appFolder / "dttree.dat");
    fs::remove(appFolder / "Ondalo.ini");

    ASSERT_NO_FATAL_FAILURE(startUpgrade());
    ASSERT_TRUE(waitForMessage()) << "the job showed no message; asked for " << server->requestedPaths().join(' ').toStdString() << diagnose();
    ASSERT_TRUE(waitFor([this] { return player.state() == QProcess::NotRunning; }, 30000)) << "the player was closed";
    EXPECT_EQ(QProcess::NormalExit, player.exitStatus());
    EXPECT_EQ(userTree, readBytes(appFolder / "dttree.dat"));
    EXPECT_EQ(263, ProfileFile(appFolder / "Ondalo.ini").readInteger("mainForm", "Width", 0));
    EXPECT_EQ(newPlayer.toStdString(), readBytes(appFolder / "Ondalo"));
    EXPECT_TRUE(isExecutable(appFolder / "Ondalo"));
    EXPECT_EQ("9.000000", ProfileFile(appFolder / "Ondalo.ini").readString("Ver", "Ondalo", "<absent>"));

    ASSERT_TRUE(answerMessage()) << "the updater did not end";
    EXPECT_TRUE(waitFor([this] { return fs::exists(appFolder / "Ondalo-ran"); }, 30000))
        << "the new player was not started";
}

TEST_F(UpgradeEndToEnd, TheUsersOwnStationsAndGroupsOutliveTheCatalogueUpgrade)
{
    writeBytes(appFolder / "dtlb.dat",
               packRecord(StationRecord{"Mine", "mms://mine", 1, "g"}) + packRecord(StationRecord{"A", "old", 1, "old"}));
    serve("update.inf", "dtlb.dat=2002-06-01\r\ndttree.dat=2002-06-01\r\n");
    serve("dtlb.dat", QByteArray::fromStdString(packRecord(StationRecord{"A", "new", 2, ""})
                                                + packRecord(StationRecord{"B", "b", 1, ""})));
    serve("dttree.dat", QByteArray::fromStdString(gb("2/全球电台\r\n\t0/华北\r\n\t\t1/A\r\n\t\t1/B\r\n")));

    ASSERT_NO_FATAL_FAILURE(startUpgrade());
    ASSERT_TRUE(waitForMessage()) << "the job showed no message; asked for " << server->requestedPaths().join(' ').toStdString() << diagnose();
    ASSERT_TRUE(answerMessage()) << "the updater did not end";

    EXPECT_EQ((std::vector<std::string>{"Mine", "A", "B"}), recordNames(appFolder / "dtlb.dat"));
    StationRecordFile stored(appFolder / "dtlb.dat", StationRecordFile::Mode::ReadOnly);
    StationRecord a;
    ASSERT_NE(0, stored.findByName("A", a));
    EXPECT_EQ((StationRecord{"A", "new", 2, ""}), a);
    EXPECT_EQ(gb("2/全球电台\r\n\t0/我的\r\n\t\t1/Mine\r\n\t0/华北\r\n\t\t1/A\r\n\t\t1/B\r\n"),
              readBytes(appFolder / "dttree.dat"));
    const ProfileFile ini(appFolder / "Ondalo.ini");
    EXPECT_EQ("2002-06-01", ini.readString("Ver", "dtlb.dat", "<absent>"));
    EXPECT_EQ("2002-06-01", ini.readString("Ver", "dttree.dat", "<absent>"));
}

TEST_F(UpgradeEndToEnd, NoCodeOverPlainHttpAndNoPluginsFromTheProgramFolder)
{
    copyPlayer();
    server = std::make_unique<LoopbackHttpServer>();
    writeBytes(appFolder / "slist.dat", gb("本地,") + server->url(QStringLiteral("/u/")).toStdString() + "\r\n");
    serve("update.inf", "readme.txt=2.0\r\nimageformats/libqgif.so=2.0\r\nqt.conf=2.0\r\n");
    serve("readme.txt", "read me");
    serve("imageformats/libqgif.so", QByteArray::fromStdString(elfStandIn("gif")));
    serve("qt.conf", "[Paths]\nPlugins=.\n");
    // What an earlier upgrade could have left beside the programs: Qt reads
    // qt6.conf before qt.conf, and would look for its platform plugin here.
    writeBytes(appFolder / "qt6.conf", "[Paths]\nPlugins=.\n");
    fs::create_directories(appFolder / "platforms");
    fs::create_directories(appFolder / "imageformats");
    environment.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));

    ASSERT_NO_FATAL_FAILURE(startUpgrade());
    // A second click starts a second job only once the first has ended.
    ASSERT_TRUE(waitFor(
        [this] {
            if (server->requestedPaths().count("/u/update.inf") >= 2 || updater.state() != QProcess::Running)
                return true;
            runXdotool(display, {QStringLiteral("mousemove"), QStringLiteral("--window"), mainWindow,
                                 QStringLiteral("216"), QStringLiteral("218"), QStringLiteral("click"),
                                 QStringLiteral("1"), QStringLiteral("mousemove"), QStringLiteral("0"),
                                 QStringLiteral("0")});
            return server->requestedPaths().count("/u/update.inf") >= 2;
        },
        60000))
        << diagnose();
    EXPECT_EQ(QProcess::Running, updater.state()) << "a failed upgrade leaves the window open";
    EXPECT_EQ((QList<QByteArray>{"/u/update.inf", "/u/update.inf"}), server->requestedPaths())
        << "the list is refused whole: nothing of it fetched";
    updater.terminate();
    ASSERT_TRUE(updater.waitForFinished(30000));
    EXPECT_FALSE(fs::exists(appFolder / "imageformats" / "libqgif.so"));
    EXPECT_FALSE(fs::exists(appFolder / "qt.conf"));
    EXPECT_FALSE(fs::exists(appFolder / "readme.txt"));
    const QString updaterLog = QString::fromLocal8Bit(updater.readAllStandardError());

    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QFile::decodeName(appFolder.path().c_str()));
    ASSERT_NO_FATAL_FAILURE(startPlayer()) << "a planted qt6.conf does not stop the player";
    ASSERT_NO_FATAL_FAILURE(closePlayer());
    const QString playerLog = QString::fromLocal8Bit(player.readAllStandardError());

    const QString folder = QFile::decodeName(fs::canonical(appFolder.path()).c_str());
    for (const auto& [program, log] : {std::pair{"update", updaterLog}, std::pair{"Ondalo", playerLog}}) {
        SCOPED_TRACE(program);
        // Qt said where it looked: the system's plugin folders.
        EXPECT_TRUE(log.contains(QStringLiteral("/qt6/plugins/platforms"))) << log.left(2000).toStdString();
        // The player's own modules (the banner's browser, the media engines,
        // the network services) are the only files taken from there, by their
        // full paths (not copied here, so Qt tries their names' variants).
        for (const QString& line : log.split(QLatin1Char('\n'))) {
            if (!line.contains(QStringLiteral("ondalo_banner_browser")) && !line.contains(QStringLiteral("ondalo_media_engine"))
                && !line.contains(QStringLiteral("ondalo_network"))) {
                EXPECT_FALSE(line.contains(folder)) << line.toStdString();
            }
        }
    }
}
