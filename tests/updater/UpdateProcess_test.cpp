// The built updater as a process, copied with station files into a fresh
// application folder: a logout's signal ends it with the signal's exit
// status and leaves every file as it was, even while a job runs.

#include "tests/updater/UpdaterWindowFixture.h"

#include "common/ProfileFile.h"
#include "common/StationRecordFile.h"
#include "platform/TerminationSignals.h"
#include "tests/platform/http/LoopbackHttpServer.h"
#include "tests/support/ChineseInterface.h"
#include "tests/support/WaitFor.h"
#include "tests/support/Xdotool.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <map>

namespace fs = std::filesystem;

namespace {

class UpdateProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::copy_file(fs::path(ONDALO_BUILD_APP_DIR) / "update", appFolder / "update");
        writeBytes(appFolder / "dttree.dat", gb("2/全球电台\r\n\t0/G\r\n\t\t1/Mine\r\n"));
        writeBytes(appFolder / "dtlb.dat", packRecord(StationRecord{"Mine", "http://s/", 1, "http://g/"}));
        writeBytes(appFolder / "slist.dat", gb("本地,") + server.url(QStringLiteral("/d/")).toStdString() + "\r\n");
        ProfileFile settings(appFolder / "Ondalo.ini");
        settings.writeString("Ver", "dtlb.dat", "2002-05-01");
        settings.writeString("update", "SelectIndex", "0");
        server.route("/d/newdata.inf", HttpReply::ok("2002-06-01\r\n"));
        HttpReply stalled = HttpReply::ok(QByteArray(4096, 's'));
        stalled.how = HttpReply::Delivery::Silent;
        server.route("/d/2002-06-01.txt", stalled);
        for (const char* name : {"dttree.dat", "dtlb.dat", "Ondalo.ini"})
            before[name] = readBytes(appFolder / name);
    }

    void TearDown() override
    {
        if (updater.state() != QProcess::NotRunning) {
            updater.kill();
            updater.waitForFinished();
        }
    }

    void start(const QProcessEnvironment& environment)
    {
        updater.setProcessEnvironment(withChineseInterface(environment));
        updater.start(QFile::decodeName((appFolder / "update").c_str()), {QStringLiteral("online")});
        ASSERT_TRUE(updater.waitForStarted());
    }

    // Sends the signal and waits for the process to end; its exit code, or
    // -1 when it did not end by itself.
    int endWith(int signalNumber)
    {
        ::kill(static_cast<pid_t>(updater.processId()), signalNumber);
        if (!waitFor([this] { return updater.state() == QProcess::NotRunning; }, 30000)
            || updater.exitStatus() != QProcess::NormalExit)
            return -1;
        return updater.exitCode();
    }

    void expectFilesAsBefore()
    {
        for (const auto& [name, bytes] : before)
            EXPECT_EQ(bytes, readBytes(appFolder / name)) << name;
    }

    TempDir appFolder;
    LoopbackHttpServer server;
    QProcess updater;
    std::map<std::string, std::string> before;
};

} // namespace

TEST_F(UpdateProcessTest, ASignalWithoutAJobClosesTheWindowAndEndsWithItsStatus)
{
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        fs::remove_all(appFolder / "temp");
        start(QProcessEnvironment::systemEnvironment());
        // The window makes its download folder: the signals are taken over by then.
        ASSERT_TRUE(waitFor([this] { return fs::exists(appFolder / "temp"); }, 30000));

        EXPECT_EQ(TerminationSignals::exitStatusFor(signalNumber), endWith(signalNumber));
        expectFilesAsBefore();
    }
    EXPECT_EQ(143, TerminationSignals::exitStatusFor(SIGTERM));
}

TEST_F(UpdateProcessTest, SigtermWhileADataFileStallsEndsTheJobAndWritesNothing)
{
    // The start button is clicked as a user clicks it: on a real display.
    const QString display = qEnvironmentVariable("ONDALO_TRAY_DISPLAY");
    if (display.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs an X display in ONDALO_TRAY_DISPLAY and xdotool";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    start(environment);
    const QStringList search{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                             QString::number(updater.processId())};
    QString window;
    ASSERT_TRUE(waitFor([&] { return !(window = runXdotool(display, search).section(QLatin1Char('\n'), 0, 0)).isEmpty(); },
                        30000));

    // The start button's centre: at (184, 77) in the button panel, which
    // starts 130 pixels down in the online window; 65 by 22 pixels.
    runXdotool(display, {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("216"),
                      QStringLiteral("218"), QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(waitFor([this] { return server.requestedPaths().contains("/d/2002-06-01.txt"); }, 30000))
        << "the job did not start";

    EXPECT_EQ(143, endWith(SIGTERM));
    expectFilesAsBefore();
}
