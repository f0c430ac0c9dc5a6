// The station data jobs in the window: online update from a loopback
// server, and import of a file picked in the file-open dialog.

#include "tests/updater/DataJobFixture.h"

#include "tests/support/NamedChild.h"

#include "common/ProfileFile.h"
#include "common/StationRecordFile.h"
#include "platform/CloseRequestServer.h"
#include "updater/PlayerLink.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <map>
#include <memory>

namespace fs = std::filesystem;

// The index names four versions and 2002-05-01 is installed, so the first two lines are passed
// over and 2002-06-01 and 2002-07-15 are fetched in index order. Both files are converted
// together, and the installed version then becomes the later date.
TEST_F(DataJobTest, OnlineUpdateFetchesTheNewerFilesAndInstallsTheGreatestVersion)
{
    setInstalledVersion("2002-05-01");
    writeBytes(appFolder / "dttree.dat", gb("2/全球电台\r\n\t0/华东\r\n\t\t1/Mine\r\n"));
    serve("newdata.inf", HttpReply::ok("2002-03-01\r\n2002-05-01\r\n2002-06-01\r\n2002-07-15\r\n"));
    serve("2002-06-01.txt", HttpReply::ok(stationText({"全球电台", "\t华东", "\t\tA台,guide,stream,1"})));
    serve("2002-07-15.txt", HttpReply::ok(stationText({"全球电台", "\t华东", "\t\tB台,,s2,2", "\t华北", "\t\tA台,,,2"})));
    UpdaterWindow& form = showOnline();
    QList<QPair<int, int>> conversionSteps;
    // QProgressBar emits valueChanged only when the value differs from the last one, so a repeated
    // position leaves no entry. The status text keeps out steps shown before the conversion
    // begins. The connection has to be made before clickStart, because the job is over when that
    // returns.
    QObject::connect(named<QProgressBar>(form, "progressBar"), &QProgressBar::valueChanged, &form, [&](int value) {
        if (named<QLabel>(form, "statusLabel")->text() == text("正在更新数据......"))
            conversionSteps << qMakePair(value, named<QProgressBar>(form, "progressBar")->maximum());
    });

    clickStart(form);

    EXPECT_EQ((QList<QByteArray>{"newdata.inf", "2002-06-01.txt", "2002-07-15.txt"}), requested());
    EXPECT_EQ("2002-07-15", installedVersion());
    // Groups the user's tree already has are reused, with the user's own stations in front: 华东
    // keeps Mine and gains A台 and B台. 华北 is new and goes to the end, and A台 is added there too
    // although 华东 already has one.
    const std::vector<std::string> tree{gb("2/全球电台"), gb("\t0/华东"), "\t\t1/Mine", gb("\t\t1/A台"),
                                        gb("\t\t1/B台"), gb("\t0/华北"), gb("\t\t1/A台")};
    EXPECT_EQ(tree, treeLines());
    // Records go by station name, so A台 has one record although two nodes name it. Mine has none
    // because this test writes a tree without a record file.
    EXPECT_EQ((std::vector<std::string>{gb("A台"), gb("B台")}), recordNames());
    // Success closes the window but does not destroy it, so its labels can still be read here.
    EXPECT_EQ(text("更新完成！"), named<QLabel>(form, "statusLabel")->text());
    ASSERT_EQ(1u, dialogs.asked().size());
    EXPECT_EQ(text("恭喜您，更新电台数据成功！"), dialogs.asked()[0].text);
    EXPECT_EQ(text("云雀星智能升级程序"), dialogs.asked()[0].caption);
    EXPECT_EQ(MessageButtons::Ok, dialogs.asked()[0].buttons);
    EXPECT_EQ(MessageIcon::None, dialogs.asked()[0].icon);
    EXPECT_FALSE(form.isVisible()) << "closed after success";
    // The eight collected lines, then the merge adding four of their nodes.
    const QList<QPair<int, int>> steps{{1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8},
                                       {0, 8}, {2, 8}, {5, 8}, {6, 8}, {7, 8}, {0, 8}};
    EXPECT_EQ(steps, conversionSteps);
}

TEST_F(DataJobTest, AFailedFileIsFetchedAgainByTheNextUpdate)
{
    // No installed version: every line after 2001-03-01 is newer, a trailing blank included.
    serve("newdata.inf", HttpReply::ok("2001-02-01\n2001-03-01\n2001-03-02 \n2002-01-01\n"));
    // The blank at the end of the index line is part of the file name and is sent as %20. No reply
    // is set for 2002-01-01.txt at this point, which makes it the file that fails.
    serve("2001-03-02%20.txt", HttpReply::ok(stationText({"全球电台", "\tG", "\t\tS,g,s"})));
    UpdaterWindow& form = showOnline();

    clickStart(form);

    EXPECT_EQ((QList<QByteArray>{"newdata.inf", "2001-03-02%20.txt", "2002-01-01.txt"}), requested());
    // The settings file keeps no trailing blank.
    EXPECT_EQ("2001-03-02", installedVersion());
    EXPECT_EQ((std::vector<std::string>{gb("2/全球电台"), "\t0/G", "\t\t1/S"}), treeLines());
    EXPECT_EQ(text("只更新了部分电台数据。"), named<QLabel>(form, "statusLabel")->text());
    EXPECT_TRUE(named<QPushButton>(form, "startButton")->isEnabled());
    EXPECT_FALSE(named<QPushButton>(form, "cancelButton")->isEnabled());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(QStringList{text("电台数据 2001-03-02 已更新，播放器已用它们重新启动。\n2002-01-01 获取出错，没有更新，下次更新时会再次获取。")},
              dialogs.askedTexts());
    dialogs.clearAsked();

    serve("2002-01-01.txt", HttpReply::ok(stationText({"全球电台", "\tG", "\t\tT,g,s"})));
    clickStart(form);

    // The list runs on from the first update. 2001-03-02 is fetched a second time because the
    // index line with its blank still compares greater than the stored version without it.
    EXPECT_EQ((QList<QByteArray>{"newdata.inf", "2001-03-02%20.txt", "2002-01-01.txt", "newdata.inf",
                                 "2001-03-02%20.txt", "2002-01-01.txt"}),
              requested());
    EXPECT_EQ("2002-01-01", installedVersion());
    // Merging the first file again adds nothing: S is already under G, so only T is new.
    EXPECT_EQ((std::vector<std::string>{gb("2/全球电台"), "\t0/G", "\t\t1/S", "\t\t1/T"}), treeLines());
    EXPECT_EQ(QStringList{text("恭喜您，更新电台数据成功！")}, dialogs.askedTexts());
}

// The stored version decides what the next update fetches, so it must stay below the earliest
// failed date even when later files were installed. With 2002-07-01 failing, 2002-06-01 and
// 2002-08-01 are installed but the version becomes 2002-06-01; with 2002-06-01 failing it stays at
// 2002-05-01.
TEST_F(DataJobTest, FilesAfterAFailedOneAreInstalledAndTheVersionStopsBeforeIt)
{
    HttpReply cut = HttpReply::ok(stationText({"全球电台", "\tG", "\t\tCut,g,s"}));
    cut.how = HttpReply::Delivery::Truncated;
    HttpReply unannounced = cut;
    // A body without an announced length counts as failed, as nothing tells a whole one from one
    // cut short when the connection closes.
    unannounced.how = HttpReply::Delivery::Unannounced;
    const auto file = [](const char* station) {
        // The joined string is a temporary that lives until the end of this return expression, so
        // the pointer from c_str() holds while stationText reads it.
        return HttpReply::ok(stationText({"全球电台", "\tG", (std::string("\t\t") + station + ",g,s").c_str()}));
    };
    struct Case {
        const char* what;
        HttpReply failing;
        const char* failingName;
        std::string version;
        // Records are expected in the order of conversion, which follows the index: A, then C,
        // then B, less the station of the failing file.
        std::vector<std::string> records;
    } cases[] = {
        {"a middle file answers 500", HttpReply::withStatus(500, "Internal Server Error"), "2002-07-01.txt", "2002-06-01",
         {"A", "C"}},
        {"the first file is redirected", HttpReply::status302("/d/2002-07-01.txt"), "2002-06-01.txt", "2002-05-01",
         {"C", "B"}},
        {"the last file is a page", HttpReply::ok("<html><body>Not Found</body></html>"), "2002-08-01.txt",
         "2002-07-01", {"A", "B"}},
        {"a middle file is shorter than announced", cut, "2002-07-01.txt", "2002-06-01", {"A", "C"}},
        {"a middle file has no announced length", unannounced, "2002-07-01.txt", "2002-06-01", {"A", "C"}},
        {"a middle file is empty", HttpReply::ok("\r\n"), "2002-07-01.txt", "2002-06-01", {"A", "C"}},
    };
    // Which files the message names as installed and as failed.
    const std::map<std::string, QString> installedText{
        {"2002-06-01.txt", text("2002-08-01, 2002-07-01")},
        {"2002-07-01.txt", text("2002-06-01, 2002-08-01")},
        {"2002-08-01.txt", text("2002-06-01, 2002-07-01")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh server for each case starts with an empty request list and without the replies
        // of the case before. It has to exist before showOnline, which enters its address as the
        // window's one server.
        server = std::make_unique<LoopbackHttpServer>();
        dialogs.clearAsked();
        fs::remove(appFolder / "dtlb.dat");
        writeBytes(appFolder / "dttree.dat", gb("2/全球电台\r\n\t0/G\r\n"));
        setInstalledVersion("2002-05-01");
        // Out of date order: the order of the index is the order of conversion.
        serve("newdata.inf", HttpReply::ok("2002-06-01\r\n2002-08-01\r\n2002-07-01\r\n"));
        serve("2002-06-01.txt", file("A"));
        serve("2002-08-01.txt", file("C"));
        serve("2002-07-01.txt", file("B"));
        // This replaces the good reply just set for the same name, so it has to come after the
        // three lines above.
        serve(c.failingName, c.failing);
        UpdaterWindow& form = showOnline();

        clickStart(form);

        // Qt asks once more, by itself, for a body whose connection closed
        // early; a request repeated at once is the same request.
        QList<QByteArray> asked = requested();
        asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
        EXPECT_EQ((QList<QByteArray>{"newdata.inf", "2002-06-01.txt", "2002-08-01.txt", "2002-07-01.txt"}), asked);
        EXPECT_EQ(c.version, installedVersion());
        EXPECT_EQ(c.records, recordNames());
        std::vector<std::string> tree{gb("2/全球电台"), "\t0/G"};
        for (const std::string& name : c.records)
            tree.push_back("\t\t1/" + name);
        EXPECT_EQ(tree, treeLines());
        // Not "the stations were not updated": some were, and the player restarted with them.
        EXPECT_EQ(text("只更新了部分电台数据。"), named<QLabel>(form, "statusLabel")->text());
        EXPECT_TRUE(named<QPushButton>(form, "startButton")->isEnabled());
        EXPECT_FALSE(named<QPushButton>(form, "cancelButton")->isEnabled());
        EXPECT_TRUE(form.isVisible());
        // Dropping the four characters of ".txt" leaves the version as the message names it:
        // "2002-07-01.txt" gives "2002-07-01".
        const QString failedVersion = QString::fromLatin1(c.failingName).chopped(4);
        EXPECT_EQ(QStringList{text("电台数据 %1 已更新，播放器已用它们重新启动。\n%2 获取出错，没有更新，下次更新时会再次获取。")
                                  .arg(installedText.at(c.failingName), failedVersion)},
                  dialogs.askedTexts());
    }
}

TEST_F(DataJobTest, StationNamesHoldingHtmlWordsAreData)
{
    setInstalledVersion("2002-05-01");
    serve("newdata.inf", HttpReply::ok("2002-06-01"));
    // HTML, Radiohead and Somebody hold the words html, head and body without an angle bracket
    // before them. A check for the bare words would take this file for an error page and refuse
    // it.
    serve("2002-06-01.txt", HttpReply::ok(stationText({"全球电台", "\tHTML", "\t\tRadiohead FM,g,s", "\t\tSomebody,g,s"})));
    UpdaterWindow& form = showOnline();

    clickStart(form);

    EXPECT_EQ("2002-06-01", installedVersion());
    EXPECT_EQ((std::vector<std::string>{"Radiohead FM", "Somebody"}), recordNames());
    EXPECT_EQ(QStringList{text("恭喜您，更新电台数据成功！")}, dialogs.askedTexts());
}

// In each case no file gets as far as the conversion, so the station files stay unwritten, the
// version stays at 2002-05-01 and no box is shown. The status tells a failed index from failed
// data files and from an index with nothing newer.
TEST_F(DataJobTest, OnlineUpdateThatEndsWithoutConverting)
{
    const HttpReply page = HttpReply::ok("<HTML><Body>Not Found</Body></HTML>");
    const HttpReply data = HttpReply::ok(stationText({"全球电台", "\tG", "\t\tS,g,s"}));
    HttpReply reset = data;
    reset.how = HttpReply::Delivery::Dropped;
    HttpReply cut = data;
    cut.how = HttpReply::Delivery::Truncated;
    HttpReply silent = data;
    silent.how = HttpReply::Delivery::Silent;
    // This body is an index that names a newer version. As only newdata.inf is asked for
    // afterwards, the index itself was refused for its unannounced length, not found to hold
    // nothing new.
    HttpReply unannounced = HttpReply::ok("2002-06-01\r\n");
    unannounced.how = HttpReply::Delivery::Unannounced;
    struct Case {
        const char* what;
        HttpReply index;
        // A name that is requested but not listed here has no reply and counts as missing.
        // 2002-05-01.txt is listed as the target of the redirect: a job that followed it would get
        // good data, and the extra request would show as well.
        std::map<QByteArray, HttpReply> files;
        const char* status;
        QList<QByteArray> requested;
    } cases[] = {
        {"index missing", HttpReply::withStatus(404, "Not Found"), {}, "获取信息出错，更新数据失败！", {"newdata.inf"}},
        {"index is a page", page, {}, "获取信息出错，更新数据失败！", {"newdata.inf"}},
        {"every newer file is missing", HttpReply::ok("2002-06-01\r\n2002-07-01"), {}, "获取数据出错，更新数据失败！",
         {"newdata.inf", "2002-06-01.txt", "2002-07-01.txt"}},
        {"every newer file fails in its own way", HttpReply::ok("2002-06-01\r\n2002-07-01\r\n2002-08-01\r\n2002-09-01\r\n2002-10-01"),
         {{"2002-06-01.txt", HttpReply::status302("/d/2002-05-01.txt")},
          {"2002-07-01.txt", HttpReply::withStatus(500, "Internal Server Error")},
          {"2002-08-01.txt", cut},
          {"2002-09-01.txt", reset},
          {"2002-10-01.txt", page},
          {"2002-05-01.txt", data}},
         "获取数据出错，更新数据失败！",
         {"newdata.inf", "2002-06-01.txt", "2002-07-01.txt", "2002-08-01.txt", "2002-09-01.txt", "2002-10-01.txt"}},
        {"nothing newer", HttpReply::ok("2002-05-01\r\n2001-12-31"), {{"2002-05-01.txt", data}},
         "您现在用的已经是最新的啦，不用升级了！", {"newdata.inf"}},
        {"empty index", HttpReply::ok(""), {}, "您现在用的已经是最新的啦，不用升级了！", {"newdata.inf"}},
        {"newer file without lines", HttpReply::ok("2002-06-01"), {{"2002-06-01.txt", HttpReply::ok("")}},
         "获取数据出错，更新数据失败！", {"newdata.inf", "2002-06-01.txt"}},
        {"index without end", endlessBody(16 * 1024, 0), {}, "获取信息出错，更新数据失败！", {"newdata.inf"}},
        {"index trickling", endlessBody(1, 20), {}, "获取信息出错，更新数据失败！", {"newdata.inf"}},
        {"index never answered", silent, {}, "获取信息出错，更新数据失败！", {"newdata.inf"}},
        {"index answers 500", HttpReply::withStatus(500, "Internal Server Error"), {}, "获取信息出错，更新数据失败！",
         {"newdata.inf"}},
        {"index without announced length", unannounced, {}, "获取信息出错，更新数据失败！", {"newdata.inf"}},
        {"newer files without end or trickling", HttpReply::ok("2002-06-01\r\n2002-07-01"),
         {{"2002-06-01.txt", endlessBody(16 * 1024, 0)}, {"2002-07-01.txt", endlessBody(1, 20)}},
         "获取数据出错，更新数据失败！", {"newdata.inf", "2002-06-01.txt", "2002-07-01.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server = std::make_unique<LoopbackHttpServer>();
        dialogs.clearAsked();
        serve("newdata.inf", c.index);
        for (const auto& [name, reply] : c.files)
            serve(name, reply);
        setInstalledVersion("2002-05-01");
        UpdaterWindow& form = showOnline();
        // The limits are set on the window, so it must exist first. Pieces of 16 KiB reach 64 KiB
        // with the fourth. One byte every 20 ms is never silent for 0.3 s and stays tiny, about 35
        // bytes in 0.7 s, so only the limit on the whole time ends it. The index that is never
        // answered runs into the silence limit.
        useSmallLimits(form);

        clickStart(form);

        EXPECT_EQ(c.requested, requested());
        expectFailedWith(form, c.status);
        EXPECT_EQ("2002-05-01", installedVersion());
        EXPECT_TRUE(dialogs.asked().empty());
    }
}

TEST_F(DataJobTest, OnlineUpdateWithoutAServerAsksForOne)
{
    // The list holds a single server, so row 5 selects none. The setting must be written before
    // the window is shown, which is when the stored row is read.
    writeSetting("SelectIndex", "5");
    UpdaterWindow& form = showOnline();

    clickStart(form);

    ASSERT_EQ(QStringList{text("请选择升级服务器")}, dialogs.askedTexts());
    EXPECT_EQ(text("云雀星智能升级程序"), dialogs.asked()[0].caption);
    EXPECT_TRUE(requested().isEmpty());
    EXPECT_TRUE(named<QPushButton>(form, "startButton")->isEnabled());
    EXPECT_FALSE(named<QPushButton>(form, "cancelButton")->isEnabled());
}

TEST_F(DataJobTest, AbortEndsTheOnlineUpdateAsAFailedDownload)
{
    const HttpReply data = HttpReply::ok(stationText({"全球电台", "\tG", "\t\tS,g,s"}));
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
        server = std::make_unique<LoopbackHttpServer>();
        dialogs.clearAsked();
        serve("newdata.inf", HttpReply::ok("2002-06-01\r\n2002-07-01\r\n2002-08-01\r\n"));
        for (const char* name : {"2002-06-01.txt", "2002-07-01.txt", "2002-08-01.txt"})
            serve(name, data);
        // The body is long enough that the transfer is still under way when the abort comes.
        HttpReply slow = slowBody(256 * 1024);
        // As an index the slow body has to begin with a proper version line; the line feeds after
        // it only make it long.
        if (QByteArray(c.slowFile) == "newdata.inf")
            slow.body = "2002-06-01\r\n" + QByteArray(128 * 1024, '\n'); // within the index's limit
        serve(c.slowFile, slow);
        UpdaterWindow& form = showOnline();
        // The answer has to be waiting before the click, which opens the question whether to
        // abort.
        dialogs.answer({MessageResult::Yes});
        // Set up before clickStart, which returns only after the job has ended. The other replies
        // are a few dozen bytes long, so only the slow file can pass 4096 and the abort falls into
        // the transfer the case names.
        onceTransferPasses(form, 4096, [&] { QTest::mouseClick(named<QPushButton>(form, "cancelButton"), Qt::LeftButton); });

        clickStart(form);

        EXPECT_EQ(QStringList{text("升级未完成，真的要中止吗？")}, dialogs.askedTexts());
        EXPECT_EQ(c.requested, requested());
        expectFailedWith(form, c.status);
        // The first data file had arrived whole in the second case, yet an abort installs nothing,
        // so no version is recorded and the next update starts over with the same files.
        EXPECT_EQ("<absent>", installedVersion());
        EXPECT_FALSE(form.jobRunning());
    }
}

// The download succeeds and the merge fails, because the tree skips a level: a node with two tabs
// directly under the top node. The version must stay as it was, or the next update would pass over
// data that was never installed.
TEST_F(DataJobTest, FailedConversionLeavesTheTreeAndTheVersion)
{
    setInstalledVersion("2002-05-01");
    // The user's tree file is not a tree text the merge can read.
    writeBytes(appFolder / "dttree.dat", gb("2/全球电台\r\n\t\t0/深\r\n"));
    serve("newdata.inf", HttpReply::ok("2002-06-01"));
    serve("2002-06-01.txt", HttpReply::ok(stationText({"全球电台", "\tG", "\t\tS,g,s"})));
    UpdaterWindow& form = showOnline();

    clickStart(form);

    EXPECT_EQ(text("更新数据出错！"), named<QLabel>(form, "statusLabel")->text());
    EXPECT_TRUE(named<QPushButton>(form, "startButton")->isEnabled());
    EXPECT_FALSE(named<QPushButton>(form, "cancelButton")->isEnabled());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ("2002-05-01", installedVersion());
    EXPECT_EQ(gb("2/全球电台\r\n\t\t0/深\r\n"), readBytes(appFolder / "dttree.dat"));
    EXPECT_FALSE(fs::exists(appFolder / "dtlb.dat")) << "no record that no node names";
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(DataJobTest, ImportOfAFileThatIsRefused)
{
    struct Case {
        const char* what;
        const char* file; // nullptr: a path that does not exist
        // Only a first line that is not the top node's name brings a message box, and it leaves
        // the status empty. The second case shows that a blank line is not skipped to find that
        // name. The other failures show no box and are told by the status.
        QStringList messages;
        const char* status;
    } cases[] = {
        {"first line is not the top node", "华东\r\n\tS,g,s\r\n", {text("您选择的文件的数据格式不正确")}, ""},
        {"blank first line", "\r\n全球电台\r\n", {text("您选择的文件的数据格式不正确")}, ""},
        {"empty file", "", {}, "更新出错"},
        {"no such file", nullptr, {}, "更新出错"},
        {"not a tree text", "全球电台\r\n\t\tS,g,s\r\n", {}, "更新出错"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(appFolder / "dtlb.dat");
        dialogs.clearAsked();
        const fs::path file = appFolder / "picked.txt";
        fs::remove(file);
        // An empty string still writes a file, of no bytes, while nullptr leaves the path missing;
        // the two cases differ only in this.
        if (c.file)
            writeBytes(file, gb(c.file));
        UpdaterWindow& form = show({QStringLiteral("import")});
        dialogs.answerFile(QString::fromStdString(file.string()));

        clickStart(form);

        EXPECT_EQ(c.messages, dialogs.askedTexts());
        EXPECT_EQ(text(c.status), named<QLabel>(form, "statusLabel")->text());
        EXPECT_TRUE(named<QPushButton>(form, "startButton")->isEnabled());
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(fs::exists(appFolder / "dttree.dat"));
    }
}

TEST_F(DataJobTest, TheStatusKeepsWhyTheImportFailed)
{
    const fs::path missing = appFolder / "gone.txt";
    UpdaterWindow& form = show({QStringLiteral("import")});
    dialogs.answerFile(QString::fromStdString(missing.string()));

    clickStart(form);

    auto* status = named<QLabel>(form, "statusLabel");
    EXPECT_EQ(text("更新出错"), status->text());
    EXPECT_EQ(text("不能打开文件 ") + QString::fromStdString(missing.string()), status->toolTip());
    // The label's tool tip and the cause shown in the window must carry the same text, so that
    // both are set and cleared together.
    EXPECT_EQ(status->toolTip(), shownCause(form));

    // The next job begins without it.
    writeBytes(missing, gb(" 全球电台 \r\n\tG\r\n\t\tS,guide,stream,2\r\n"));
    dialogs.answerFile(QString::fromStdString(missing.string()));
    clickStart(form);
    EXPECT_EQ(text("更新完毕"), status->text());
    EXPECT_EQ(QString(), shownCause(form));
    EXPECT_EQ(QString(), status->toolTip());
}

TEST_F(DataJobTest, TheStatusKeepsWhyTheOnlineUpdateFailed)
{
    serve("newdata.inf", HttpReply::withStatus(503, "Service Unavailable"));
    UpdaterWindow& form = showOnline();

    clickStart(form);

    auto* status = named<QLabel>(form, "statusLabel");
    EXPECT_EQ(text("获取信息出错，更新数据失败！"), status->text());
    // The cause passes on the server's own status code and reason; only that part is compared, not
    // the words around it.
    EXPECT_TRUE(status->toolTip().contains(QStringLiteral("503 Service Unavailable"))) << status->toolTip().toStdString();
    EXPECT_EQ(status->toolTip(), shownCause(form));
}

TEST_F(DataJobTest, ImportCancelledInTheDialogDoesNothing)
{
    // No file is set as the dialog's answer, which stands for a user who cancels it.
    UpdaterWindow& form = show({QStringLiteral("import")});
    clickStart(form);
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(QString(), named<QLabel>(form, "statusLabel")->text());
    EXPECT_TRUE(named<QPushButton>(form, "startButton")->isEnabled());
    EXPECT_TRUE(form.isVisible());
}

TEST_F(DataJobTest, ImportConvertsTheFileAndLeavesTheVersionAlone)
{
    // Blanks around the top node's name pass the first-line test; the line
    // then is a group, not the top node.
    const fs::path file = appFolder / "picked.txt";
    writeBytes(file, gb(" 全球电台 \r\n\tG\r\n\t\tS,guide,stream,2\r\n\t\tHeadline,g,s\r\n"));
    UpdaterWindow& form = show({QStringLiteral("import")});
    dialogs.answerFile(QString::fromStdString(file.string()));

    clickStart(form);

    // The blank before the name is kept and the one after it is dropped, and the code is 0 as for
    // a group, not 2 as for the top node. Headline, which holds the word head, is taken as a
    // station.
    EXPECT_EQ((std::vector<std::string>{gb("0/ 全球电台"), "\t0/G", "\t\t1/S", "\t\t1/Headline"}), treeLines());
    EXPECT_EQ((std::vector<std::string>{"S", "Headline"}), recordNames());
    EXPECT_EQ(text("更新完毕"), named<QLabel>(form, "statusLabel")->text());
    ASSERT_EQ(QStringList{text("更新成功！")}, dialogs.askedTexts());
    EXPECT_EQ(text("云雀星智能升级程序"), dialogs.asked()[0].caption);
    EXPECT_FALSE(form.isVisible()) << "closed after success";
    // A picked file carries no version, so an import must not record one; otherwise a later online
    // update could pass over data it still has to fetch.
    EXPECT_EQ("<absent>", installedVersion());
}

// A data job, online or from a picked file, that will have to close the player.
class PlayerClosingJobTest : public DataJobTest {
protected:
    // Prepares both sources whichever job is asked for: the served index and data file for the
    // online update, the picked file for the import. Both hold the same single station. The caller
    // still has to start the job, and may first set up a player or further answers.
    UpdaterWindow& showJobThatClosesThePlayer(bool online)
    {
        server = std::make_unique<LoopbackHttpServer>();
        dialogs.clearAsked();
        serve("newdata.inf", HttpReply::ok("2002-06-01"));
        serve("2002-06-01.txt", HttpReply::ok(stationText({"全球电台", "\tG", "\t\tS,g,s"})));
        const fs::path file = appFolder / "picked.txt";
        writeBytes(file, gb("全球电台\r\n\tG\r\n\t\tS,g,s\r\n"));
        UpdaterWindow& form = online ? showOnline() : show({QStringLiteral("import")});
        dialogs.answerFile(QString::fromStdString(file.string()));
        return form;
    }
};

TEST_F(PlayerClosingJobTest, AbortWhileThePlayerIsAskedToCloseWritesNothing)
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
        UpdaterWindow& form = showJobThatClosesThePlayer(c.online);
        dialogs.answer({MessageResult::Yes});
        // While the player handles the request (its user is asked something),
        // the updater's user gives up.
        int requests = 0;
        // This server answers under the player's title, so the job finds it as a running player.
        // Its handler runs while the job waits for the player to close, which puts the user's
        // abort exactly into that wait.
        CloseRequestServer player(QString::fromUtf8(PlayerTitle), [&] {
            ++requests;
            // The two jobs are given up in different ways because the import runs without being
            // abortable by the button; closing the window asks the same question.
            if (c.online)
                QTest::mouseClick(named<QPushButton>(form, "cancelButton"), Qt::LeftButton);
            else
                form.close();
        });
        ASSERT_TRUE(player.listen());

        clickStart(form);

        EXPECT_EQ(1, requests);
        EXPECT_EQ(QStringList{text("升级未完成，真的要中止吗？")}, dialogs.askedTexts());
        // The online status is that of a failed conversion, not of a failed download: the data had
        // arrived, and the player is asked to close only after that.
        EXPECT_EQ(text(c.status), named<QLabel>(form, "statusLabel")->text());
        EXPECT_TRUE(named<QPushButton>(form, "startButton")->isEnabled());
        // The abort button leaves the window open, while a confirmed close also closes it.
        EXPECT_EQ(c.online, form.isVisible());
        EXPECT_FALSE(fs::exists(appFolder / "dtlb.dat"));
        EXPECT_FALSE(fs::exists(appFolder / "dttree.dat"));
        EXPECT_EQ("<absent>", installedVersion());
    }
}

TEST_F(PlayerClosingJobTest, APlayerThatRefusesToCloseIsAskedOnceAndTheJobWritesNothing)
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
        UpdaterWindow& form = showJobThatClosesThePlayer(c.online);
        // It handles each request and stays: its user answered that it should.
        int requests = 0;
        // The handler returns and the server goes on listening, which the job must take as a
        // refusal. A job that waited for the player to disappear would hang here, and one that
        // tried again would count more than one request.
        CloseRequestServer player(QString::fromUtf8(PlayerTitle), [&] { ++requests; });
        ASSERT_TRUE(player.listen());

        clickStart(form);

        EXPECT_EQ(1, requests);
        EXPECT_TRUE(dialogs.asked().empty());
        EXPECT_EQ(text(c.status), named<QLabel>(form, "statusLabel")->text());
        EXPECT_TRUE(named<QPushButton>(form, "startButton")->isEnabled());
        EXPECT_FALSE(named<QPushButton>(form, "cancelButton")->isEnabled());
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.jobRunning());
        EXPECT_FALSE(fs::exists(appFolder / "dtlb.dat"));
        EXPECT_FALSE(fs::exists(appFolder / "dttree.dat"));
        EXPECT_EQ("<absent>", installedVersion());
    }
}

TEST_F(UpdaterWindowTest, PlayerLinkCloseTellsAClosedPlayerFromARefusingOne)
{
    for (const bool refuses : {false, true}) {
        SCOPED_TRACE(refuses ? "refuses" : "closes");
        int requests = 0;
        // The handler names player inside its own initialiser. That works because it is called
        // only when a request arrives, after the object has been built.
        CloseRequestServer player(QString::fromUtf8(PlayerTitle), [&] {
            ++requests;
            // Ending the listening is what makes this player count as closed; merely handling the
            // request does not.
            if (!refuses)
                player.stopListening();
        });
        ASSERT_TRUE(player.listen());

        PlayerLink link(appFolder.path());
        EXPECT_EQ(!refuses, closePlayers(link));
        EXPECT_EQ(1, requests);
        EXPECT_EQ(refuses, player.isListening());
    }
    PlayerLink link(appFolder.path());
    // With no player to close the result is true, so a job goes ahead when none runs.
    EXPECT_TRUE(closePlayers(link)) << "none running";
}

TEST_F(DataJobTest, AbortDuringTheConversionLeavesTheStationFilesByteForByte)
{
    setInstalledVersion("2002-05-01");
    const std::string tree = gb("2/全球电台\r\n\t0/G\r\n\t\t1/Mine\r\n");
    writeBytes(appFolder / "dttree.dat", tree);
    {
        // The inner block ends the life of the record file object, so the file is closed before
        // its bytes are read for the later comparison.
        StationRecordFile records(appFolder / "dtlb.dat", StationRecordFile::Mode::Create);
        records.appendRecord({"Mine", "mms://mine", 1, "g"});
    }
    const std::string recordsBefore = readBytes(appFolder / "dtlb.dat");
    serve("newdata.inf", HttpReply::ok("2002-06-01"));
    // With the top node and the group this makes 3002 lines. Position 1000 is therefore well
    // inside the conversion, with enough left to do for the click to be handled before it ends.
    serve("2002-06-01.txt", HttpReply::ok(manyStations(3000)));
    UpdaterWindow& form = showOnline();
    dialogs.answer({MessageResult::Yes});
    // Delivered only if the conversion lets events through.
    onceConversionPasses(form, 1000, [&] { QTest::mouseClick(named<QPushButton>(form, "cancelButton"), Qt::LeftButton); });

    clickStart(form);

    EXPECT_EQ(QStringList{text("升级未完成，真的要中止吗？")}, dialogs.askedTexts());
    EXPECT_EQ(text("更新数据出错！"), named<QLabel>(form, "statusLabel")->text());
    EXPECT_TRUE(named<QPushButton>(form, "startButton")->isEnabled());
    EXPECT_FALSE(named<QPushButton>(form, "cancelButton")->isEnabled());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(tree, readBytes(appFolder / "dttree.dat"));
    EXPECT_EQ(recordsBefore, readBytes(appFolder / "dtlb.dat"));
    EXPECT_EQ("2002-05-01", installedVersion());
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(appFolder.path()))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no set order. Sorted by bytes, the capital of Ondalo.ini
    // puts it before the lower-case names.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"Ondalo.ini", "dtlb.dat", "dttree.dat", "slist.dat", "temp"}), names)
        << "no work file left";
}

TEST_F(PlayerClosingJobTest, AStationFileThatIsALinkIsNotWrittenThrough)
{
    struct Case {
        const char* what;
        bool online;
        const char* name;
        const char* status;
    } cases[] = {
        {"online, the record file", true, "dtlb.dat", "更新数据出错！"},
        {"online, the tree file", true, "dttree.dat", "更新数据出错！"},
        {"import, the record file", false, "dtlb.dat", "更新出错"},
        {"import, the tree file", false, "dttree.dat", "更新出错"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing a link removes the link itself, not its target, even when the target is already
        // gone with the previous case's folder. Without this, create_symlink would throw on a name
        // that still exists.
        for (const char* name : {"dtlb.dat", "dttree.dat"})
            fs::remove(appFolder / name);
        TempDir outside;
        writeBytes(outside / "victim", "the user's own file");
        fs::create_symlink(outside / "victim", appFolder / c.name);
        UpdaterWindow& form = showJobThatClosesThePlayer(c.online);

        clickStart(form);

        EXPECT_EQ(text(c.status), named<QLabel>(form, "statusLabel")->text());
        // Unlike other failed conversions this one also shows a box, which names the link by its
        // path in the application folder and not by its target.
        EXPECT_EQ(QStringList{text("%1 是指向别处的链接，电台数据没有更新，文件都保持原样。")
                                  .arg(QString::fromStdString((appFolder / c.name).string()))},
                  dialogs.askedTexts());
        EXPECT_EQ("the user's own file", readBytes(outside / "victim"));
        // The link must still be a link: replacing it with a new file would spare the target but
        // destroy what the user had set up.
        EXPECT_TRUE(fs::is_symlink(appFolder / c.name));
        // One entry means that the target is alone in its folder, so no work file was left beside
        // it either.
        EXPECT_EQ(1, std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator()));
        EXPECT_EQ("<absent>", installedVersion());
    }
}
