// Ending the window for a logout or a kill: the running job ends as after an
// abort the user confirmed, nothing is asked, no file is left half-written,
// and the program may end once the job has.

#include "DataJobFixture.h"

#include "CloseRequestServer.h"
#include "PlayerLink.h"
#include "RadioInfoU.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace fs = std::filesystem;

TEST_F(DataJobTest, TerminateEndsTheJobWithoutAskingAndClosesTheWindowAfterIt)
{
    enum class When { DataFileStalls, PlayerIsAsked, Converting };
    struct Case {
        const char* what;
        When when;
    } cases[] = {
        {"while a data file stalls", When::DataFileStalls},
        {"while the player is asked to close", When::PlayerIsAsked},
        {"while the stations are converted", When::Converting},
    };
    const std::string tree = Gb("2/全球电台\r\n\t0/G\r\n\t\t1/Mine\r\n");
    const std::string records = PackRecord(TRadioInfo{"Mine", "http://s/", 1, "http://g/"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Server, dialog record and files are set up anew because the fixture lives through all
        // three cases; without ClearAsked, a question from one case would fail the next.
        Server = std::make_unique<LoopbackHttpServer>();
        Dialogs.ClearAsked();
        WriteBytes(App / "dttree.dat", tree);
        WriteBytes(App / "dtlb.dat", records);
        SetInstalledVersion("2002-05-01");
        WriteSetting("SelectIndex", "0");
        // Taken after the version and the row are written, so equality at the end shows that the
        // ended job changed neither.
        const std::string settings = ReadBytes(App / "Ondalo.ini");
        Serve("newdata.inf", HttpReply::Ok("2002-06-01"));
        // The 3000 stations leave conversion work to do when the threshold of 1000 used below is
        // passed.
        HttpReply data = HttpReply::Ok(ManyStations(3000));
        if (c.when == When::DataFileStalls)
            data.How = HttpReply::Delivery::Stalled;
        Serve("2002-06-01.txt", data);
        TupdateForm& form = ShowOnline();
        std::unique_ptr<CloseRequestServer> player;
        switch (c.when) {
        case When::DataFileStalls:
            OnceTransferPasses(form, 0, [&] { form.Terminate(); });
            break;
        case When::PlayerIsAsked:
            player = std::make_unique<CloseRequestServer>(QString::fromUtf8(PlayerTitle), [&] { form.Terminate(); });
            ASSERT_TRUE(player->Listen());
            break;
        case When::Converting:
            OnceConversionPasses(form, 1000, [&] { form.Terminate(); });
            break;
        }
        int finished = 0;
        bool jobRanAtFinish = false;
        QObject::connect(&form, &TupdateForm::Finished, [&] {
            ++finished;
            // JobRunning is sampled inside the signal, since after the click has returned it could
            // no longer show which came first.
            jobRanAtFinish = form.JobRunning();
        });

        // mouseClick delivers its events directly and the job runs inside the button's handler, so
        // this returns once the job has ended and the checks need no waiting.
        QTest::mouseClick(form.startBtn, Qt::LeftButton);

        EXPECT_TRUE(Dialogs.Asked().empty());
        EXPECT_TRUE(form.Aborted());
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(1, finished);
        EXPECT_FALSE(jobRanAtFinish);
        EXPECT_EQ(tree, ReadBytes(App / "dttree.dat"));
        EXPECT_EQ(settings, ReadBytes(App / "Ondalo.ini"));
        // Records stored before the abort stay; the next update merges them again.
        EXPECT_EQ(records, ReadBytes(App / "dtlb.dat").substr(0, records.size()));
        // The first two cases stop before any record is merged, so the file must match byte for
        // byte. A stopped conversion may have added records after the original ones, which is why
        // the check above compares just the prefix.
        if (c.when != When::Converting) {
            EXPECT_EQ(records, ReadBytes(App / "dtlb.dat"));
        }
    }
}

TEST_F(UpdateFormTest, TerminateWithoutAJobClosesTheWindow)
{
    WriteTwoServers();
    TupdateForm& form = Show({QStringLiteral("online")});
    QSignalSpy finished(&form, &TupdateForm::Finished);

    // With no job to wait for, Finished is emitted within this call. Aborted stays false because
    // nothing was interrupted.
    form.Terminate();

    EXPECT_EQ(1, finished.count());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Aborted());
    EXPECT_TRUE(Dialogs.Asked().empty());
}

TEST_F(UpdateFormTest, TerminateRejectsAnOpenDialog)
{
    TupdateForm& form = Show();
    QSignalSpy finished(&form, &TupdateForm::Finished);
    // -1 is neither Rejected (0) nor Accepted (1), so the final check cannot pass unless exec()
    // has returned a result.
    int answer = -1;
    form.RunJob([&] {
        form.startBtn->setEnabled(false);
        form.cancelBtn->setEnabled(true);
        QDialog question(&form);
        // The timer cannot fire until exec() starts its own event loop, so Terminate arrives while
        // the dialog is open. It has to reject the dialog, because exec() would otherwise keep the
        // job from ending.
        QTimer::singleShot(0, &form, [&] { form.Terminate(); });
        answer = question.exec();
        EXPECT_EQ(0, finished.count()) << "not while the job runs";
    });

    EXPECT_EQ(QDialog::Rejected, answer);
    EXPECT_TRUE(form.Aborted());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(1, finished.count());
}
