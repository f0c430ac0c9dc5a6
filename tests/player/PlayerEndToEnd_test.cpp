// The built player in a temporary application folder, closed the way the
// updater closes it, and ended the way a logout ends it.

#include "common/ProfileFile.h"
#include "platform/CloseRequestClient.h"
#include "platform/Gb18030Codec.h"
#include "tests/support/ChineseInterface.h"
#include "tests/support/CloseAllAndWait.h"
#include "tests/support/TempDir.h"
#include "tests/support/PlayerProgram.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

// The player runs as a separate process, so the tests reach it only through its files, its exit
// code, signals and the close-request socket. Each test has its own application folder and runtime
// folder, which keeps it apart from a player already running on the desktop.
class PlayerEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Our own socket folder: no other player can answer.
        std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
        // Set in the test's own environment, from which the player's is copied. The close client
        // here and the player there then use the same folder.
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path().string()));
        copyPlayerProgram(ONDALO_APP_DIR, appFolder.path());
        writeBytes(appFolder / "dttree.dat", treeText);
    }

    void TearDown() override
    {
        // A failed assertion can leave the test with the player still running. It is ended and
        // waited for here, before the members go and take the temporary folders with them.
        if (player.state() != QProcess::NotRunning) {
            player.kill();
            player.waitForFinished();
        }
    }

    // Starts the player and waits until it listens for close requests, the
    // last step of its start-up.
    void startPlayer()
    {
        QProcessEnvironment environment = withChineseInterface(QProcessEnvironment::systemEnvironment());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        player.setProcessEnvironment(environment);
        player.start(QString::fromStdString((appFolder / "Ondalo").string()), {});
        ASSERT_TRUE(player.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        // The loop ends when the player listens, when it dies early, or after 30 seconds. The
        // check after it tells the first case from the other two.
        while (!closeClient.anyRunning() && player.state() == QProcess::Running && waited.elapsed() < 30000)
            QThread::msleep(50);
        ASSERT_TRUE(closeClient.anyRunning()) << "the player never started listening";
    }

    // The player's own process, started with arguments; the caller waits.
    static QProcessEnvironment offscreenEnvironment()
    {
        QProcessEnvironment environment = withChineseInterface(QProcessEnvironment::systemEnvironment());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }
    QString program() const { return QString::fromStdString((appFolder / "Ondalo").string()); }

    // Holds for a start without stored geometry or selection: the window has its default width of
    // 263 and the second node, 组, is selected. The tree must come back byte for byte.
    void expectSavedAsClosingSaves() const
    {
        EXPECT_EQ(treeText, readBytes(appFolder / "dttree.dat"));
        const ProfileFile ini(appFolder / "Ondalo.ini");
        EXPECT_EQ("n", ini.readString("mainForm", "max", ""));
        EXPECT_EQ("组", Gb18030Codec::toUnicode(ini.readString("other", "TreeSelect", "")).toStdString());
        EXPECT_EQ(263, ini.readInteger("mainForm", "Width", 0));
    }

    // Serves both as the file the player is given and as the file expected after it ends.
    const std::string treeText = Gb18030Codec::fromUnicode(QStringLiteral("2/全球电台\r\n\t0/组\r\n\t\t1/台\r\n"));
    TempDir appFolder;
    TempDir runtime;
    QProcess player;
    CloseRequestClient closeClient{QStringLiteral("云雀星网络收音机")};
};

} // namespace

TEST_F(PlayerEndToEnd, CloseRequestRunsTheClosingSequenceAndEndsTheProgram)
{
    startPlayer();
    ASSERT_TRUE(closeAllAndWait(closeClient));
    EXPECT_FALSE(closeClient.anyRunning());
    // The socket can close before the process is gone, so the end of the process is waited for
    // separately before its exit code is read.
    ASSERT_TRUE(waitFor([this] { return player.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(QProcess::NormalExit, player.exitStatus());
    EXPECT_EQ(0, player.exitCode());
    expectSavedAsClosingSaves();
}

TEST_F(PlayerEndToEnd, TerminationSignalsSaveTheSessionBeforeTheProgramEnds)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        // Without this, the settings saved in the previous round could satisfy the checks of this
        // one.
        std::filesystem::remove(appFolder / "Ondalo.ini");
        startPlayer();
        // Gone from disk, the tree can only come back from the player's memory.
        std::filesystem::remove(appFolder / "dttree.dat");
        ASSERT_EQ(0, ::kill(static_cast<pid_t>(player.processId()), signal));
        ASSERT_TRUE(player.waitForFinished(30000));
        EXPECT_EQ(QProcess::NormalExit, player.exitStatus()) << "ended by the signal, not by the program";
        // The shell's convention for a program ended by a signal: SIGHUP gives 129, SIGINT 130 and
        // SIGTERM 143. The player returns the number itself after saving; a process killed by the
        // signal would not count as a normal exit.
        EXPECT_EQ(128 + signal, player.exitCode());
        expectSavedAsClosingSaves();
        EXPECT_FALSE(closeClient.anyRunning());
    }
}

TEST_F(PlayerEndToEnd, StartInstallsTheUpdaterThatWaitsInTempAndItRuns)
{
    // A stand-in for a newer updater, as the updater leaves it for the player.
    std::filesystem::create_directory(appFolder / "temp");
    // The script writes a marker file beside itself, so the marker also shows from which folder it
    // was run.
    const std::string newUpdater = "#!/bin/sh\necho ran > \"$(dirname \"$0\")/new-updater-ran\"\n";
    writeBytes(appFolder / "temp" / "update", newUpdater);
    writeBytes(appFolder / "Ondalo.ini", "[update]\r\nupdate=1.020401\r\n");

    startPlayer();
    ASSERT_TRUE(closeAllAndWait(closeClient));
    ASSERT_TRUE(waitFor([this] { return player.state() == QProcess::NotRunning; }, 30000));

    EXPECT_EQ(newUpdater, readBytes(appFolder / "update"));
    EXPECT_FALSE(std::filesystem::exists(appFolder / "temp" / "update"));
    const ProfileFile ini(appFolder / "Ondalo.ini");
    // The key remains with an empty value, as a missing one would read as "<absent>". Its version
    // has moved to [Ver].
    EXPECT_EQ("", ini.readString("update", "update", "<absent>"));
    EXPECT_EQ("1.020401", ini.readString("Ver", "update", "<absent>"));

    QProcess installed;
    // Running the file, not just comparing its bytes, shows that the installed copy is executable.
    installed.start(QString::fromStdString((appFolder / "update").string()), {});
    ASSERT_TRUE(installed.waitForFinished(30000)) << "the installed updater can be run";
    EXPECT_EQ("ran\n", readBytes(appFolder / "new-updater-ran"));
}

TEST_F(PlayerEndToEnd, ALaterStartHandsItsAddressToTheRunningPlayerAndEnds)
{
    startPlayer();
    // The address points at this machine, so no outside server is needed. Its Chinese characters
    // have to survive the way from one process to the other and into the settings file.
    const QString address = QStringLiteral("http://127.0.0.1:9/晚间.pls");
    QProcess later;
    later.setProcessEnvironment(offscreenEnvironment());
    later.start(program(), {address});
    ASSERT_TRUE(later.waitForFinished(30000));
    EXPECT_EQ(QProcess::NormalExit, later.exitStatus());
    EXPECT_EQ(0, later.exitCode()) << later.readAllStandardError().toStdString();
    EXPECT_EQ(treeText, readBytes(appFolder / "dttree.dat")) << "the later start wrote nothing";

    ASSERT_TRUE(closeAllAndWait(closeClient));
    ASSERT_TRUE(waitFor([this] { return player.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(0, player.exitCode());
    expectSavedAsClosingSaves();
    const ProfileFile ini(appFolder / "Ondalo.ini");
    // The later process has long ended, so the address can be here only if the running player
    // received it and saved it while closing.
    EXPECT_EQ(address, Gb18030Codec::toUnicode(ini.readString("UserUrl", "0", ""))) << "the running player took it";
}

TEST_F(PlayerEndToEnd, APlayerThatWasKilledLeavesNothingThatStopsTheNext)
{
    startPlayer();
    player.kill(); // SIGKILL: its sockets stay behind
    ASSERT_TRUE(player.waitForFinished(30000));
    // The second start uses the same runtime folder and so meets the sockets of the killed
    // process. It must still begin listening, and not take them for a running player.
    startPlayer();
    ASSERT_TRUE(closeAllAndWait(closeClient));
    ASSERT_TRUE(waitFor([this] { return player.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(0, player.exitCode());
    expectSavedAsClosingSaves();
}

TEST_F(PlayerEndToEnd, HelpVersionAndUnknownOptionsAnswerWithoutAWindow)
{
    // No display at all: help and version must not need one.
    QProcessEnvironment noDisplay = withChineseInterface(QProcessEnvironment::systemEnvironment());
    noDisplay.remove(QStringLiteral("DISPLAY"));
    noDisplay.remove(QStringLiteral("WAYLAND_DISPLAY"));
    noDisplay.remove(QStringLiteral("QT_QPA_PLATFORM"));
    struct Case {
        QStringList arguments;
        QProcessEnvironment environment;
        int status;
        QString out;
        QString err;
    };
    // Help and version answer on standard output with status 0; errors answer on standard error
    // with status 2.
    const Case cases[] = {
        {{QStringLiteral("--help")}, noDisplay, 0, QStringLiteral("--version"), QString()},
        {{QStringLiteral("--version")}, noDisplay, 0, QStringLiteral("云雀星网络收音机 "), QString()},
        {{QStringLiteral("--bogus")}, offscreenEnvironment(), 2, QString(), QStringLiteral("未知选项 --bogus")},
        {{QStringLiteral("no-such.pls")}, offscreenEnvironment(), 2, QString(), QStringLiteral("找不到文件 no-such.pls")},
    };
    for (const Case& c : cases) {
        QProcess run;
        run.setProcessEnvironment(c.environment);
        run.start(program(), c.arguments);
        ASSERT_TRUE(run.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(run.readAllStandardError());
        EXPECT_EQ(c.status, run.exitCode()) << c.arguments.first().toStdString() << err.toStdString();
        // Standard output has to be empty exactly when the case expects nothing there. The search
        // below can't show that, because any text contains the empty string.
        EXPECT_EQ(c.out.isEmpty(), out.isEmpty());
        EXPECT_TRUE(out.contains(c.out)) << out.toStdString();
        EXPECT_TRUE(err.contains(c.err)) << err.toStdString();
        if (c.status == 2) {
            EXPECT_TRUE(err.contains(QStringLiteral("--help"))) << "the usage follows the error";
        }
    }
    EXPECT_FALSE(std::filesystem::exists(appFolder / "Ondalo.ini"));
}

// Installed where the user cannot write: the catalogue, settings and
// downloads live in the user's home, seeded from the shipped files.
TEST_F(PlayerEndToEnd, FromAFolderTheUserCannotWriteTheDataLivesInTheHome)
{
    namespace fs = std::filesystem;
    TempDir home;
    TempDir userRuntime;
    const fs::path program = appFolder / "Ondalo";
    writeBytes(appFolder / "dtlb.dat", "");
    QStringList command{QString::fromStdString(program.string())};
    // Removing write permission doesn't stop root. Run as root, the test therefore starts the
    // player under another user, for whom the folder really is closed.
    if (::geteuid() == 0) {
        // Root may write anywhere: the user is someone else.
        constexpr uid_t Nobody = 65534;
        // The other user must be able to enter the folder and read the program. This comes before
        // write permission is removed, because setting the full mode later would give it back to
        // the owner.
        for (const fs::path& folder : {appFolder.path(), home.path()})
            fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                        | fs::perms::others_read | fs::perms::others_exec);
        // The runtime folder stays 0700, or it would not count as the user's.
        ASSERT_EQ(0, ::chown(home.path().c_str(), Nobody, Nobody));
        ASSERT_EQ(0, ::chown(userRuntime.path().c_str(), Nobody, Nobody));
        // Everything after "--" is the program to run. setpriv replaces itself with that program,
        // so the process id the test signals later is the player's own.
        command = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups"), QStringLiteral("--")} + command;
        command.prepend(QStringLiteral("setpriv"));
    }
    fs::permissions(appFolder.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Names and sizes are enough to notice a file that was added, removed or changed in length.
    // They are sorted because a folder lists its entries in no fixed order.
    const auto programFiles = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(appFolder.path()))
            names.push_back(entry.path().filename().string() + ":" + std::to_string(entry.file_size()));
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> shipped = programFiles();
    const fs::path data = home / ".local/share/ondalo";

    QProcessEnvironment environment = offscreenEnvironment();
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
    // With these two set, the data would go to the folders they name. Removed, the player falls
    // back to the folders under HOME.
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(userRuntime.path().string()));
    const auto runUntilTerminated = [&] {
        QProcess run;
        run.setProcessEnvironment(environment);
        run.start(command.first(), command.mid(1));
        ASSERT_TRUE(run.waitForStarted());
        // Up once its settings may be saved: wait for the window's socket.
        QElapsedTimer waited;
        waited.start();
        const fs::path sockets = userRuntime / "ondalo";
        // The sockets folder may not exist yet. With an error code the iterator then simply yields
        // nothing instead of throwing, and the answer is "not yet".
        const auto listening = [&] {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(sockets, error))
                if (entry.path().filename().string().rfind("window-", 0) == 0)
                    return true;
            return false;
        };
        while (!listening() && run.state() == QProcess::Running && waited.elapsed() < 30000)
            QThread::msleep(50);
        ASSERT_TRUE(listening()) << run.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(run.processId()), SIGTERM);
        ASSERT_TRUE(run.waitForFinished(30000));
        EXPECT_EQ(128 + SIGTERM, run.exitCode()) << "saved without an error: " << run.readAllStandardError().toStdString();
    };

    runUntilTerminated();
    EXPECT_EQ(treeText, readBytes(data / "dttree.dat")) << "seeded, then saved by the player";
    EXPECT_TRUE(fs::is_directory(data / "temp"));
    EXPECT_EQ(263, ProfileFile(data / "Ondalo.ini").readInteger("mainForm", "Width", 0));

    // A station the user added: kept through the next start and close.
    const std::string added = treeText + Gb18030Codec::fromUnicode(QStringLiteral("\t\t1/新台\r\n"));
    // The user's tree now differs from the shipped one. If the second start copied the shipped
    // file again, the added station would be lost.
    writeBytes(data / "dttree.dat", added);
    runUntilTerminated();
    EXPECT_EQ(added, readBytes(data / "dttree.dat"));
    EXPECT_EQ(shipped, programFiles()) << "nothing written beside the program";
    // Gives the owner write permission back, without which the temporary folder's contents could
    // not be deleted.
    fs::permissions(appFolder.path(), fs::perms::owner_write, fs::perm_options::add);
}
