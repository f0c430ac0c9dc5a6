// The station data jobs in the window: online update from a loopback
// server, and import of a file picked in the file-open dialog.

#include "DataJobFixture.h"

#include "CloseRequestServer.h"
#include "PlayerLink.h"
#include "ProfileFile.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>

namespace fs = std::filesystem;

// Follows a successful update from the index to the closed window. The job runs inside the click
// on the start button, so the checks after it see the final state.
TEST_F(DataJobTest, OnlineUpdateFetchesTheNewerFilesAndInstallsTheGreatestVersion)
{
    SetInstalledVersion("2002-05-01");
    // Mine is in neither served file, so it shows whether the merge keeps the user's own nodes.
    WriteBytes(App / "dttree.dat", Gb("2/全球电台\r\n\t0/华东\r\n\t\t1/Mine\r\n"));
    Serve("newdata.inf", HttpReply::Ok("2002-03-01\r\n2002-05-01\r\n2002-06-01\r\n2002-07-15\r\n"));
    Serve("2002-06-01.txt", HttpReply::Ok(StationText({"全球电台", "\t华东", "\t\tA台,guide,stream,1"})));
    Serve("2002-07-15.txt", HttpReply::Ok(StationText({"全球电台", "\t华东", "\t\tB台,,s2,2", "\t华北", "\t\tA台,,,2"})));
    TupdateForm& form = ShowOnline();
    QList<QPair<int, int>> conversionSteps;
    // The handler looks at the status text and records bar values while the conversion text is on
    // show; values set under another text are left out.
    QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&](int value) {
        if (form.nameLbl->text() == Text("正在更新数据......"))
            conversionSteps << qMakePair(value, form.ProgressBar1->maximum());
    });

    QTest::mouseClick(form.startBtn, Qt::LeftButton);

    // The two index lines up to 2002-05-01 are not asked for; the index itself comes first.
    EXPECT_EQ((QList<QByteArray>{"newdata.inf", "2002-06-01.txt", "2002-07-15.txt"}), Requested());
    EXPECT_EQ("2002-07-15", InstalledVersion());
    const std::vector<std::string> tree{Gb("2/全球电台"), Gb("\t0/华东"), "\t\t1/Mine", Gb("\t\t1/A台"),
                                        Gb("\t\t1/B台"), Gb("\t0/华北"), Gb("\t\t1/A台")};
    EXPECT_EQ(tree, TreeLines());
    // Records are kept by name: A台 stands under two groups in the tree but has one record. Mine
    // has none, because the test wrote it to the tree file alone.
    EXPECT_EQ((std::vector<std::string>{Gb("A台"), Gb("B台")}), RecordNames());
    EXPECT_EQ(Text("更新完成！"), form.nameLbl->text());
    ASSERT_EQ(1u, Dialogs.Asked().size());
    EXPECT_EQ(Text("恭喜您，更新电台数据成功！"), Dialogs.Asked()[0].Text);
    EXPECT_EQ(Text("云雀星智能升级程序"), Dialogs.Asked()[0].Caption);
    EXPECT_EQ(MsgButtons::Ok, Dialogs.Asked()[0].Buttons);
    EXPECT_EQ(MsgIcon::None, Dialogs.Asked()[0].Icon);
    EXPECT_FALSE(form.isVisible()) << "closed after success";
    // The eight collected lines, then the merge adding four of their nodes.
    const QList<QPair<int, int>> steps{{1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8},
                                       {0, 8}, {2, 8}, {5, 8}, {6, 8}, {7, 8}, {0, 8}};
    // Positions count from 0: 0 to 2 are the first file's lines, 3 to 7 the second's. The merge
    // reports 2, 5, 6 and 7, where A台, B台, 华北 and the second A台 are new nodes. valueChanged fires
    // on a change of value, so the starting 0 is not in the list.
    EXPECT_EQ(steps, conversionSteps);
}

// The first run installs one file and misses the other, which has no reply set yet; the second run
// finds it served and completes.
TEST_F(DataJobTest, AFailedFileIsFetchedAgainByTheNextUpdate)
{
    // No installed version: every line after 2001-03-01 is newer, a trailing blank included.
    Serve("newdata.inf", HttpReply::Ok("2001-02-01\n2001-03-01\n2001-03-02 \n2002-01-01\n"));
    // The trailing blank of the index line belongs to the file name and reaches the server as %20.
    Serve("2001-03-02%20.txt", HttpReply::Ok(StationText({"全球电台", "\tG", "\t\tS,g,s"})));
    TupdateForm& form = ShowOnline();

    QTest::mouseClick(form.startBtn, Qt::LeftButton);

    EXPECT_EQ((QList<QByteArray>{"newdata.inf", "2001-03-02%20.txt", "2002-01-01.txt"}), Requested());
    // The settings file keeps no trailing blank.
    EXPECT_EQ("2001-03-02", InstalledVersion());
    EXPECT_EQ((std::vector<std::string>{Gb("2/全球电台"), "\t0/G", "\t\t1/S"}), TreeLines());
    EXPECT_EQ(Text("获取数据出错，更新数据失败！"), form.nameLbl->text());
    EXPECT_TRUE(form.startBtn->isEnabled());
    EXPECT_FALSE(form.cancelBtn->isEnabled());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(Dialogs.Asked().empty());

    // Added between the two runs, so the file that failed before now arrives.
    Serve("2002-01-01.txt", HttpReply::Ok(StationText({"全球电台", "\tG", "\t\tT,g,s"})));
    // Uses the same window again: a failed job must leave it ready for another start.
    QTest::mouseClick(form.startBtn, Qt::LeftButton);

    // The list spans both runs. The file with the blank is fetched twice, because "2001-03-02 "
    // compares greater than the stored "2001-03-02".
    EXPECT_EQ((QList<QByteArray>{"newdata.inf", "2001-03-02%20.txt", "2002-01-01.txt", "newdata.inf",
                                 "2001-03-02%20.txt", "2002-01-01.txt"}),
              Requested());
    EXPECT_EQ("2002-01-01", InstalledVersion());
    // S was merged in both runs and still stands once; T joins the same group.
    EXPECT_EQ((std::vector<std::string>{Gb("2/全球电台"), "\t0/G", "\t\t1/S", "\t\t1/T"}), TreeLines());
    EXPECT_EQ(QStringList{Text("恭喜您，更新电台数据成功！")}, Dialogs.AskedTexts());
}

// One file of three fails in each case. The other two are still installed, but the version halts
// before the failure, so the failed file counts as newer next time.
TEST_F(DataJobTest, FilesAfterAFailedOneAreInstalledAndTheVersionStopsBeforeIt)
{
    HttpReply cut = HttpReply::Ok(StationText({"全球电台", "\tG", "\t\tCut,g,s"}));
    cut.How = HttpReply::Delivery::Truncated;
    // Builds a file with a single station. The joined string is a temporary that lives until the
    // end of the full expression, long enough for the pointer given to StationText.
    const auto file = [](const char* station) {
        return HttpReply::Ok(StationText({"全球电台", "\tG", (std::string("\t\t") + station + ",g,s").c_str()}));
    };
    // The good files hold A for 06-01, C for 08-01 and B for 07-01. With 07-01 failing, A and C
    // are installed and the version is 06-01, although 08-01 arrived.
    struct Case {
        const char* what;
        HttpReply failing;
        const char* failingName;
        std::string version;
        std::vector<std::string> records;
    } cases[] = {
        {"a middle file answers 500", HttpReply::WithStatus(500, "Internal Server Error"), "2002-07-01.txt", "2002-06-01",
         {"A", "C"}},
        {"the first file is redirected", HttpReply::Status302("/d/2002-07-01.txt"), "2002-06-01.txt", "2002-05-01",
         {"C", "B"}},
        {"the last file is a page", HttpReply::Ok("<html><body>Not Found</body></html>"), "2002-08-01.txt",
         "2002-07-01", {"A", "B"}},
        {"a middle file is shorter than announced", cut, "2002-07-01.txt", "2002-06-01", {"A", "C"}},
        {"a middle file is empty", HttpReply::Ok("\r\n"), "2002-07-01.txt", "2002-06-01", {"A", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server starts with an empty request list, so each case sees its own requests.
        Server = std::make_unique<LoopbackHttpServer>();
        Dialogs.ClearAsked();
        // Records of the case before would otherwise show up in this one's names.
        fs::remove(App / "dtlb.dat");
        WriteBytes(App / "dttree.dat", Gb("2/全球电台\r\n\t0/G\r\n"));
        SetInstalledVersion("2002-05-01");
        // Out of date order: the order of the index is the order of conversion.
        Serve("newdata.inf", HttpReply::Ok("2002-06-01\r\n2002-08-01\r\n2002-07-01\r\n"));
        Serve("2002-06-01.txt", file("A"));
        Serve("2002-08-01.txt", file("C"));
        Serve("2002-07-01.txt", file("B"));
        // Set after the three good replies, so that it takes the place of the one with the same
        // name.
        Serve(c.failingName, c.failing);
        TupdateForm& form = ShowOnline();

        QTest::mouseClick(form.startBtn, Qt::LeftButton);

        // A failure does not end the fetching: the files listed after it are still asked for.
        EXPECT_EQ((QList<QByteArray>{"newdata.inf", "2002-06-01.txt", "2002-08-01.txt", "2002-07-01.txt"}), Requested());
        EXPECT_EQ(c.version, InstalledVersion());
        EXPECT_EQ(c.records, RecordNames());
        std::vector<std::string> tree{Gb("2/全球电台"), "\t0/G"};
        // Stations join the group in the order of their files in the index, the same order as the
        // records.
        for (const std::string& name : c.records)
            tree.push_back("\t\t1/" + name);
        EXPECT_EQ(tree, TreeLines());
        EXPECT_EQ(Text("获取数据出错，更新数据失败！"), form.nameLbl->text());
        EXPECT_TRUE(form.startBtn->isEnabled());
        EXPECT_FALSE(form.cancelBtn->isEnabled());
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(Dialogs.Asked().empty());
    }
}

// The group and both stations contain html, head or body. Words without a tag must not make the
// file pass for an error page.
TEST_F(DataJobTest, StationNamesHoldingHtmlWordsAreData)
{
    SetInstalledVersion("2002-05-01");
    Serve("newdata.inf", HttpReply::Ok("2002-06-01"));
    Serve("2002-06-01.txt", HttpReply::Ok(StationText({"全球电台", "\tHTML", "\t\tRadiohead FM,g,s", "\t\tSomebody,g,s"})));
    TupdateForm& form = ShowOnline();

    QTest::mouseClick(form.startBtn, Qt::LeftButton);

    EXPECT_EQ("2002-06-01", InstalledVersion());
    EXPECT_EQ((std::vector<std::string>{"Radiohead FM", "Somebody"}), RecordNames());
    EXPECT_EQ(QStringList{Text("恭喜您，更新电台数据成功！")}, Dialogs.AskedTexts());
}

// In each case no file is left to convert, through a failure or because nothing is newer. The
// version must stay and no dialog may appear; the status alone tells the outcome.
TEST_F(DataJobTest, OnlineUpdateThatEndsWithoutConverting)
{
    const HttpReply page = HttpReply::Ok("<HTML><Body>Not Found</Body></HTML>");
    const HttpReply data = HttpReply::Ok(StationText({"全球电台", "\tG", "\t\tS,g,s"}));
    HttpReply reset = data;
    // This transfer is dropped by the server, while the one below ends short of its announced
    // length; both count as failed files.
    reset.How = HttpReply::Delivery::Dropped;
    HttpReply cut = data;
    cut.How = HttpReply::Delivery::Truncated;
    struct Case {
        const char* what;
        HttpReply index;
        // Names left out here have no reply set. The redirect's target is served with good data,
        // so following the redirect would show as an extra request and as installed stations.
        std::map<QByteArray, HttpReply> files;
        const char* status;
        QList<QByteArray> requested;
    } cases[] = {
        {"index missing", HttpReply::WithStatus(404, "Not Found"), {}, "获取信息出错，更新数据失败！", {"newdata.inf"}},
        {"index is a page", page, {}, "获取信息出错，更新数据失败！", {"newdata.inf"}},
        {"every newer file is missing", HttpReply::Ok("2002-06-01\r\n2002-07-01"), {}, "获取数据出错，更新数据失败！",
         {"newdata.inf", "2002-06-01.txt", "2002-07-01.txt"}},
        {"every newer file fails in its own way", HttpReply::Ok("2002-06-01\r\n2002-07-01\r\n2002-08-01\r\n2002-09-01\r\n2002-10-01"),
         {{"2002-06-01.txt", HttpReply::Status302("/d/2002-05-01.txt")},
          {"2002-07-01.txt", HttpReply::WithStatus(500, "Internal Server Error")},
          {"2002-08-01.txt", cut},
          {"2002-09-01.txt", reset},
          {"2002-10-01.txt", page},
          {"2002-05-01.txt", data}},
         "获取数据出错，更新数据失败！",
         {"newdata.inf", "2002-06-01.txt", "2002-07-01.txt", "2002-08-01.txt", "2002-09-01.txt", "2002-10-01.txt"}},
        {"nothing newer", HttpReply::Ok("2002-05-01\r\n2001-12-31"), {{"2002-05-01.txt", data}},
         "您现在用的已经是最新的啦，不用升级了！", {"newdata.inf"}},
        {"empty index", HttpReply::Ok(""), {}, "您现在用的已经是最新的啦，不用升级了！", {"newdata.inf"}},
        {"newer file without lines", HttpReply::Ok("2002-06-01"), {{"2002-06-01.txt", HttpReply::Ok("")}},
         "获取数据出错，更新数据失败！", {"newdata.inf", "2002-06-01.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Server = std::make_unique<LoopbackHttpServer>();
        Dialogs.ClearAsked();
        // The index and files are set before the window is shown and started, on a server new to
        // this case.
        Serve("newdata.inf", c.index);
        for (const auto& [name, reply] : c.files)
            Serve(name, reply);
        SetInstalledVersion("2002-05-01");
        TupdateForm& form = ShowOnline();

        QTest::mouseClick(form.startBtn, Qt::LeftButton);

        EXPECT_EQ(c.requested, Requested());
        // Also checks that the window is idle and that no station file was written.
        ExpectFailedWith(form, c.status);
        EXPECT_EQ("2002-05-01", InstalledVersion());
        EXPECT_TRUE(Dialogs.Asked().empty());
    }
}

TEST_F(DataJobTest, OnlineUpdateWithoutAServerAsksForOne)
{
    // The list has one server, so a stored index of 5 selects none.
    WriteSetting("SelectIndex", "5");
    TupdateForm& form = ShowOnline();

    QTest::mouseClick(form.startBtn, Qt::LeftButton);

    ASSERT_EQ(QStringList{Text("请选择升级服务器")}, Dialogs.AskedTexts());
    EXPECT_EQ(Text("云雀星智能升级程序"), Dialogs.Asked()[0].Caption);
    // The missing choice is noticed before anything is sent.
    EXPECT_TRUE(Requested().isEmpty());
    EXPECT_TRUE(form.startBtn->isEnabled());
    EXPECT_FALSE(form.cancelBtn->isEnabled());
}

// The user aborts in the middle of a transfer. The job then ends with the status of a failed
// download, and files that had already arrived whole are not converted.
TEST_F(DataJobTest, AbortEndsTheOnlineUpdateAsAFailedDownload)
{
    const HttpReply data = HttpReply::Ok(StationText({"全球电台", "\tG", "\t\tS,g,s"}));
    struct Case {
        const char* what;
        const char* slowFile;
        const char* status;
        QList<QByteArray> requested;
    } cases[] = {
        {"during the index", "newdata.inf", "获取信息出错，更新数据失败！", {"newdata.inf"}},
        // The first file arrived whole; the job stops before the third.
        {"during a data file", "2002-07-01.txt", "获取数据出错，更新数据失败！",
         {"newdata.inf", "2002-06-01.txt", "2002-07-01.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Server = std::make_unique<LoopbackHttpServer>();
        Dialogs.ClearAsked();
        Serve("newdata.inf", HttpReply::Ok("2002-06-01\r\n2002-07-01\r\n2002-08-01\r\n"));
        for (const char* name : {"2002-06-01.txt", "2002-07-01.txt", "2002-08-01.txt"})
            Serve(name, data);
        // Large and slow enough for the abort to come while the body is still on its way.
        HttpReply slow = SlowBody(256 * 1024);
        // A slow index must still read as an index: one version line, then blank lines. The
        // failure then comes from the abort and not from the content.
        if (QByteArray(c.slowFile) == "newdata.inf")
            slow.Body = "2002-06-01\r\n" + QByteArray(256 * 1024, '\n');
        Serve(c.slowFile, slow);
        TupdateForm& form = ShowOnline();
        // The answer is set ahead of the start, because the question comes up while the click
        // below is still running.
        Dialogs.Answer({MsgResult::Yes});
        // Fires from the event loop after 4096 of the 256 KiB, so the window has to handle events
        // during a transfer.
        OnceTransferPasses(form, 4096, [&] { QTest::mouseClick(form.cancelBtn, Qt::LeftButton); });

        QTest::mouseClick(form.startBtn, Qt::LeftButton);

        EXPECT_EQ(QStringList{Text("升级未完成，真的要中止吗？")}, Dialogs.AskedTexts());
        EXPECT_EQ(c.requested, Requested());
        ExpectFailedWith(form, c.status);
        // In the second case 2002-06-01 had arrived, yet no version is written.
        EXPECT_EQ("<absent>", InstalledVersion());
        EXPECT_FALSE(form.JobRunning());
    }
}

// Records are stored before the tree is merged. When the merge then fails, S stays in the record
// file while tree and version keep their old state, so the next update fetches the same file
// again.
TEST_F(DataJobTest, FailedConversionLeavesTheTreeAndTheVersion)
{
    SetInstalledVersion("2002-05-01");
    // The user's tree file is not a tree text the merge can read.
    WriteBytes(App / "dttree.dat", Gb("2/全球电台\r\n\t\t0/深\r\n"));
    Serve("newdata.inf", HttpReply::Ok("2002-06-01"));
    Serve("2002-06-01.txt", HttpReply::Ok(StationText({"全球电台", "\tG", "\t\tS,g,s"})));
    TupdateForm& form = ShowOnline();

    QTest::mouseClick(form.startBtn, Qt::LeftButton);

    EXPECT_EQ(Text("更新数据出错！"), form.nameLbl->text());
    EXPECT_TRUE(form.startBtn->isEnabled());
    EXPECT_FALSE(form.cancelBtn->isEnabled());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ("2002-05-01", InstalledVersion());
    // Compared as bytes, since a tree that cannot be read cannot be compared by its nodes.
    EXPECT_EQ(Gb("2/全球电台\r\n\t\t0/深\r\n"), ReadBytes(App / "dttree.dat"));
    EXPECT_EQ(std::vector<std::string>{"S"}, RecordNames()) << "records stored before the merge stay";
    EXPECT_TRUE(Dialogs.Asked().empty());
}

// A first line other than the top node brings a message and leaves the status empty. A file that
// is missing, empty or broken further down brings the status without a message. Neither way
// creates a tree file.
TEST_F(DataJobTest, ImportOfAFileThatIsRefused)
{
    struct Case {
        const char* what;
        const char* file; // nullptr: a path that does not exist
        // Empty where the status text alone reports the failure.
        QStringList messages;
        const char* status;
    } cases[] = {
        {"first line is not the top node", "华东\r\n\tS,g,s\r\n", {Text("您选择的文件的数据格式不正确")}, ""},
        {"blank first line", "\r\n全球电台\r\n", {Text("您选择的文件的数据格式不正确")}, ""},
        {"empty file", "", {}, "更新出错"},
        {"no such file", nullptr, {}, "更新出错"},
        {"not a tree text", "全球电台\r\n\t\tS,g,s\r\n", {}, "更新出错"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(App / "dtlb.dat");
        Dialogs.ClearAsked();
        const fs::path file = App / "picked.txt";
        // Clears the file of the case before; the case with nullptr depends on the path being
        // absent.
        fs::remove(file);
        if (c.file)
            WriteBytes(file, Gb(c.file));
        TupdateForm& form = Show({QStringLiteral("import")});
        Dialogs.AnswerFile(QString::fromStdString(file.string()));

        QTest::mouseClick(form.startBtn, Qt::LeftButton);

        EXPECT_EQ(c.messages, Dialogs.AskedTexts());
        EXPECT_EQ(Text(c.status), form.nameLbl->text());
        EXPECT_TRUE(form.startBtn->isEnabled());
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(fs::exists(App / "dttree.dat"));
    }
}

// No file is set as the dialog's answer, which stands for the user cancelling it. Status and
// buttons must stay as they were.
TEST_F(DataJobTest, ImportCancelledInTheDialogDoesNothing)
{
    TupdateForm& form = Show({QStringLiteral("import")});
    QTest::mouseClick(form.startBtn, Qt::LeftButton);
    EXPECT_TRUE(Dialogs.Asked().empty());
    EXPECT_EQ(QString(), form.nameLbl->text());
    EXPECT_TRUE(form.startBtn->isEnabled());
    EXPECT_TRUE(form.isVisible());
}

TEST_F(DataJobTest, ImportConvertsTheFileAndLeavesTheVersionAlone)
{
    // Blanks around the top node's name pass the first-line test; the line
    // then is a group, not the top node.
    const fs::path file = App / "picked.txt";
    // The text "Headline" contains "head" and must pass as a station name.
    WriteBytes(file, Gb(" 全球电台 \r\n\tG\r\n\t\tS,guide,stream,2\r\n\t\tHeadline,g,s\r\n"));
    TupdateForm& form = Show({QStringLiteral("import")});
    Dialogs.AnswerFile(QString::fromStdString(file.string()));

    QTest::mouseClick(form.startBtn, Qt::LeftButton);

    // The number before the slash is 2 for the top node, 0 for a group and 1 for a station. The
    // first line became a group: its leading blank is kept and the trailing one is gone.
    EXPECT_EQ((std::vector<std::string>{Gb("0/ 全球电台"), "\t0/G", "\t\t1/S", "\t\t1/Headline"}), TreeLines());
    EXPECT_EQ((std::vector<std::string>{"S", "Headline"}), RecordNames());
    EXPECT_EQ(Text("更新完毕"), form.nameLbl->text());
    ASSERT_EQ(QStringList{Text("更新成功！")}, Dialogs.AskedTexts());
    EXPECT_EQ(Text("云雀星智能升级程序"), Dialogs.Asked()[0].Caption);
    EXPECT_FALSE(form.isVisible()) << "closed after success";
    // An import carries no version, so none is written even after success.
    EXPECT_EQ("<absent>", InstalledVersion());
}

// The job asks the player to close before it writes station files. Giving up at that point must
// therefore leave neither records nor tree, for an update and an import alike.
TEST_F(DataJobTest, AbortWhileThePlayerIsAskedToCloseWritesNothing)
{
    struct Case {
        const char* what;
        bool online;
        const char* status;
    } cases[] = {
        {"online, by the abort button", true, "更新数据出错！"},
        {"import, by closing the window", false, "更新出错"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Server = std::make_unique<LoopbackHttpServer>();
        Dialogs.ClearAsked();
        Serve("newdata.inf", HttpReply::Ok("2002-06-01"));
        Serve("2002-06-01.txt", HttpReply::Ok(StationText({"全球电台", "\tG", "\t\tS,g,s"})));
        const fs::path file = App / "picked.txt";
        WriteBytes(file, Gb("全球电台\r\n\tG\r\n\t\tS,g,s\r\n"));
        TupdateForm& form = c.online ? ShowOnline() : Show({QStringLiteral("import")});
        // Set in both cases, though it is the import that opens the file dialog.
        Dialogs.AnswerFile(QString::fromStdString(file.string()));
        Dialogs.Answer({MsgResult::Yes});
        // While the player handles the request (its user is asked something),
        // the updater's user gives up.
        int requests = 0;
        // Plays the player within the test's own process. The callback runs while the start click
        // is still waiting for the player, and it acts on the updater's window from there.
        CloseRequestServer player(QString::fromUtf8(PlayerTitle), [&] {
            ++requests;
            if (c.online)
                QTest::mouseClick(form.cancelBtn, Qt::LeftButton);
            else
                form.close();
        });
        // Must listen before the start, or the updater would find no player to ask.
        ASSERT_TRUE(player.Listen());

        QTest::mouseClick(form.startBtn, Qt::LeftButton);

        EXPECT_EQ(1, requests);
        EXPECT_EQ(QStringList{Text("升级未完成，真的要中止吗？")}, Dialogs.AskedTexts());
        EXPECT_EQ(Text(c.status), form.nameLbl->text());
        EXPECT_TRUE(form.startBtn->isEnabled());
        // The abort button leaves the window open; closing it hides the import window once the job
        // has ended.
        EXPECT_EQ(c.online, form.isVisible());
        EXPECT_FALSE(fs::exists(App / "dtlb.dat"));
        EXPECT_FALSE(fs::exists(App / "dttree.dat"));
        EXPECT_EQ("<absent>", InstalledVersion());
    }
}

// Here nobody aborts. The player answers the request and goes on running, and the job gives up by
// itself instead of asking again or writing under a running player.
TEST_F(DataJobTest, APlayerThatRefusesToCloseIsAskedOnceAndTheJobWritesNothing)
{
    struct Case {
        const char* what;
        bool online;
        const char* status;
    } cases[] = {
        {"online", true, "更新数据出错！"},
        {"import", false, "更新出错"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Server = std::make_unique<LoopbackHttpServer>();
        Dialogs.ClearAsked();
        Serve("newdata.inf", HttpReply::Ok("2002-06-01"));
        Serve("2002-06-01.txt", HttpReply::Ok(StationText({"全球电台", "\tG", "\t\tS,g,s"})));
        const fs::path file = App / "picked.txt";
        WriteBytes(file, Gb("全球电台\r\n\tG\r\n\t\tS,g,s\r\n"));
        TupdateForm& form = c.online ? ShowOnline() : Show({QStringLiteral("import")});
        Dialogs.AnswerFile(QString::fromStdString(file.string()));
        // It handles each request and stays: its user answered that it should.
        int requests = 0;
        // Counting is all it does; since it keeps listening, the player still counts as running.
        CloseRequestServer player(QString::fromUtf8(PlayerTitle), [&] { ++requests; });
        ASSERT_TRUE(player.Listen());

        QTest::mouseClick(form.startBtn, Qt::LeftButton);

        EXPECT_EQ(1, requests);
        // The job fails with a status alone, without a question or message.
        EXPECT_TRUE(Dialogs.Asked().empty());
        EXPECT_EQ(Text(c.status), form.nameLbl->text());
        EXPECT_TRUE(form.startBtn->isEnabled());
        EXPECT_FALSE(form.cancelBtn->isEnabled());
        EXPECT_TRUE(form.isVisible());
        // The window must not stay busy after the refusal.
        EXPECT_FALSE(form.JobRunning());
        EXPECT_FALSE(fs::exists(App / "dtlb.dat"));
        EXPECT_FALSE(fs::exists(App / "dttree.dat"));
        EXPECT_EQ("<absent>", InstalledVersion());
    }
}

TEST_F(UpdateFormTest, PlayerLinkCloseTellsAClosedPlayerFromARefusingOne)
{
    for (const bool refuses : {false, true}) {
        SCOPED_TRACE(refuses ? "refuses" : "closes");
        int requests = 0;
        CloseRequestServer player(QString::fromUtf8(PlayerTitle), [&] {
            ++requests;
            // A player that has ended is no longer reachable; stopping the listener inside the
            // callback looks the same to the updater.
            if (!refuses)
                player.StopListening();
        });
        ASSERT_TRUE(player.Listen());

        // The function passed in is the abort test; it stays false, so the result depends on the
        // player alone.
        EXPECT_EQ(!refuses, PlayerLink(App.Path()).Close([] { return false; }));
        EXPECT_EQ(1, requests);
        EXPECT_EQ(refuses, player.IsListening());
    }
    EXPECT_TRUE(PlayerLink(App.Path()).Close([] { return false; })) << "none running";
}

// An abort in the middle of the conversion must not replace the tree or raise the version, though
// records already stored may remain.
TEST_F(DataJobTest, AbortDuringTheConversionLeavesTheTreeAndTheVersion)
{
    SetInstalledVersion("2002-05-01");
    const std::string tree = Gb("2/全球电台\r\n\t0/G\r\n\t\t1/Mine\r\n");
    WriteBytes(App / "dttree.dat", tree);
    Serve("newdata.inf", HttpReply::Ok("2002-06-01"));
    // Enough lines that position 1000 falls well before the end, leaving time for the abort to
    // take effect.
    Serve("2002-06-01.txt", HttpReply::Ok(ManyStations(3000)));
    TupdateForm& form = ShowOnline();
    Dialogs.Answer({MsgResult::Yes});
    // Delivered only if the conversion lets events through.
    OnceConversionPasses(form, 1000, [&] { QTest::mouseClick(form.cancelBtn, Qt::LeftButton); });

    QTest::mouseClick(form.startBtn, Qt::LeftButton);

    EXPECT_EQ(QStringList{Text("升级未完成，真的要中止吗？")}, Dialogs.AskedTexts());
    EXPECT_EQ(Text("更新数据出错！"), form.nameLbl->text());
    EXPECT_TRUE(form.startBtn->isEnabled());
    EXPECT_FALSE(form.cancelBtn->isEnabled());
    EXPECT_TRUE(form.isVisible());
    // The new tree is not written in part: the file still holds the same bytes, Mine included.
    EXPECT_EQ(tree, ReadBytes(App / "dttree.dat"));
    EXPECT_EQ("2002-05-01", InstalledVersion());
    // Stored records may stay: the next update merges them again.
    EXPECT_LT(RecordNames().size(), 3000u) << "stopped before the end";
}
