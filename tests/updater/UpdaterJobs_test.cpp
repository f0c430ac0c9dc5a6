// The updater's jobs without a window: everything a job reports, in the
// order the user sees it, which the window tests see only in part (the last
// status, the texts asked); and that a job waits in no event loop of its
// own, so an abort ends any wait at once.

#include "common/ProfileFile.h"
#include "platform/CloseRequestChannel.h"
#include "platform/Gb18030Codec.h"
#include "platform/http/HttpClient.h"
#include "tests/platform/http/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "updater/PlayerLink.h"
#include "updater/ProgramUpgrade.h"
#include "updater/StationDataUpdate.h"
#include "updater/StationImport.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

namespace {

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

std::string gb(const char* utf8)
{
    return Gb18030Codec::fromUnicode(text(utf8));
}

int loopLevel()
{
    return static_cast<int>(QThread::currentThread()->loopLevel());
}

// Writes down what a job reports, and the deepest event loop it reported
// from; answers its questions from a script.
class RecordingHost : public UpdaterJobHost {
public:
    QStringList log;
    QStringList causes; // apart from log: the order around them is the window's
    std::deque<bool> answers;
    bool abortedByUser = false;
    int deepestLoop = 0;

    void showStatus(const QString& status) override
    {
        deepestLoop = std::max(deepestLoop, loopLevel());
        log << text("status: ") + status;
    }
    void showCause(const QString& cause) override { causes << cause; }
    void clearTransferSize() override {}
    void showProgress(int, int) override {}
    void setRunning(bool running, bool abortable) override
    {
        log << text(running ? (abortable ? "running, abortable" : "running") : "idle");
    }
    // Answered from the event loop, as a user answers a box.
    void tell(const QString& message, std::function<void()> confirmed) override
    {
        log << text("tell: ") + message;
        QTimer::singleShot(0, std::move(confirmed));
    }
    void ask(const QString& question, std::function<void(bool yes)> answered) override
    {
        log << text("ask: ") + question;
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        QTimer::singleShot(0, [answered = std::move(answered), yes] { answered(yes); });
    }
    bool aborted() const override { return abortedByUser; }
    void finish() override { log << text("finish"); }
};

class UpdaterJobTest : public ::testing::Test {
protected:
    UpdaterJobContext context()
    {
        return UpdaterJobContext{folder.path(), server.url(QStringLiteral("/d/")).toStdString(), http,
                                 UpdaterTransferLimits{}, player, host};
    }
    void serve(const QByteArray& name, HttpReply reply) { server.route("/d/" + name, std::move(reply)); }

    // Runs job from the test's event loop, which stands for the window's,
    // until it ends.
    void runToEnd(UpdaterJob& job)
    {
        bool ended = false;
        job.start(&loop, [&](std::exception_ptr error) {
            ended = true;
            EXPECT_FALSE(error);
        });
        ASSERT_TRUE(waitFor([&] { return ended; }, 30000));
    }

    // What the window does when the user confirms an abort.
    void abort(UpdaterJob& job)
    {
        host.abortedByUser = true;
        http.disconnect();
        job.abort();
    }

    TempDir folder;
    LoopbackHttpServer server;
    HttpClient http;
    PlayerLink player{folder.path()}; // no player program there: none is started
    RecordingHost host;
    QObject loop; // context of what the test runs from its event loop
};

} // namespace

TEST_F(UpdaterJobTest, OnlineUpdateThatInstallsPartReportsEachStepThenWhatFailed)
{
    ProfileFile(folder / "Ondalo.ini").writeString("Ver", "dtlb.dat", "2002-05-01");
    serve("newdata.inf", HttpReply::ok("2002-06-01\r\n2002-07-01\r\n"));
    serve("2002-06-01.txt", HttpReply::ok(QByteArray::fromStdString(gb("全球电台\r\n\tG\r\n\t\tA,g,s\r\n"))));
    serve("2002-07-01.txt", HttpReply::withStatus(500, "Internal Server Error"));

    StationDataUpdate job(context());
    runToEnd(job);

    EXPECT_EQ((QStringList{text("running, abortable"), text("status: 正在获取电台更新信息......"),
                           text("status: 正在下载数据......"), text("status: 正在更新数据......"),
                           text("status: 只更新了部分电台数据。"), text("idle"),
                           text("tell: 电台数据 2002-06-01 已更新，播放器已用它们重新启动。\n"
                                "2002-07-01 获取出错，没有更新，下次更新时会再次获取。")}),
              host.log);
    EXPECT_EQ("2002-06-01", ProfileFile(folder / "Ondalo.ini").readString("Ver", "dtlb.dat", ""));
}

TEST_F(UpdaterJobTest, UpgradeAsksAfterAFailedInstallAndTheAnswerDecidesTheRest)
{
    const QStringList begin{text("running, abortable"), text("status: 正在获取升级信息..."),
                            text("status: 正在下载文件(dttree.dat)..."), text("status: 正在下载文件(readme.txt)..."),
                            text("status: "), text("status: 正在更新文件..."),
                            text("ask: 更新文件(dttree.dat)出错，还继续吗？")};
    const struct {
        const char* what;
        bool answer;
        QStringList end;
        const char* readme;
    } cases[] = {
        {"yes: the next file is installed and the upgrade succeeds", true,
         {text("status: 升级完成！"), text("tell: 祝贺您，升级成功！"), text("idle"), text("finish")}, "read me"},
        {"no: nothing more is installed", false, {text("status: 更新文件出错，未能完全升级。"), text("idle")}, nullptr},
    };
    // A tree that skips a level cannot be merged.
    serve("update.inf", HttpReply::ok("dttree.dat=2002-06-01\r\nreadme.txt=1.1\r\n"));
    serve("dttree.dat", HttpReply::ok(QByteArray::fromStdString(gb("2/全球电台\r\n\t\t0/深\r\n"))));
    serve("readme.txt", HttpReply::ok("read me"));
    const UpgradeCodeRule codeRule(std::nullopt);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // As before any upgrade: the first case records the version it installed.
        std::filesystem::remove(folder / "readme.txt");
        std::filesystem::remove(folder / "Ondalo.ini");
        host.log.clear();
        host.answers = {c.answer};

        ProgramUpgrade job(context(), codeRule, false);
        runToEnd(job);

        EXPECT_EQ(begin + c.end, host.log);
        EXPECT_EQ(c.readme != nullptr, std::filesystem::exists(folder / "readme.txt"));
        if (c.readme) {
            EXPECT_EQ(c.readme, readBytes(folder / "readme.txt"));
        }
    }
}

TEST_F(UpdaterJobTest, ImportTellsOfSuccessBeforeTheWindowIdlesAndCloses)
{
    writeBytes(folder / "stations.txt", gb("全球电台\r\n\tG\r\n\t\tA,g,s\r\n"));

    StationImport job(context(), folder / "stations.txt");
    runToEnd(job);

    EXPECT_EQ((QStringList{text("running"), text("status: 更新完毕"), text("tell: 更新成功！"), text("idle"),
                           text("finish")}),
              host.log);
    EXPECT_TRUE(std::filesystem::exists(folder / "dttree.dat"));
}

TEST_F(UpdaterJobTest, AJobWaitingOnAStalledServerOrASilentPlayerEndsAtOnceWhenAborted)
{
    writeBytes(folder / "stations.txt", gb("全球电台\r\n\tG\r\n\t\tA,g,s\r\n"));
    HttpReply stalled = HttpReply::ok("2002-06-01\r\n2002-07-01\r\n");
    stalled.how = HttpReply::Delivery::Stalled;
    serve("newdata.inf", stalled);
    // A player that takes the close request and never answers it.
    QLocalServer silentPlayer;
    ASSERT_TRUE(silentPlayer.listen(CloseRequestChannel::socketPath(QString::fromUtf8(PlayerTitle), 1)));
    int closeRequests = 0;
    std::function<void()> onCloseRequest;
    QObject::connect(&silentPlayer, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* socket = silentPlayer.nextPendingConnection())
            QObject::connect(socket, &QLocalSocket::readyRead, [&, socket] {
                if (socket->readAll() == CloseRequestChannel::Request) {
                    ++closeRequests;
                    onCloseRequest();
                }
            });
    });
    const struct {
        const char* what;
        std::function<std::unique_ptr<UpdaterJob>()> make;
        QStringList log;
    } cases[] = {
        {"the online update, waiting for the index",
         [&] { return std::make_unique<StationDataUpdate>(context()); },
         {text("running, abortable"), text("status: 正在获取电台更新信息......"),
          text("status: 获取信息出错，更新数据失败！"), text("idle")}},
        {"the import, waiting for the player",
         [&] { return std::make_unique<StationImport>(context(), folder / "stations.txt"); },
         {text("running"), text("status: 更新出错"), text("idle")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host = {};
        const std::unique_ptr<UpdaterJob> job = c.make();
        // Aborted from the event loop once the job waits, as a click would be.
        int loopWhileWaiting = -1;
        const auto abortWhenWaiting = [&] {
            loopWhileWaiting = loopLevel();
            QTimer::singleShot(0, &loop, [&] { abort(*job); });
        };
        const QMetaObject::Connection requested =
            QObject::connect(&server, &LoopbackHttpServer::requestSeen, &loop, abortWhenWaiting);
        onCloseRequest = abortWhenWaiting;

        runToEnd(*job);

        QObject::disconnect(requested);
        EXPECT_EQ(c.log, host.log);
        EXPECT_EQ(0, loopWhileWaiting) << "the job waited in an event loop of its own";
        EXPECT_EQ(0, host.deepestLoop);
        EXPECT_FALSE(std::filesystem::exists(folder / "dttree.dat"));
        EXPECT_FALSE(std::filesystem::exists(folder / "dtlb.dat"));
    }
    EXPECT_EQ(1, closeRequests) << "the import asked the player once";
}
