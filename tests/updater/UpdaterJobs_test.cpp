// The updater's jobs without a window: everything a job reports, in the
// order the user sees it, which the window tests see only in part (the last
// status, the texts asked).

#include "Gb18030Codec.h"
#include "HttpClient.h"
#include "LoopbackHttpServer.h"
#include "PlayerLink.h"
#include "ProfileFile.h"
#include "ProgramUpgrade.h"
#include "StationDataUpdate.h"
#include "StationImport.h"
#include "TempDir.h"

#include <QStringList>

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

// Writes down what a job reports; answers its questions from a script.
class RecordingHost : public UpdaterJobHost {
public:
    QStringList log;
    std::deque<bool> answers;

    void showStatus(const QString& status) override { log << text("status: ") + status; }
    void clearTransferSize() override {}
    void showProgress(int, int) override {}
    void setRunning(bool running, bool abortable) override
    {
        log << text(running ? (abortable ? "running, abortable" : "running") : "idle");
    }
    void tell(const QString& message) override { log << text("tell: ") + message; }
    bool ask(const QString& question) override
    {
        log << text("ask: ") + question;
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        return yes;
    }
    bool aborted() const override { return false; }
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

    TempDir folder;
    LoopbackHttpServer server;
    HttpClient http;
    PlayerLink player{folder.path()}; // no player program there: none is started
    RecordingHost host;
};

} // namespace

TEST_F(UpdaterJobTest, OnlineUpdateThatInstallsPartReportsEachStepThenWhatFailed)
{
    ProfileFile(folder / "Ondalo.ini").writeString("Ver", "dtlb.dat", "2002-05-01");
    serve("newdata.inf", HttpReply::ok("2002-06-01\r\n2002-07-01\r\n"));
    serve("2002-06-01.txt", HttpReply::ok(QByteArray::fromStdString(gb("全球电台\r\n\tG\r\n\t\tA,g,s\r\n"))));
    serve("2002-07-01.txt", HttpReply::withStatus(500, "Internal Server Error"));

    StationDataUpdate(context()).run();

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

        ProgramUpgrade(context(), codeRule, false).run();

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

    StationImport(context()).run(folder / "stations.txt");

    EXPECT_EQ((QStringList{text("running"), text("status: 更新完毕"), text("tell: 更新成功！"), text("idle"),
                           text("finish")}),
              host.log);
    EXPECT_TRUE(std::filesystem::exists(folder / "dttree.dat"));
}
