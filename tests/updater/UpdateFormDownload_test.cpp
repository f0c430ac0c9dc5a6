// The window during downloads: progress display, error pages, abort.

#include "UpdateFormFixture.h"

#include "HttpError.h"
#include "LoopbackHttpServer.h"
#include "PlainData.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Gives std::string because the form's fetch calls are handed their address in that type, while
// the server builds it as a QString.
std::string Url(const LoopbackHttpServer& server, const char* path)
{
    return server.Url(QString::fromLatin1(path)).toStdString();
}

// The body is filled with 'u', so a test can rebuild the expected file contents from the length
// alone. Slow delivery gives a click or close made in mid-transfer time to land before the body is
// complete.
HttpReply SlowBody(int bytes)
{
    HttpReply reply = HttpReply::Ok(QByteArray(bytes, 'u'));
    reply.How = HttpReply::Delivery::Slow;
    return reply;
}

// What a job does before its first transfer.
void BeginJob(TupdateForm& form)
{
    // The cancel button must be enabled before the transfer, since Qt drops mouse clicks on a
    // disabled button. Later checks on both buttons and the status text compare against the state
    // set here.
    form.startBtn->setEnabled(false);
    form.cancelBtn->setEnabled(true);
    form.nameLbl->setText(Text("正在下载文件(Ondalo)..."));
}

// Once the body has started to arrive, do what a user would do then: from
// the event loop, as a click is handled.
void OnceTransferRuns(TupdateForm& form, std::function<void()> action)
{
    // The slot has to disconnect itself, but the handle exists only once connect() returns, after
    // the lambda has captured its variables. Sharing it on the heap lets the slot see the value
    // assigned later and keeps it alive after this function returns. Disconnecting at the first
    // positive count makes the action run once, however many reports follow.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&form.HTTP(), &HttpClient::Work, &form, [&form, connection, action](qint64 count) {
        if (count > 0) {
            QObject::disconnect(*connection);
            QTimer::singleShot(0, &form, action);
        }
    });
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        // False passes the event on, so the widget still paints while it is being counted.
        return false;
    }
};

} // namespace

TEST_F(UpdateFormTest, ProgressFollowsTheTransferAndIsClearedAfterIt)
{
    LoopbackHttpServer server;
    server.Route("/big.dat", HttpReply::Ok(QByteArray(49152, 'x')));
    TupdateForm& form = Show();
    QStringList sizeTexts;
    int maximum = 0, position = 0;
    // The label and bar are sampled inside the signal because both are cleared by the time
    // FetchText returns. Later reports overwrite maximum and position, so the checks see the last
    // one: 49152 of 49152 bytes, and 49152 / 1024 = 48.0Kb.
    QObject::connect(&form.HTTP(), &HttpClient::Work, &form, [&] {
        sizeTexts << form.posLbl->text();
        maximum = form.ProgressBar1->maximum();
        position = form.ProgressBar1->value();
    });

    EXPECT_EQ(49152u, form.FetchText(Url(server, "/big.dat")).size());
    ASSERT_FALSE(sizeTexts.isEmpty());
    EXPECT_EQ(Text("48.0Kb(共48.0Kb)"), sizeTexts.back());
    EXPECT_EQ(49152, maximum);
    EXPECT_EQ(49152, position);
    EXPECT_EQ(QString(), form.posLbl->text());
    EXPECT_EQ(0, form.ProgressBar1->value());
}

TEST_F(UpdateFormTest, TextFetchesAndErrorPages)
{
    // The status decides whether a fetch succeeds, not the body: the 404 carries a valid date and
    // still throws, while an HTML page sent with 200 is returned and IsPlainData has to tell it
    // apart. The 302 target is served as good data, so a followed redirect would return text and
    // fail the EXPECT_THROW.
    const struct {
        const char* Name;
        HttpReply Reply;
        bool Fetched;
        bool Plain;
    } cases[] = {
        {"data", HttpReply::Ok("2002-06-01\r\n2002-07-15\r\n"), true, true},
        {"error page with 200", HttpReply::Ok("<html><head><title>404</title></head><body>Not here</body></html>"), true, false},
        {"404", HttpReply::WithStatus(404, "Not Found", "2002-06-01"), false, false},
        {"302", HttpReply::Status302("/newdata.inf"), false, false},
    };
    TupdateForm& form = Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LoopbackHttpServer server;
        server.Route("/data.inf", c.Reply);
        server.Route("/newdata.inf", HttpReply::Ok("2002-06-01"));
        if (c.Fetched) {
            EXPECT_EQ(c.Plain, IsPlainData(form.FetchText(Url(server, "/data.inf"))));
        } else {
            EXPECT_THROW(form.FetchText(Url(server, "/data.inf")), EHttpError);
        }
    }
}

TEST_F(UpdateFormTest, AbortDuringADownloadLeavesTheFileAndIdlesTheWindow)
{
    LoopbackHttpServer server;
    server.Route("/Ondalo", SlowBody(64 * 1024));
    server.Route("/small", HttpReply::Ok("small"));
    TupdateForm& form = Show();
    WriteBytes(App / "temp" / "Ondalo", "left by an earlier run");
    Dialogs.Answer({MsgResult::Yes});
    OnceTransferRuns(form, [&] { QTest::mouseClick(form.cancelBtn, Qt::LeftButton); });

    bool failed = false, secondJobRan = false, secondJobRefused = false;
    QString statusAfterAbort;
    form.RunJob([&] {
        BeginJob(form);
        // Catching the error inside the job keeps the job running, so the lines below can look at
        // the window after the abort but before RunJob returns.
        try {
            form.FetchToFile(Url(server, "/Ondalo"), App / "temp" / "Ondalo");
        } catch (const EHttpError&) {
            failed = true;
        }
        statusAfterAbort = form.nameLbl->text();
        // The start button is enabled again while this job winds down.
        EXPECT_TRUE(form.startBtn->isEnabled());
        QTest::mouseClick(form.startBtn, Qt::LeftButton);
        // A nested RunJob returns false without calling its function while the first job is still
        // running.
        secondJobRefused = !form.RunJob([&] { secondJobRan = true; });
    });

    EXPECT_TRUE(failed);
    EXPECT_EQ("left by an earlier run", ReadBytes(App / "temp" / "Ondalo"));
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(App / "temp"), {})) << "no partial file";
    ASSERT_EQ(1u, Dialogs.Asked().size());
    const AskedMessage& asked = Dialogs.Asked()[0];
    EXPECT_EQ(Text("升级未完成，真的要中止吗？"), asked.Text);
    EXPECT_EQ(Text("提示"), asked.Caption);
    EXPECT_EQ(MsgButtons::YesNo, asked.Buttons);
    EXPECT_EQ(MsgIcon::Question, asked.Icon);
    EXPECT_TRUE(form.Aborted());
    EXPECT_EQ(Text("用户中止"), statusAfterAbort);
    EXPECT_TRUE(form.startBtn->isEnabled());
    EXPECT_FALSE(form.cancelBtn->isEnabled());
    EXPECT_TRUE(secondJobRefused);
    EXPECT_FALSE(secondJobRan);
    EXPECT_FALSE(form.JobRunning());
    // A later transfer opens a new connection and works.
    EXPECT_EQ("small", form.FetchText(Url(server, "/small")));
}

TEST_F(UpdateFormTest, AnsweringNoToTheAbortQuestionChangesNothing)
{
    LoopbackHttpServer server;
    server.Route("/Ondalo", SlowBody(16 * 1024));
    TupdateForm& form = Show();
    WriteBytes(App / "temp" / "Ondalo", "old");
    Dialogs.Answer({MsgResult::No});
    OnceTransferRuns(form, [&] { QTest::mouseClick(form.cancelBtn, Qt::LeftButton); });
    PaintCounter paints;
    // Paint events can reach the label during FetchToFile only if events are processed while the
    // call waits. Counting begins after Show has waited for the window to be exposed.
    form.posLbl->installEventFilter(&paints);

    form.RunJob([&] {
        BeginJob(form);
        // Returning without an exception means the download ran on past the question to its end.
        // The buttons are checked inside the job, before its end resets them.
        form.FetchToFile(Url(server, "/Ondalo"), App / "temp" / "Ondalo");
        EXPECT_FALSE(form.startBtn->isEnabled());
        EXPECT_TRUE(form.cancelBtn->isEnabled());
        EXPECT_EQ(Text("正在下载文件(Ondalo)..."), form.nameLbl->text());
    });

    EXPECT_EQ(1u, Dialogs.Asked().size());
    EXPECT_FALSE(form.Aborted());
    EXPECT_EQ(std::string(16 * 1024, 'u'), ReadBytes(App / "temp" / "Ondalo"));
    EXPECT_GT(paints.Paints, 0) << "the window repaints during the transfer";
}

TEST_F(UpdateFormTest, ClosingDuringAJobAsksFirstAndEndsTheProgramAfterTheJob)
{
    LoopbackHttpServer server;
    server.Route("/Ondalo", SlowBody(64 * 1024));
    WriteTwoServers();
    TupdateForm& form = Show();
    Dialogs.Answer({MsgResult::Yes});
    // close() asks the same question as the cancel button. After Yes the transfer fails with
    // EHttpError, the job runs to its own end, and Finished follows, which the order list records.
    OnceTransferRuns(form, [&] { form.close(); });
    QStringList order;
    QObject::connect(&form, &TupdateForm::Finished, [&] { order << QStringLiteral("finished"); });

    form.RunJob([&] {
        BeginJob(form);
        EXPECT_THROW(form.FetchToFile(Url(server, "/Ondalo"), App / "temp" / "Ondalo"), EHttpError);
        order << QStringLiteral("job ends");
    });

    EXPECT_EQ((QStringList{QStringLiteral("job ends"), QStringLiteral("finished")}), order);
    EXPECT_EQ(QStringList{Text("升级未完成，真的要中止吗？")}, Dialogs.AskedTexts());
    EXPECT_FALSE(form.isVisible());
    // No row was stored beforehand, so the first server was selected on showing and closing writes
    // its index.
    EXPECT_EQ("0", ReadSetting("SelectIndex"));
    EXPECT_FALSE(std::filesystem::exists(App / "temp" / "Ondalo"));
}
