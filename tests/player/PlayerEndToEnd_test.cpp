// The built player in a temporary application folder, closed the way the
// updater closes it, and ended the way a logout ends it.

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
        std::filesystem::permissions(Runtime.Path(), std::filesystem::perms::owner_all);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(Runtime.Path().string()));
        std::filesystem::copy_file(std::filesystem::path(ONDALO_APP_DIR) / "Ondalo", App / "Ondalo");
        WriteBytes(App / "dttree.dat", Tree);
    }

    void TearDown() override
    {
        if (Player.state() != QProcess::NotRunning) {
            Player.kill();
            Player.waitForFinished();
        }
    }

    // Starts the player and waits until it listens for close requests, the
    // last step of its start-up.
    void StartPlayer()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        Player.setProcessEnvironment(environment);
        Player.start(QString::fromStdString((App / "Ondalo").string()), {});
        ASSERT_TRUE(Player.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (!Client.AnyRunning() && Player.state() == QProcess::Running && waited.elapsed() < 30000)
            QThread::msleep(50);
        ASSERT_TRUE(Client.AnyRunning()) << "the player never started listening";
    }

    void ExpectSavedAsClosingSaves() const
    {
        EXPECT_EQ(Tree, ReadBytes(App / "dttree.dat"));
        const ProfileFile ini(App / "Ondalo.ini");
        EXPECT_EQ("n", ini.ReadString("mainForm", "max", ""));
        EXPECT_EQ("组", Gb18030Codec::ToUnicode(ini.ReadString("other", "TreeSelect", "")).toStdString());
        EXPECT_EQ(263, ini.ReadInteger("mainForm", "Width", 0));
    }

    const std::string Tree = Gb18030Codec::FromUnicode(QStringLiteral("2/全球电台\r\n\t0/组\r\n\t\t1/台\r\n"));
    TempDir App;
    TempDir Runtime;
    QProcess Player;
    CloseRequestClient Client{QStringLiteral("云雀星网络收音机")};
};

} // namespace

TEST_F(PlayerEndToEnd, CloseRequestRunsTheClosingSequenceAndEndsTheProgram)
{
    StartPlayer();
    Client.RequestCloseAll();
    EXPECT_FALSE(Client.AnyRunning());
    ASSERT_TRUE(Player.waitForFinished(30000));
    EXPECT_EQ(QProcess::NormalExit, Player.exitStatus());
    EXPECT_EQ(0, Player.exitCode());
    ExpectSavedAsClosingSaves();
}

TEST_F(PlayerEndToEnd, TerminationSignalsSaveTheSessionBeforeTheProgramEnds)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove(App / "Ondalo.ini");
        StartPlayer();
        // Gone from disk, the tree can only come back from the player's memory.
        std::filesystem::remove(App / "dttree.dat");
        ASSERT_EQ(0, ::kill(static_cast<pid_t>(Player.processId()), signal));
        ASSERT_TRUE(Player.waitForFinished(30000));
        EXPECT_EQ(QProcess::NormalExit, Player.exitStatus()) << "ended by the signal, not by the program";
        EXPECT_EQ(128 + signal, Player.exitCode());
        ExpectSavedAsClosingSaves();
        EXPECT_FALSE(Client.AnyRunning());
    }
}
