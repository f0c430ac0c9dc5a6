// Closing and starting the real player, built beside the updater, running in
// a temporary application folder.

#include "UpdateFormFixture.h"

#include "CloseRequestClient.h"
#include "PlayerLink.h"
#include "ProfileFile.h"
#include "RadioInfoU.h"
#include "TreeText.h"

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

CloseRequestClient Players()
{
    return CloseRequestClient(QString::fromUtf8(PlayerTitle));
}

// Processes events until condition holds; false when it never does. The
// limit only keeps a broken build from hanging the test run.
bool WaitUntil(const std::function<bool()>& condition)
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

int RunningCount()
{
    return static_cast<int>(Players().RunningWindows().size());
}

class PlayerLinkTest : public UpdateFormTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"Ondalo", "dtlb.dat", "dttree.dat"})
            fs::copy_file(fs::path(ONDALO_BUILD_APP_DIR) / name, App / name);
        ASSERT_EQ(0, RunningCount()) << "a player from elsewhere is running in this test's session";
    }

    void TearDown() override
    {
        // Whatever a failed test left running: ask first, then end it.
        CloseRequestClient players = Players();
        players.RequestCloseAll();
        for (const QString& socket : players.RunningWindows()) {
            const qint64 pid = QFileInfo(socket).fileName().section(QLatin1Char('-'), -1).toLongLong();
            if (pid > 0)
                ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
    }

    // A player started as the user would, not through the updater.
    void StartPlayerByHand()
    {
        ASSERT_TRUE(QProcess::startDetached(QFile::decodeName((App / "Ondalo").c_str()), {}));
    }
};

} // namespace

TEST_F(PlayerLinkTest, StartPlayerStartsTheFoldersPlayerOnlyWhenNoneRuns)
{
    TupdateForm& form = Show();
    form.StartPlayer();
    ASSERT_TRUE(WaitUntil([] { return RunningCount() == 1; }));

    PlayerLink link(App.Path());
    EXPECT_TRUE(link.Running());
    EXPECT_FALSE(link.Start()) << "one runs already";
    form.StartPlayer();
    EXPECT_EQ(1, RunningCount());
}

TEST_F(PlayerLinkTest, StartPlayerWithoutAPlayerProgramDoesNothing)
{
    fs::remove(App / "Ondalo");
    EXPECT_FALSE(PlayerLink(App.Path()).Start());
    Show().StartPlayer();
    EXPECT_EQ(0, RunningCount());
}

TEST_F(PlayerLinkTest, ClosePlayerClosesEveryRunningPlayerWhichSavesOnTheWay)
{
    StartPlayerByHand();
    StartPlayerByHand();
    ASSERT_TRUE(WaitUntil([] { return RunningCount() == 2; }));
    ASSERT_FALSE(fs::exists(App / "Ondalo.ini"));

    TupdateForm& form = Show();
    form.ClosePlayer();
    EXPECT_EQ(0, RunningCount());
    // The players ran their closing sequence: the settings they keep are there.
    EXPECT_NE("", ProfileFile(App / "Ondalo.ini").ReadString("mainForm", "max", ""));

    form.ClosePlayer(); // none running: returns at once
    EXPECT_EQ(0, RunningCount());
}

TEST_F(PlayerLinkTest, ClosePlayerReturnsAtOnceAfterAnAbort)
{
    StartPlayerByHand();
    ASSERT_TRUE(WaitUntil([] { return RunningCount() == 1; }));
    TupdateForm& form = Show();
    Dialogs.Answer({MsgResult::Yes});

    form.RunJob([&] {
        form.startBtn->setEnabled(false);
        form.cancelBtn->setEnabled(true);
        QTest::mouseClick(form.cancelBtn, Qt::LeftButton);
        ASSERT_TRUE(form.Aborted());
        form.ClosePlayer();
        EXPECT_EQ(1, RunningCount()) << "the player was left alone";
    });
    EXPECT_FALSE(fs::exists(App / "Ondalo.ini"));
}

TEST_F(PlayerLinkTest, ImportClosesTheRunningPlayerFirstAndStartsItAgain)
{
    TreeItems catalogue;
    LoadTreeFile(App / "dttree.dat", catalogue);
    StartPlayerByHand();
    ASSERT_TRUE(WaitUntil([] { return RunningCount() == 1; }));
    const QStringList playerBefore = Players().RunningWindows();
    const fs::path file = App / "picked.txt";
    WriteBytes(file, Gb("全球电台\r\n\t新组\r\n\t\t新台,http://guide.example/,http://stream.example/live,2\r\n"));
    TupdateForm& form = Show({QStringLiteral("import")});
    Dialogs.AnswerFile(QString::fromStdString(file.string()));

    QTest::mouseClick(form.startBtn, Qt::LeftButton);

    EXPECT_EQ(QStringList{QString::fromUtf8("更新成功！")}, Dialogs.AskedTexts());
    EXPECT_EQ(QString::fromUtf8("更新完毕"), form.nameLbl->text());
    // The player ran its closing sequence, saving its tree and settings, before the update.
    EXPECT_NE("", ProfileFile(App / "Ondalo.ini").ReadString("mainForm", "max", ""));
    // A new player runs: the same folder's program, started by the updater.
    ASSERT_TRUE(WaitUntil([&] { return RunningCount() == 1 && Players().RunningWindows() != playerBefore; }));

    // It loaded the merged tree; its own save on closing keeps the new nodes.
    Players().RequestCloseAll();
    ASSERT_TRUE(WaitUntil([] { return RunningCount() == 0; }));
    TreeItems expected = catalogue;
    expected.push_back({1, Gb("0/新组")});
    expected.push_back({2, Gb("1/新台")});
    TreeItems saved;
    LoadTreeFile(App / "dttree.dat", saved);
    EXPECT_EQ(expected, saved);
    TRadioInfoStream records(App / "dtlb.dat", TRadioInfoStream::Mode::ReadOnly);
    TRadioInfo station;
    ASSERT_NE(0, records.FindByName(Gb("新台"), station));
    EXPECT_EQ((TRadioInfo{Gb("新台"), "http://stream.example/live", 2, "http://guide.example/"}), station);
}
