// Closing and starting the real player, built beside the updater, running in
// a temporary application folder.

#include "tests/updater/UpdaterWindowFixture.h"

#include "tests/support/NamedChild.h"

#include "common/ProfileFile.h"
#include "common/StationRecordFile.h"
#include "common/TreeText.h"
#include "platform/CloseRequestClient.h"
#include "tests/support/ChineseInterface.h"
#include "tests/support/CloseAllAndWait.h"
#include "tests/support/PlayerProgram.h"
#include "updater/PlayerLink.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <csignal>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

CloseRequestClient playerClient()
{
    return CloseRequestClient(QString::fromUtf8(PlayerTitle));
}

// Processes events until condition holds; false when it never does. The
// limit only keeps a broken build from hanging the test run.
bool waitUntil(const std::function<bool()>& condition)
{
    const QDeadlineTimer limit(60000);
    while (!condition()) {
        if (limit.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

// Sends the close request by hand and waits until it is handled.
void requestClose(CloseRequestClient& players)
{
    EXPECT_TRUE(closeAllAndWait(players));
}

int runningCount()
{
    return static_cast<int>(playerClient().runningWindows().size());
}

class PlayerLinkTest : public UpdaterWindowTest {
protected:
    void SetUp() override
    {
        copyPlayerProgram(ONDALO_BUILD_APP_DIR, appFolder.path());
        for (const char* name : {"dtlb.dat", "dttree.dat"})
            fs::copy_file(fs::path(ONDALO_BUILD_APP_DIR) / name, appFolder / name);
        ASSERT_EQ(0, runningCount()) << "a player from elsewhere is running in this test's session";
    }

    void TearDown() override
    {
        // Whatever a failed test left running: ask first, then end it.
        CloseRequestClient players = playerClient();
        requestClose(players);
        for (const QString& socket : players.runningWindows()) {
            const qint64 pid = QFileInfo(socket).fileName().section(QLatin1Char('-'), -1).toLongLong();
            if (pid > 0)
                ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
    }

    // A player started as the user would, not through the updater; from
    // another folder, a copy of the program with data files of its own.
    void startPlayerByHand(const fs::path& folder = {})
    {
        QProcess player;
        player.setProgram(QFile::decodeName(((folder.empty() ? appFolder.path() : folder) / "Ondalo").c_str()));
        player.setProcessEnvironment(withChineseInterface(QProcessEnvironment::systemEnvironment()));
        ASSERT_TRUE(player.startDetached());
    }
};

} // namespace

TEST_F(PlayerLinkTest, StartPlayerStartsTheFoldersPlayerOnlyWhenNoneRuns)
{
    UpdaterWindow& form = show();
    form.startPlayer();
    ASSERT_TRUE(waitUntil([] { return runningCount() == 1; }));

    PlayerLink link(appFolder.path());
    EXPECT_TRUE(link.running());
    EXPECT_FALSE(link.start()) << "one runs already";
    form.startPlayer();
    EXPECT_EQ(1, runningCount());
}

TEST_F(PlayerLinkTest, StartPlayerWithoutAPlayerProgramDoesNothing)
{
    fs::remove(appFolder / "Ondalo");
    EXPECT_FALSE(PlayerLink(appFolder.path()).start());
    show().startPlayer();
    EXPECT_EQ(0, runningCount());
}

TEST_F(PlayerLinkTest, ClosePlayerClosesEveryRunningPlayerWhichSavesOnTheWay)
{
    // One player per data folder: the second runs from a copy elsewhere.
    TempDir copy;
    copyPlayerProgram(appFolder.path(), copy.path());
    for (const char* name : {"dtlb.dat", "dttree.dat"})
        fs::copy_file(appFolder / name, copy / name);
    startPlayerByHand();
    startPlayerByHand(copy.path());
    ASSERT_TRUE(waitUntil([] { return runningCount() == 2; }));
    ASSERT_FALSE(fs::exists(appFolder / "Ondalo.ini"));

    PlayerLink link(appFolder.path());
    EXPECT_TRUE(closePlayers(link));
    EXPECT_EQ(0, runningCount());
    // The players ran their closing sequence: the settings they keep are there.
    for (const fs::path& folder : {appFolder.path(), copy.path()})
        EXPECT_NE("", ProfileFile(folder / "Ondalo.ini").readString("mainForm", "max", "")) << folder;

    EXPECT_TRUE(closePlayers(link)) << "none running";
    EXPECT_EQ(0, runningCount());
}

TEST_F(PlayerLinkTest, ClosePlayerReturnsAtOnceAfterAnAbort)
{
    startPlayerByHand();
    ASSERT_TRUE(waitUntil([] { return runningCount() == 1; }));
    PlayerLink link(appFolder.path());

    EXPECT_FALSE(closePlayers(link, true));
    EXPECT_EQ(1, runningCount()) << "the player was left alone";
    EXPECT_FALSE(fs::exists(appFolder / "Ondalo.ini"));
}

TEST_F(PlayerLinkTest, ImportClosesTheRunningPlayerFirstAndStartsItAgain)
{
    TreeItems catalogue;
    loadTreeFile(appFolder / "dttree.dat", catalogue);
    startPlayerByHand();
    ASSERT_TRUE(waitUntil([] { return runningCount() == 1; }));
    const QStringList playerBefore = playerClient().runningWindows();
    const fs::path file = appFolder / "picked.txt";
    writeBytes(file, gb("全球电台\r\n\t新组\r\n\t\t新台,http://guide.example/,http://stream.example/live,2\r\n"));
    UpdaterWindow& form = show({QStringLiteral("import")});
    dialogs.answerFile(QString::fromStdString(file.string()));

    clickStart(form);

    EXPECT_EQ(QStringList{QString::fromUtf8("更新成功！")}, dialogs.askedTexts());
    EXPECT_EQ(QString::fromUtf8("更新完毕"), named<QLabel>(form, "statusLabel")->text());
    // The player ran its closing sequence, saving its tree and settings, before the update.
    EXPECT_NE("", ProfileFile(appFolder / "Ondalo.ini").readString("mainForm", "max", ""));
    // A new player runs: the same folder's program, started by the updater.
    ASSERT_TRUE(waitUntil([&] { return runningCount() == 1 && playerClient().runningWindows() != playerBefore; }));

    // It loaded the merged tree; its own save on closing keeps the new nodes.
    CloseRequestClient players = playerClient();
    requestClose(players);
    ASSERT_TRUE(waitUntil([] { return runningCount() == 0; }));
    TreeItems expected = catalogue;
    expected.push_back({1, gb("0/新组")});
    expected.push_back({2, gb("1/新台")});
    TreeItems saved;
    loadTreeFile(appFolder / "dttree.dat", saved);
    EXPECT_EQ(expected, saved);
    StationRecordFile records(appFolder / "dtlb.dat", StationRecordFile::Mode::ReadOnly);
    StationRecord station;
    ASSERT_NE(0, records.findByName(gb("新台"), station));
    EXPECT_EQ((StationRecord{gb("新台"), "http://stream.example/live", 2, "http://guide.example/"}), station);
}
