// The built player in a temporary application folder, closed the way the
// updater closes it, and ended the way a logout ends it.

#include "ChineseInterface.h"
#include "CloseRequestClient.h"
#include "Gb18030Codec.h"
#include "ProfileFile.h"
#include "TempDir.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class PlayerEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Our own socket folder: no other player can answer.
        std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path().string()));
        std::filesystem::copy_file(std::filesystem::path(ONDALO_APP_DIR) / "Ondalo", appFolder / "Ondalo");
        writeBytes(appFolder / "dttree.dat", treeText);
    }

    void TearDown() override
    {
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
        while (!closeClient.anyRunning() && player.state() == QProcess::Running && waited.elapsed() < 30000)
            QThread::msleep(50);
        ASSERT_TRUE(closeClient.anyRunning()) << "the player never started listening";
    }

    void expectSavedAsClosingSaves() const
    {
        EXPECT_EQ(treeText, readBytes(appFolder / "dttree.dat"));
        const ProfileFile ini(appFolder / "Ondalo.ini");
        EXPECT_EQ("n", ini.readString("mainForm", "max", ""));
        EXPECT_EQ("组", Gb18030Codec::toUnicode(ini.readString("other", "TreeSelect", "")).toStdString());
        EXPECT_EQ(263, ini.readInteger("mainForm", "Width", 0));
    }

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
    closeClient.requestCloseAll();
    EXPECT_FALSE(closeClient.anyRunning());
    ASSERT_TRUE(player.waitForFinished(30000));
    EXPECT_EQ(QProcess::NormalExit, player.exitStatus());
    EXPECT_EQ(0, player.exitCode());
    expectSavedAsClosingSaves();
}

TEST_F(PlayerEndToEnd, TerminationSignalsSaveTheSessionBeforeTheProgramEnds)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove(appFolder / "Ondalo.ini");
        startPlayer();
        // Gone from disk, the tree can only come back from the player's memory.
        std::filesystem::remove(appFolder / "dttree.dat");
        ASSERT_EQ(0, ::kill(static_cast<pid_t>(player.processId()), signal));
        ASSERT_TRUE(player.waitForFinished(30000));
        EXPECT_EQ(QProcess::NormalExit, player.exitStatus()) << "ended by the signal, not by the program";
        EXPECT_EQ(128 + signal, player.exitCode());
        expectSavedAsClosingSaves();
        EXPECT_FALSE(closeClient.anyRunning());
    }
}

TEST_F(PlayerEndToEnd, StartInstallsTheUpdaterThatWaitsInTempAndItRuns)
{
    // A stand-in for a newer updater, as the updater leaves it for the player.
    std::filesystem::create_directory(appFolder / "temp");
    const std::string newUpdater = "#!/bin/sh\necho ran > \"$(dirname \"$0\")/new-updater-ran\"\n";
    writeBytes(appFolder / "temp" / "update", newUpdater);
    writeBytes(appFolder / "Ondalo.ini", "[update]\r\nupdate=1.020401\r\n");

    startPlayer();
    closeClient.requestCloseAll();
    ASSERT_TRUE(player.waitForFinished(30000));

    EXPECT_EQ(newUpdater, readBytes(appFolder / "update"));
    EXPECT_FALSE(std::filesystem::exists(appFolder / "temp" / "update"));
    const ProfileFile ini(appFolder / "Ondalo.ini");
    EXPECT_EQ("", ini.readString("update", "update", "<absent>"));
    EXPECT_EQ("1.020401", ini.readString("Ver", "update", "<absent>"));

    QProcess installed;
    installed.start(QString::fromStdString((appFolder / "update").string()), {});
    ASSERT_TRUE(installed.waitForFinished(30000)) << "the installed updater can be run";
    EXPECT_EQ("ran\n", readBytes(appFolder / "new-updater-ran"));
}
