// The window during downloads: progress display, error pages, abort.

#include "tests/updater/UpdaterWindowFixture.h"

#include "tests/support/NamedChild.h"

#include "platform/http/HttpError.h"
#include "tests/platform/http/HttpWaiting.h"
#include "tests/platform/http/LoopbackHttpServer.h"
#include "updater/PlainData.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Decodes the UTF-8 literals of this file, so that Chinese messages compare equal to what labels
// and dialogs hold as QString.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString address(const LoopbackHttpServer& server, const char* path)
{
    return server.url(QString::fromLatin1(path));
}

// Gives a test time to act in the middle of a transfer. The body is one repeated letter, so a
// finished download can be compared with a string built in the test.
HttpReply slowBody(int bytes)
{
    HttpReply reply = HttpReply::ok(QByteArray(bytes, 'u'));
    reply.how = HttpReply::Delivery::Slow;
    return reply;
}

// What a job does before its first transfer.
void beginJob(UpdaterWindow& form)
{
    // The cancel button must be enabled here, because Qt ignores clicks on a disabled button and
    // the abort tests would then never reach the question.
    named<QPushButton>(form, "startButton")->setEnabled(false);
    named<QPushButton>(form, "cancelButton")->setEnabled(true);
    named<QLabel>(form, "statusLabel")->setText(text("正在下载文件(Ondalo)..."));
}

// Once the body has started to arrive, do what a user would do then: from
// the event loop, as a click is handled.
void onceTransferRuns(UpdaterWindow& form, std::function<void()> action)
{
    // The handler has to disconnect itself, but its connection only exists once connect() has
    // returned. The shared pointer is captured first and filled in afterwards.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&form.http(), &HttpClient::work, &form, [&form, connection, action](qint64 count) {
        // A report of zero bytes is passed over, so the action waits until part of the body is
        // there.
        if (count > 0) {
            // Disconnected before the action is queued, so that later progress reports of the same
            // transfer do not start it again.
            QObject::disconnect(*connection);
            // The zero timer runs the action after the signal handler has returned, not inside the
            // client's emit. With the window as context it is dropped if the window is gone by
            // then.
            QTimer::singleShot(0, &form, action);
        }
    });
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    // Installed with installEventFilter(). It must outlive the events of the watched widget that a
    // test wants counted.
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the widget still paints itself.
        return false;
    }
};

} // namespace

// The widgets are sampled during the transfer, because the fetch has cleared them by the time it
// returns. The body of 49152 bytes is 48 * 1024, hence "48.0Kb" for both the received and the
// total size.
TEST_F(UpdaterWindowTest, ProgressFollowsTheTransferAndIsClearedAfterIt)
{
    LoopbackHttpServer server;
    server.route("/big.dat", HttpReply::ok(QByteArray(49152, 'x')));
    UpdaterWindow& form = show();
    QStringList sizeTexts;
    int maximum = 0, position = 0;
    // Each report overwrites maximum and position, so after the fetch they hold the state at the
    // last report, when the whole body was in.
    QObject::connect(&form.http(), &HttpClient::work, &form, [&] {
        sizeTexts << named<QLabel>(form, "sizeLabel")->text();
        maximum = named<QProgressBar>(form, "progressBar")->maximum();
        position = named<QProgressBar>(form, "progressBar")->value();
    });

    EXPECT_EQ(49152u, fetchTextAndWait(form.http(), address(server, "/big.dat"), form.transferLimits().upgradeList).size());
    ASSERT_FALSE(sizeTexts.isEmpty());
    EXPECT_EQ(text("48.0Kb(共48.0Kb)"), sizeTexts.back());
    EXPECT_EQ(49152, maximum);
    EXPECT_EQ(49152, position);
    // Back to an empty label and a bar at 0, so nothing of this transfer shows when the next one
    // begins.
    EXPECT_EQ(QString(), named<QLabel>(form, "sizeLabel")->text());
    EXPECT_EQ(0, named<QProgressBar>(form, "progressBar")->value());
}

// Two separate checks are told apart here. A status other than 200 makes the fetch throw, while an
// error page sent with 200 is fetched normally and has to be recognised by isPlainData(). The 404
// carries a body that looks like good data, so only its status can give it away.
TEST_F(UpdaterWindowTest, TextFetchesAndErrorPages)
{
    const struct {
        const char* name;
        HttpReply reply;
        bool fetched;
        bool plain;
    } cases[] = {
        {"data", HttpReply::ok("2002-06-01\r\n2002-07-15\r\n"), true, true},
        {"error page with 200", HttpReply::ok("<html><head><title>404</title></head><body>Not here</body></html>"), true, false},
        {"404", HttpReply::withStatus(404, "Not Found", "2002-06-01"), false, false},
        {"302", HttpReply::status302("/newdata.inf"), false, false},
    };
    UpdaterWindow& form = show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server;
        server.route("/data.inf", c.reply);
        // The redirect's target exists and holds valid data. If the client followed the 302, the
        // fetch would succeed and the expected HttpError would be missing.
        server.route("/newdata.inf", HttpReply::ok("2002-06-01"));
        if (c.fetched) {
            EXPECT_EQ(c.plain, isPlainData(fetchTextAndWait(form.http(), address(server, "/data.inf"), form.transferLimits().upgradeList)));
        } else {
            EXPECT_THROW(fetchTextAndWait(form.http(), address(server, "/data.inf"), form.transferLimits().upgradeList), HttpError);
        }
    }
}

// runJob() runs the job before it returns, so the click on the cancel button is handled by the
// event loop that the waiting fetch keeps turning. The confirmed abort then reaches the job as an
// HttpError.
TEST_F(UpdaterWindowTest, AbortDuringADownloadLeavesTheFileAndIdlesTheWindow)
{
    LoopbackHttpServer server;
    server.route("/Ondalo", slowBody(64 * 1024));
    server.route("/small", HttpReply::ok("small"));
    UpdaterWindow& form = show();
    // The download's destination already exists, which shows that an aborted transfer does not
    // touch it.
    writeBytes(appFolder / "temp" / "Ondalo", "left by an earlier run");
    dialogs.answer({MessageResult::Yes});
    onceTransferRuns(form, [&] { QTest::mouseClick(named<QPushButton>(form, "cancelButton"), Qt::LeftButton); });

    bool failed = false, secondJobRan = false, secondJobRefused = false;
    QString statusAfterAbort;
    form.runJob([&] {
        beginJob(form);
        try {
            fetchToFileAndWait(form.http(), address(server, "/Ondalo"), appFolder / "temp" / "Ondalo", form.transferLimits().upgradeFile);
        } catch (const HttpError&) {
            failed = true;
        }
        // Read inside the job, right after the failed fetch, because the status of the abort
        // itself is wanted and not that of a later step.
        statusAfterAbort = named<QLabel>(form, "statusLabel")->text();
        // The start button is enabled again while this job winds down.
        EXPECT_TRUE(named<QPushButton>(form, "startButton")->isEnabled());
        QTest::mouseClick(named<QPushButton>(form, "startButton"), Qt::LeftButton);
        // The first job is still on the stack here, so runJob() must return false and drop the new
        // job instead of nesting it.
        secondJobRefused = !form.runJob([&] { secondJobRan = true; });
    });

    EXPECT_TRUE(failed);
    EXPECT_EQ("left by an earlier run", readBytes(appFolder / "temp" / "Ondalo"));
    // One entry is the old file itself. A partial download under another name would make it two.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(appFolder / "temp"), {})) << "no partial file";
    ASSERT_EQ(1u, dialogs.asked().size());
    const AskedMessage& asked = dialogs.asked()[0];
    EXPECT_EQ(text("升级未完成，真的要中止吗？"), asked.text);
    EXPECT_EQ(text("提示"), asked.caption);
    EXPECT_EQ(MessageButtons::YesNo, asked.buttons);
    EXPECT_EQ(MessageIcon::Question, asked.icon);
    EXPECT_TRUE(form.aborted());
    EXPECT_EQ(text("用户中止"), statusAfterAbort);
    EXPECT_TRUE(named<QPushButton>(form, "startButton")->isEnabled());
    EXPECT_FALSE(named<QPushButton>(form, "cancelButton")->isEnabled());
    EXPECT_TRUE(secondJobRefused);
    EXPECT_FALSE(secondJobRan);
    EXPECT_FALSE(form.jobRunning());
    // A later transfer opens a new connection and works.
    EXPECT_EQ("small", fetchTextAndWait(form.http(), address(server, "/small"), form.transferLimits().upgradeList));
}

// The counterpart of the abort test: after No the same transfer runs to its end, and the buttons
// and status stay as beginJob() set them.
TEST_F(UpdaterWindowTest, AnsweringNoToTheAbortQuestionChangesNothing)
{
    LoopbackHttpServer server;
    server.route("/Ondalo", slowBody(16 * 1024));
    UpdaterWindow& form = show();
    writeBytes(appFolder / "temp" / "Ondalo", "old");
    dialogs.answer({MessageResult::No});
    onceTransferRuns(form, [&] { QTest::mouseClick(named<QPushButton>(form, "cancelButton"), Qt::LeftButton); });
    PaintCounter paints;
    // The size label changes with the progress, so its paint events show that the event loop also
    // serves the window while the job waits.
    named<QLabel>(form, "sizeLabel")->installEventFilter(&paints);

    form.runJob([&] {
        beginJob(form);
        fetchToFileAndWait(form.http(), address(server, "/Ondalo"), appFolder / "temp" / "Ondalo", form.transferLimits().upgradeFile);
        EXPECT_FALSE(named<QPushButton>(form, "startButton")->isEnabled());
        EXPECT_TRUE(named<QPushButton>(form, "cancelButton")->isEnabled());
        EXPECT_EQ(text("正在下载文件(Ondalo)..."), named<QLabel>(form, "statusLabel")->text());
    });

    EXPECT_EQ(1u, dialogs.asked().size());
    EXPECT_FALSE(form.aborted());
    // The old content "old" is replaced by all 16384 bytes, so the question did not cut the
    // transfer.
    EXPECT_EQ(std::string(16 * 1024, 'u'), readBytes(appFolder / "temp" / "Ondalo"));
    EXPECT_GT(paints.paints, 0) << "the window repaints during the transfer";
}

// A close request during a job is an abort with the same question. The window is hidden, but
// finished() has to wait until the job function has returned, since the job still uses the window.
TEST_F(UpdaterWindowTest, ClosingDuringAJobAsksFirstAndEndsTheProgramAfterTheJob)
{
    LoopbackHttpServer server;
    server.route("/Ondalo", slowBody(64 * 1024));
    // Gives the window a server row to select, whose index 0 is expected in the settings after the
    // close.
    writeTwoServers();
    UpdaterWindow& form = show();
    dialogs.answer({MessageResult::Yes});
    onceTransferRuns(form, [&] { form.close(); });
    QStringList order;
    QObject::connect(&form, &UpdaterWindow::finished, [&] { order << QStringLiteral("finished"); });

    form.runJob([&] {
        beginJob(form);
        EXPECT_THROW(fetchToFileAndWait(form.http(), address(server, "/Ondalo"), appFolder / "temp" / "Ondalo", form.transferLimits().upgradeFile), HttpError);
        order << QStringLiteral("job ends");
    });

    // The order of the two entries is the point: "finished" first would let the program end under
    // a running job.
    EXPECT_EQ((QStringList{QStringLiteral("job ends"), QStringLiteral("finished")}), order);
    EXPECT_EQ(QStringList{text("升级未完成，真的要中止吗？")}, dialogs.askedTexts());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ("0", readSetting("SelectIndex"));
    EXPECT_FALSE(std::filesystem::exists(appFolder / "temp" / "Ondalo"));
}
