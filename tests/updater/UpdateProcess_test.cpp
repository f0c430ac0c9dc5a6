// The built updater as a process, copied with station files into a fresh
// application folder: a logout's signal ends it with the signal's exit
// status and leaves every file as it was, even while a job runs.

#include "UpdateFormFixture.h"

#include "LoopbackHttpServer.h"
#include "ProfileFile.h"
#include "RadioInfoU.h"
#include "TerminationSignals.h"
#include "WaitFor.h"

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
        fs::copy_file(fs::path(ONDALO_BUILD_APP_DIR) / "update", App / "update");
        WriteBytes(App / "dttree.dat", Gb("2/全球电台\r\n\t0/G\r\n\t\t1/Mine\r\n"));
        WriteBytes(App / "dtlb.dat", PackRecord(TRadioInfo{"Mine", "http://s/", 1, "http://g/"}));
        WriteBytes(App / "slist.dat", Gb("本地,") + Server.Url(QStringLiteral("/d/")).toStdString() + "\r\n");
        ProfileFile settings(App / "Ondalo.ini");
        settings.WriteString("Ver", "dtlb.dat", "2002-05-01");
        settings.WriteString("update", "SelectIndex", "0");
        Server.Route("/d/newdata.inf", HttpReply::Ok("2002-06-01\r\n"));
        HttpReply stalled = HttpReply::Ok(QByteArray(4096, 's'));
        stalled.How = HttpReply::Delivery::Silent;
        Server.Route("/d/2002-06-01.txt", stalled);
        for (const char* name : {"dttree.dat", "dtlb.dat", "Ondalo.ini"})
            Before[name] = ReadBytes(App / name);
    }

    void TearDown() override
    {
        if (Updater.state() != QProcess::NotRunning) {
            Updater.kill();
            Updater.waitForFinished();
        }
    }

    void Start(const QProcessEnvironment& environment)
    {
        Updater.setProcessEnvironment(environment);
        Updater.start(QFile::decodeName((App / "update").c_str()), {QStringLiteral("online")});
        ASSERT_TRUE(Updater.waitForStarted());
    }

    // Sends the signal and waits for the process to end; its exit code, or
    // -1 when it did not end by itself.
    int EndWith(int signalNumber)
    {
        ::kill(static_cast<pid_t>(Updater.processId()), signalNumber);
        if (!WaitFor([this] { return Updater.state() == QProcess::NotRunning; }, 30000)
            || Updater.exitStatus() != QProcess::NormalExit)
            return -1;
        return Updater.exitCode();
    }

    void ExpectFilesAsBefore()
    {
        for (const auto& [name, bytes] : Before)
            EXPECT_EQ(bytes, ReadBytes(App / name)) << name;
    }

    TempDir App;
    LoopbackHttpServer Server;
    QProcess Updater;
    std::map<std::string, std::string> Before;
};

// Runs xdotool on display; its output, empty when it failed.
QString XDoTool(const QString& display, const QStringList& arguments)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

} // namespace

TEST_F(UpdateProcessTest, ASignalWithoutAJobClosesTheWindowAndEndsWithItsStatus)
{
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        fs::remove_all(App / "temp");
        Start(QProcessEnvironment::systemEnvironment());
        // The window makes its download folder: the signals are taken over by then.
        ASSERT_TRUE(WaitFor([this] { return fs::exists(App / "temp"); }, 30000));

        EXPECT_EQ(TerminationSignals::ExitStatusFor(signalNumber), EndWith(signalNumber));
        ExpectFilesAsBefore();
    }
    EXPECT_EQ(143, TerminationSignals::ExitStatusFor(SIGTERM));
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
    Start(environment);
    const QStringList search{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                             QString::number(Updater.processId())};
    QString window;
    ASSERT_TRUE(WaitFor([&] { return !(window = XDoTool(display, search).section(QLatin1Char('\n'), 0, 0)).isEmpty(); },
                        30000));

    // The start button's centre: at (184, 77) in the button panel, which
    // starts 130 pixels down in the online window; 65 by 22 pixels.
    XDoTool(display, {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("216"),
                      QStringLiteral("218"), QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(WaitFor([this] { return Server.RequestedPaths().contains("/d/2002-06-01.txt"); }, 30000))
        << "the job did not start";

    EXPECT_EQ(143, EndWith(SIGTERM));
    ExpectFilesAsBefore();
}
