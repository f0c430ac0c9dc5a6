// Ending the window for a logout or a kill: the running job ends as after an
// abort the user confirmed, nothing is asked, no file is left half-written,
// and the program may end once the job has.

#include "tests/updater/DataJobFixture.h"

#include "tests/support/NamedChild.h"

#include "common/StationRecordFile.h"
#include "platform/CloseRequestServer.h"
#include "updater/PlayerLink.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace fs = std::filesystem;

// Terminates the window at three points of a data update: in a transfer, in the wait for the
// player, and in the conversion. Each must end without a question and leave the tree and the
// settings as they were.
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
    const std::string tree = gb("2/全球电台\r\n\t0/G\r\n\t\t1/Mine\r\n");
    const std::string records = packRecord(StationRecord{"Mine", "http://s/", 1, "http://g/"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server = std::make_unique<LoopbackHttpServer>();
        dialogs.clearAsked();
        writeBytes(appFolder / "dttree.dat", tree);
        writeBytes(appFolder / "dtlb.dat", records);
        setInstalledVersion("2002-05-01");
        writeSetting("SelectIndex", "0");
        // Taken after the version and the row are written, so the comparison below also shows that
        // the aborted update did not record a new version.
        const std::string settings = readBytes(appFolder / "Ondalo.ini");
        serve("newdata.inf", HttpReply::ok("2002-06-01"));
        // Enough stations that the conversion is still busy when it passes 1000 and the window is
        // terminated.
        HttpReply data = HttpReply::ok(manyStations(3000));
        if (c.when == When::DataFileStalls)
            data.how = HttpReply::Delivery::Stalled;
        serve("2002-06-01.txt", data);
        UpdaterWindow& form = showOnline();
        std::unique_ptr<CloseRequestServer> player;
        switch (c.when) {
        case When::DataFileStalls:
            onceTransferPasses(form, 0, [&] { form.terminate(); });
            break;
        case When::PlayerIsAsked:
            // The terminate() call comes from the player's own handler for the close request, so
            // it arrives while the job waits for the player to go.
            player = std::make_unique<CloseRequestServer>(QString::fromUtf8(PlayerTitle), [&] { form.terminate(); });
            ASSERT_TRUE(player->listen());
            break;
        case When::Converting:
            onceConversionPasses(form, 1000, [&] { form.terminate(); });
            break;
        }
        int finished = 0;
        bool jobRanAtFinish = false;
        QObject::connect(&form, &UpdaterWindow::finished, [&] {
            ++finished;
            // Sampled inside the signal, since after clickStart() the job has ended in any case.
            jobRanAtFinish = form.jobRunning();
        });

        clickStart(form);

        EXPECT_TRUE(dialogs.asked().empty());
        EXPECT_TRUE(form.aborted());
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(1, finished);
        EXPECT_FALSE(jobRanAtFinish);
        EXPECT_EQ(tree, readBytes(appFolder / "dttree.dat"));
        // Equal settings mean the installed version is still 2002-05-01, so the next run sees the
        // same update as new.
        EXPECT_EQ(settings, readBytes(appFolder / "Ondalo.ini"));
        // Records stored before the abort stay; the next update merges them again.
        EXPECT_EQ(records, readBytes(appFolder / "dtlb.dat").substr(0, records.size()));
        // The other two cases end before any station is stored, so there the record file must be
        // unchanged to the last byte, not just at its start.
        if (c.when != When::Converting) {
            EXPECT_EQ(records, readBytes(appFolder / "dtlb.dat"));
        }
    }
}

// With no job to wait for, finished() comes within the call, and aborted() stays false because
// nothing was cut short.
TEST_F(UpdaterWindowTest, TerminateWithoutAJobClosesTheWindow)
{
    writeTwoServers();
    UpdaterWindow& form = show({QStringLiteral("online")});
    QSignalSpy finished(&form, &UpdaterWindow::finished);

    form.terminate();

    EXPECT_EQ(1, finished.count());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.aborted());
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(UpdaterWindowTest, TerminateRejectsAnOpenDialog)
{
    UpdaterWindow& form = show();
    QSignalSpy finished(&form, &UpdaterWindow::finished);
    // Neither Accepted (1) nor Rejected (0), so the value checked later must come from exec().
    int answer = -1;
    form.runJob([&] {
        named<QPushButton>(form, "startButton")->setEnabled(false);
        named<QPushButton>(form, "cancelButton")->setEnabled(true);
        QDialog question(&form);
        // The timer can only fire once an event loop runs, which here is the one inside
        // question.exec(). So terminate() finds the dialog open.
        QTimer::singleShot(0, &form, [&] { form.terminate(); });
        answer = question.exec();
        // The dialog is gone but the job is still on the stack, so finished() must be held back
        // until the function returns.
        EXPECT_EQ(0, finished.count()) << "not while the job runs";
    });

    EXPECT_EQ(QDialog::Rejected, answer);
    EXPECT_TRUE(form.aborted());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(1, finished.count());
}
