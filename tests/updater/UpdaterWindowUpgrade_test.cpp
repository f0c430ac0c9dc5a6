// The program upgrade in the window, against a loopback update server: the
// upgrade list, the downloads into temp/, the installation of each kind of
// file, the versions written, and every message.

#include "tests/updater/DataJobFixture.h"

#include "tests/support/NamedChild.h"

#include "common/ProfileFile.h"
#include "common/StationRecordFile.h"
#include "platform/CloseRequestServer.h"
#include "tests/platform/http/TestCertificate.h"
#include "tests/support/ElfStandIn.h"
#include "updater/PlayerLink.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTest>

#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Compared character for character with the dialog, so the leading spaces and the form feed before
// the line break are part of the expected text.
const char* const UpdaterAgainText =
    "        准备更新智能升级程序本身，请从主程序中再次运行\x0c\n智能升级程序，这样才能升级其他数据！";

// Packs the records one after another with nothing between them, the form in which the tests serve
// and store dtlb.dat. An empty list gives an empty body.
QByteArray records(const std::vector<StationRecord>& list)
{
    std::string bytes;
    for (const StationRecord& rec : list)
        bytes += packRecord(rec);
    return QByteArray::fromStdString(bytes);
}

// A program as the upgrade takes it: a whole ELF file for this machine.
QByteArray program(const char* payload)
{
    return QByteArray::fromStdString(elfStandIn(payload));
}

// Looks at the owner's execute bit alone; group and other bits do not count.
bool isExecutable(const fs::path& path)
{
    return (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

} // namespace

// Runs upgrades against a loopback server that is https unless a test asks otherwise. The
// certificate is trusted through Qt's default TLS configuration, which belongs to the whole
// process, so it is saved before each test and put back after it. Tests with several cases call
// clearFolder(), then useServer(), then serve the files, then showUpgrade(), because the server
// list needs the address of the server in use.
class UpgradeJobTest : public DataJobTest {
protected:
    void SetUp() override
    {
        // A skip here leaves out the test body, but TearDown() still runs. That is why TearDown()
        // asks the same question: without TLS, m_original was not filled and must not become the
        // default.
        if (!QSslSocket::supportsSsl())
            GTEST_SKIP() << "no TLS backend";
        m_original = QSslConfiguration::defaultConfiguration();
        trustTestCertificate(true);
        useServer(true);
    }
    void TearDown() override
    {
        if (QSslSocket::supportsSsl())
            QSslConfiguration::setDefaultConfiguration(m_original);
    }

    void trustTestCertificate(bool trusted)
    {
        // Starts from the saved configuration and not from the current default, so calling this
        // with false really takes the test certificate away again after an earlier call with true.
        QSslConfiguration configuration = m_original;
        if (trusted)
            configuration.addCaCertificate(QSslCertificate(QByteArray(TestCertificatePem)));
        // New connections take up the default configuration, so this has to be called before the
        // window starts its job.
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
    // A fresh server, https with the test certificate or plain http.
    void useServer(bool tls)
    {
        // The new server is created while the old one still exists and then replaces it. An
        // address taken from the old server is stale afterwards, so call this before
        // showUpgrade().
        server = tls ? std::make_unique<LoopbackHttpServer>(QSslCertificate(QByteArray(TestCertificatePem)),
                                                            QSslKey(QByteArray(TestKeyPem), QSsl::Rsa))
                     : std::make_unique<LoopbackHttpServer>();
    }
    // An empty application folder and a new window, as for a new run.
    void clearFolder()
    {
        // The window goes first, so that it is not alive while its folder is emptied beneath it.
        mainWindow.reset();
        // remove_all() deletes a symbolic link itself and not what it points to. Cases that leave
        // links to an outside folder can therefore be cleared without touching that folder.
        for (const fs::directory_entry& entry : fs::directory_iterator(appFolder.path()))
            fs::remove_all(entry.path());
        dialogs.clearAsked();
    }
    UpdaterWindow& showUpgrade()
    {
        // The list must be on disk before show(), which creates the window that reads it. It holds
        // one server, in row 0, so a stored row such as 5 selects nothing.
        writeServerList(gb("本地,") + server->url(QStringLiteral("/d/")).toStdString() + "\r\n");
        return show();
    }
    void serveBody(const QByteArray& name, const QByteArray& body) { serve(name, HttpReply::ok(body)); }
    std::string version(const std::string& name) const
    {
        // Installed versions live in the "Ver" section, one key per file name as the list spells
        // it. A fetched updater is different: its version goes to the key "update" of the "update"
        // section, which readSetting() reads.
        return ProfileFile(appFolder / "Ondalo.ini").readString("Ver", name, "<absent>");
    }
    void setVersion(const std::string& name, const std::string& value)
    {
        ProfileFile(appFolder / "Ondalo.ini").writeString("Ver", name, value);
    }

    QSslConfiguration m_original;
};

// Runs one upgrade per row and checks requests, messages, versions and files. The rows pin down
// how versions compare: a file without a stored version counts as no older than 1.020301, since
// that number is not fetched for it, while 1.1 is. So 1.1 ranks above 1.020301, as decimal numbers
// do, although 1 is less than 20301 when the parts are read as integers.
TEST_F(UpgradeJobTest, UpgradeCases)
{
    using Versions = std::map<std::string, std::string>;
    struct Case {
        const char* what;
        const char* list; // nullptr: the server has none
        // What the server holds besides the list. A listed name left out here makes its download
        // fail, as b.txt does in the row for a failed download.
        std::map<QByteArray, QByteArray> files;
        Versions installed;
        // Answers to the question after a failed install, in the order they are asked. The closing
        // congratulation has no entry here.
        std::vector<MessageResult> answers;
        // In order, the list itself first. With a.txt, b.txt and c.txt listed and b.txt failing,
        // the expected requests end at b.txt: one failure stops the downloads, and a.txt is not
        // installed although it came whole.
        QList<QByteArray> requested;
        const char* status;
        QStringList messages;
        Versions versions; // afterwards; "<absent>" for none
        // Version of an updater that was fetched but not yet put in place. It differs from
        // "<absent>" in the updater row alone, where "Ver" gets no entry for it.
        std::string waitingUpdater;
        // Whether the window has closed itself at the end. It does so after a complete upgrade and
        // after fetching an updater, and stays open when nothing was newer or something failed.
        bool closed;
        // How often the running player is asked to close: once when the player, the record file or
        // the tree is about to be installed, and not at all for readme.txt or for an updater that
        // just waits in temp/.
        int playerRequests;
    } cases[] = {
        {"two newer files, the player closed before the first is installed",
         "[files]\r\n\r\nOndalo=1.030000\r\ndtlb.dat=2002-06-01\r\n",
         {{"Ondalo", program("player v2")}, {"dtlb.dat", records({{"A", "a", 1, ""}})}},
         {},
         {},
         {"update.inf", "Ondalo", "dtlb.dat"},
         "升级完成！",
         {text("祝贺您，升级成功！")},
         {{"Ondalo", "1.030000"}, {"dtlb.dat", "2002-06-01"}},
         "<absent>",
         true,
         1},
        {"a newer updater listed last is all this run fetches",
         "[files]\r\nOndalo=1.030000\r\ndtlb.dat=2002-06-01\r\nupdate=1.040000\r\n",
         {{"update", program("updater v2")}},
         {},
         {},
         {"update.inf", "update"},
         "准备更新智能升级程序本身！",
         {text(UpdaterAgainText)},
         {{"Ondalo", "<absent>"}, {"dtlb.dat", "<absent>"}, {"update", "<absent>"}},
         "1.040000",
         true,
         0},
        {"an equal version is not fetched; 1.1 beats 1.020301",
         "Ondalo=1.030000\r\nreadme.txt=1.1\r\n",
         {{"readme.txt", "read me"}},
         {{"Ondalo", "1.030000"}},
         {},
         {"update.inf", "readme.txt"},
         "升级完成！",
         {text("祝贺您，升级成功！")},
         {{"Ondalo", "1.030000"}, {"readme.txt", "1.1"}},
         "<absent>",
         true,
         0},
        {"nothing newer", "readme.txt=1.020301\r\n", {}, {}, {}, {"update.inf"}, "您现在用的是最新的了，不用升级。", {},
         {{"readme.txt", "<absent>"}}, "<absent>", false, 0},
        {"no list on the server", nullptr, {}, {}, {}, {"update.inf"}, "获取升级信息失败，未能升级。", {}, {},
         "<absent>", false, 0},
        {"an HTML page instead of the list", "<html><body>Not here</body></html>", {}, {}, {}, {"update.inf"},
         "获取升级信息失败，未能升级。", {}, {}, "<absent>", false, 0},
        {"a failed download installs nothing", "a.txt=2\r\nb.txt=2\r\nc.txt=2\r\n", {{"a.txt", "a"}, {"c.txt", "c"}},
         {}, {}, {"update.inf", "a.txt", "b.txt"}, "下载文件出错，升级失败。", {},
         {{"a.txt", "<absent>"}, {"b.txt", "<absent>"}}, "<absent>", false, 0},
        {"a failed install answered Yes, then one that installs",
         "dttree.dat=2002-06-01\r\nreadme.txt=1.1\r\n",
         {{"dttree.dat", "2/全球电台\r\n\t\t0/深\r\n"}, {"readme.txt", "read me"}},
         {},
         {MessageResult::Yes},
         {"update.inf", "dttree.dat", "readme.txt"},
         "升级完成！",
         {text("更新文件(dttree.dat)出错，还继续吗？"), text("祝贺您，升级成功！")},
         {{"dttree.dat", "<absent>"}, {"readme.txt", "1.1"}},
         "<absent>",
         true,
         1},
        {"a failed install answered No ends the installation",
         "dttree.dat=2002-06-01\r\nreadme.txt=1.1\r\n",
         {{"dttree.dat", "2/全球电台\r\n\t\t0/深\r\n"}, {"readme.txt", "read me"}},
         {},
         {MessageResult::No},
         {"update.inf", "dttree.dat", "readme.txt"},
         "更新文件出错，未能完全升级。",
         {text("更新文件(dttree.dat)出错，还继续吗？")},
         {{"dttree.dat", "<absent>"}, {"readme.txt", "<absent>"}},
         "<absent>",
         false,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFolder();
        useServer(true);
        if (c.list)
            serve("update.inf", HttpReply::ok(gb(c.list).c_str()));
        // The tree is written as UTF-8 in the table and must reach the window in the data code
        // page. The other bodies are served untouched: packed records and programs are raw bytes
        // that a conversion would damage.
        for (const auto& [name, body] : c.files)
            serve(name, HttpReply::ok(name == "dttree.dat" ? QByteArray::fromStdString(gb(body.constData())) : body));
        for (const auto& [name, value] : c.installed)
            setVersion(name, value);
        for (MessageResult answer : c.answers)
            dialogs.answer({answer});
        // A running player, which closes when asked; what it saw then is kept.
        int requests = 0;
        bool installedBeforeClose = false;
        // The callback must stop the very server it is passed to. That object is still being
        // constructed when the lambda is made, so the lambda goes through this pointer, which is
        // set before listen().
        CloseRequestServer* playerPointer = nullptr;
        CloseRequestServer player(QString::fromUtf8(PlayerTitle), [&] {
            ++requests;
            // Sampled at the moment of the request. In the rows that ask the player, readme.txt is
            // listed after the tree file, so a version for it at this point would mean the
            // installation had run ahead of the request.
            installedBeforeClose = fs::exists(appFolder / "Ondalo") || fs::exists(appFolder / "dtlb.dat")
                || version("readme.txt") != "<absent>";
            // Once it no longer listens, the player counts as closed and the installation goes on.
            playerPointer->stopListening();
        });
        playerPointer = &player;
        ASSERT_TRUE(player.listen());
        UpdaterWindow& form = showUpgrade();
        // Returns when the job has ended, so the checks below see the final state.
        clickStart(form);

        EXPECT_EQ(c.requested, requested());
        EXPECT_EQ(text(c.status), named<QLabel>(form, "statusLabel")->text());
        EXPECT_EQ(c.messages, dialogs.askedTexts());
        for (const auto& [name, value] : c.versions)
            EXPECT_EQ(value, version(name)) << name;
        EXPECT_EQ(c.waitingUpdater, readSetting("update"));
        EXPECT_EQ(!c.closed, form.isVisible());
        EXPECT_TRUE(named<QPushButton>(form, "startButton")->isEnabled());
        EXPECT_FALSE(named<QPushButton>(form, "cancelButton")->isEnabled());
        EXPECT_EQ(c.playerRequests, requests);
        EXPECT_FALSE(installedBeforeClose) << "the player is closed before its files are installed";
        // What was installed has left temp/; what was not stays there.
        for (const auto& [name, body] : c.files) {
            // For "update" this is "<absent>" even after success, so the branch below requires the
            // file to be waiting in temp/, which is where it belongs until the next run.
            const std::string installed = version(name.toStdString());
            const fs::path waiting = appFolder / "temp" / name.toStdString();
            if (installed != "<absent>") {
                EXPECT_FALSE(fs::exists(waiting)) << name.constData();
            } else if (c.requested.contains(name)) {
                EXPECT_TRUE(fs::exists(waiting)) << name.constData();
            }
            // The two catalogue files are exempt, so their presence in the folder proves nothing
            // here. Any other file without a version must not have reached the folder.
            if (installed == "<absent>" && name != "dttree.dat" && name != "dtlb.dat") {
                EXPECT_FALSE(fs::exists(appFolder / name.toStdString())) << name.constData();
            }
        }
    }
}

// A broken list must not be mistaken for a short one. The replies with a body name Ondalo=9.0,
// which would be newer, so using any part of one would show up as a second request.
TEST_F(UpgradeJobTest, AListThatDoesNotComeWholeIsAFailureNotUpToDate)
{
    const auto delivered = [](HttpReply::Delivery how) {
        HttpReply reply = HttpReply::ok("Ondalo=9.0\r\n");
        reply.how = how;
        return reply;
    };
    // Some replies deliver usable text and still have to be refused: the 500 carries a valid line,
    // and a body without an announced length cannot be told from one that was cut. The silent,
    // stalled and endless ones end only because the window gives up.
    const std::pair<const char*, HttpReply> cases[] = {
        {"500", HttpReply::withStatus(500, "Internal Server Error", "Ondalo=9.0\r\n")},
        {"404", HttpReply::withStatus(404, "Not Found")},
        {"never answered", delivered(HttpReply::Delivery::Silent)},
        {"stalled half way", delivered(HttpReply::Delivery::Stalled)},
        {"without end", endlessBody(16 * 1024, 0)},
        {"trickling", endlessBody(1, 20)},
        {"no announced length", delivered(HttpReply::Delivery::Unannounced)},
        {"chunked, cut", delivered(HttpReply::Delivery::ChunkedCut)},
    };
    for (const auto& [what, reply] : cases) {
        SCOPED_TRACE(what);
        clearFolder();
        useServer(true);
        serve("update.inf", reply);
        // Served so that a wrongly accepted list would lead to a visible request and not just to a
        // failed download.
        serveBody("Ondalo", "player v2");
        UpdaterWindow& form = showUpgrade();
        // Lowers the window's transfer limits so that the stalled and endless replies end soon. It
        // needs the window, and has to come before the click that starts the job.
        useSmallLimits(form);

        clickStart(form);

        EXPECT_EQ(QList<QByteArray>{"update.inf"}, requested());
        EXPECT_EQ(text("获取升级信息失败，未能升级。"), named<QLabel>(form, "statusLabel")->text());
        EXPECT_FALSE(fs::exists(appFolder / "Ondalo"));
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(named<QPushButton>(form, "startButton")->isEnabled());
        // A failure at this stage is told in the status line alone, without a dialog.
        EXPECT_TRUE(dialogs.asked().empty());
    }
}

// The status line gives a general sentence, while the particular cause is kept in its tooltip and
// in the label under it. One row fails at each stage: fetching the list, downloading a file and
// installing it.
TEST_F(UpgradeJobTest, TheStatusKeepsWhyTheUpgradeFailed)
{
    struct Case {
        const char* what;
        const char* list;     // nullptr: the server answers 500
        bool fileMissing;     // the listed file is not on the server
        bool targetIsFolder;  // the installed file's place holds a folder
        const char* status;
        const char* cause;    // what the status line's tooltip and the cause under it contain
    } cases[] = {
        {"the server's answer to the list", nullptr, false, false, "获取升级信息失败，未能升级。",
         "500 Internal Server Error"},
        {"the server's answer to a download", "readme.txt=2\r\n", true, false, "下载文件出错，升级失败。", "404"},
        {"the file error of an install", "readme.txt=2\r\n", false, true, "更新文件出错，未能完全升级。",
         "不能创建文件"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFolder();
        useServer(true);
        serve("update.inf", c.list ? HttpReply::ok(c.list) : HttpReply::withStatus(500, "Internal Server Error"));
        if (!c.fileMissing)
            serveBody("readme.txt", "read me");
        if (c.targetIsFolder) {
            // A folder in the file's place makes the install fail after a good download. The
            // window then asks whether to go on, and the scripted No leads to the status for an
            // incomplete upgrade.
            fs::create_directory(appFolder / "readme.txt");
            dialogs.answer({MessageResult::No});
        }
        UpdaterWindow& form = showUpgrade();

        clickStart(form);

        auto* status = named<QLabel>(form, "statusLabel");
        EXPECT_EQ(text(c.status), status->text());
        EXPECT_TRUE(status->toolTip().contains(text(c.cause))) << status->toolTip().toStdString();
        // shownCause() takes the zero-width break characters out of the label's text, so equality
        // means that the tooltip has the same wording without them.
        EXPECT_EQ(status->toolTip(), shownCause(form));
    }
}

// Tries each way a transfer can break on both a program and a record file. Each has an older copy
// in place, so even a partial overwrite would change the bytes compared below.
TEST_F(UpgradeJobTest, ADownloadThatDoesNotComeWholeInstallsNothing)
{
    const QByteArray player(200000, 'p');
    const QByteArray recordFile = records({{"A", "a", 1, ""}, {"B", "b", 1, ""}});
    const auto delivered = [](const QByteArray& body, HttpReply::Delivery how) {
        HttpReply reply = HttpReply::ok(body);
        reply.how = how;
        return reply;
    };
    struct Case {
        const char* what;
        HttpReply::Delivery how; // of a file within the limits
        bool endless;            // instead: a body without end, or trickling
        int piece;
    } cases[] = {
        {"no announced length, closed early", HttpReply::Delivery::Unannounced, false, 0},
        {"chunked, closed before the last chunk", HttpReply::Delivery::ChunkedCut, false, 0},
        {"shorter than announced", HttpReply::Delivery::Truncated, false, 0},
        {"cut off", HttpReply::Delivery::Dropped, false, 0},
        {"without end", HttpReply::Delivery::Whole, true, 16 * 1024},
        {"trickling", HttpReply::Delivery::Whole, true, 1},
    };
    for (const Case& c : cases) {
        for (const char* name : {"Ondalo", "dtlb.dat"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + name);
            clearFolder();
            useServer(true);
            writeBytes(appFolder / "Ondalo", "player v1");
            writeBytes(appFolder / "dtlb.dat", records({{"Mine", "m", 1, ""}}).toStdString());
            const QByteArray body = QByteArray(name) == "Ondalo" ? player.left(60000) : recordFile;
            serve("update.inf", HttpReply::ok(QByteArray(name) + "=9.0\r\n"));
            // In the endless rows the delivery kind is not used. A piece of 1 gives the trickling
            // body with 20 as second argument; the larger piece gives 0 there.
            serve(name, c.endless ? endlessBody(c.piece, c.piece == 1 ? 20 : 0) : delivered(body, c.how));
            int requests = 0;
            // This player counts requests and keeps listening. The count must stay 0, because the
            // player is asked to close only when its files are about to be installed, and that
            // stage is not reached.
            CloseRequestServer running(QString::fromUtf8(PlayerTitle), [&] { ++requests; });
            ASSERT_TRUE(running.listen());
            UpdaterWindow& form = showUpgrade();
            useSmallLimits(form);

            clickStart(form);

            EXPECT_EQ(text("下载文件出错，升级失败。"), named<QLabel>(form, "statusLabel")->text());
            EXPECT_EQ("player v1", readBytes(appFolder / "Ondalo"));
            EXPECT_EQ(records({{"Mine", "m", 1, ""}}).toStdString(), readBytes(appFolder / "dtlb.dat"));
            EXPECT_EQ("<absent>", version(name)) << "fetched again by the next upgrade";
            // The partial file is removed, unlike a download that came whole before a later one
            // failed, which stays in temp/.
            EXPECT_FALSE(fs::exists(appFolder / "temp" / name));
            EXPECT_EQ(0, requests) << "the player is left running";
            EXPECT_TRUE(form.isVisible());
            EXPECT_TRUE(dialogs.asked().empty());
        }
    }
}

// Two kinds of refusal are covered. When temp/ itself is a link or a file, the job stops before
// fetching the list and shows a dialog. When a link lies on the path of a listed file, the list is
// fetched first, then refused as a whole with the link named in the status line.
TEST_F(UpgradeJobTest, NothingIsWrittenOrDeletedThroughALinkedDownloadFolder)
{
    // The user's file elsewhere, and a list naming it (a data file, plain http).
    struct Case {
        const char* what;
        const char* name;
        std::function<void(const fs::path& outside)> place;
        const char* status; // or, for a refused list, the link it names
        // True for the rows in which temp/ itself is unusable; it also decides how the status
        // field is read.
        bool refusedWithMessage;
    } cases[] = {
        {"temp is a link to the outside folder", "victim.txt",
         [this](const fs::path& outside) {
             // remove() takes away an empty folder but throws for one with content, so temp/ must
             // still be empty when this runs.
             fs::remove(appFolder / "temp");
             fs::create_directory_symlink(outside, appFolder / "temp");
         },
         "下载文件出错，升级失败。", true},
        {"temp is a link to nowhere", "victim.txt",
         [this](const fs::path& outside) {
             fs::remove(appFolder / "temp");
             // The link's target does not exist. Following it by creating folders would add
             // "missing" to the outside folder, which the entry count below would notice.
             fs::create_directory_symlink(outside / "missing", appFolder / "temp");
         },
         "下载文件出错，升级失败。", true},
        {"temp is a file", "victim.txt",
         [this](const fs::path&) {
             fs::remove(appFolder / "temp");
             writeBytes(appFolder / "temp", "not a folder");
         },
         "下载文件出错，升级失败。", true},
        {"a folder in temp is a link", "docs/victim.txt",
         [this](const fs::path& outside) { fs::create_directory_symlink(outside, appFolder / "temp" / "docs"); },
         "temp/docs", false},
        {"the download's place in temp is a link", "victim.txt",
         [this](const fs::path& outside) { fs::create_symlink(outside / "victim.txt", appFolder / "temp" / "victim.txt"); },
         "temp/victim.txt", false},
        {"the target is a link", "victim.txt",
         [this](const fs::path& outside) { fs::create_symlink(outside / "victim.txt", appFolder / "victim.txt"); },
         "victim.txt", false},
        {"a folder of the target is a link", "docs/victim.txt",
         [this](const fs::path& outside) { fs::create_directory_symlink(outside, appFolder / "docs"); },
         "docs", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFolder();
        // Data files are accepted over plain http, so a refusal in these rows comes from the link
        // and not from the rule that code needs https.
        useServer(false);
        TempDir outside;
        writeBytes(outside / "victim.txt", "the user's own file");
        serve("update.inf", HttpReply::ok(QByteArray(c.name) + "=9.0\r\n"));
        serveBody(c.name, "overwritten");
        UpdaterWindow& form = showUpgrade();
        // Placed after the window is shown and before the job starts: the rows that put a link
        // inside temp/ need that folder to exist already.
        c.place(outside.path());

        clickStart(form);

        // A refused list names the link it does not follow.
        const QString status = c.refusedWithMessage
            ? text(c.status)
            : text("%1 是指向别处的链接，升级程序不跟随它，没有升级任何文件。")
                  .arg(QString::fromStdString((appFolder / c.status).string()));
        EXPECT_EQ(status, named<QLabel>(form, "statusLabel")->text());
        EXPECT_EQ("the user's own file", readBytes(outside / "victim.txt"));
        // The victim file is the one entry expected, so a count of 2 would mean that a download or
        // a folder had been created through the link.
        EXPECT_EQ(1, std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator()))
            << "nothing else written there";
        EXPECT_EQ("<absent>", version(c.name));
        if (c.refusedWithMessage) {
            EXPECT_TRUE(requested().isEmpty()) << "refused before the list";
            ASSERT_EQ(1u, dialogs.asked().size());
            EXPECT_EQ(text("下载文件夹 %1 是指向别处的链接或不是文件夹，升级程序没有在其中写入或删除任何文件。")
                          .arg(QString::fromStdString((appFolder / "temp").string())),
                      dialogs.asked()[0].text);
        } else {
            EXPECT_EQ(QList<QByteArray>{"update.inf"}, requested()) << "nothing downloaded";
            EXPECT_TRUE(dialogs.asked().empty());
        }
    }
}

// Upgrades four files over existing ones in one run. The player is replaced, the catalogue and the
// tree are merged with what the user has, and docs/help.txt needs a folder that does not exist
// yet.
TEST_F(UpgradeJobTest, InstalledFilesAndTheWaitingUpdater)
{
    // The user's own catalogue, and an old player.
    writeBytes(appFolder / "dtlb.dat", records({{"Mine", "mms://mine", 1, "g"}, {"A", "old", 1, "old guide"}}).toStdString());
    writeBytes(appFolder / "dttree.dat", gb("2/全球电台\r\n\t0/华东\r\n\t\t1/Mine\r\n"));
    writeBytes(appFolder / "Ondalo", "player v1");
    // The old player can be run, and so must be the one that replaces it.
    fs::permissions(appFolder / "Ondalo", fs::perms::owner_all);
    serve("update.inf", HttpReply::ok("Ondalo=1.030000\r\ndtlb.dat=2002-06-01\r\ndttree.dat=2002-06-01\r\ndocs/help.txt=1.1\r\n"));
    serve("Ondalo", HttpReply::ok(program("player v2")));
    serveBody("dtlb.dat", records({{"A", "new", 2, ""}, {"B", "b", 1, ""}}));
    serveBody("dttree.dat", QByteArray::fromStdString(gb("2/全球电台\r\n\t0/华东\r\n\t\t1/A\r\n\t0/华北\r\n\t\t1/B\r\n")));
    serveBody("docs/help.txt", "help");
    UpdaterWindow& form = showUpgrade();

    clickStart(form);

    EXPECT_EQ(text("升级完成！"), named<QLabel>(form, "statusLabel")->text());
    EXPECT_EQ(program("player v2").toStdString(), readBytes(appFolder / "Ondalo"));
    EXPECT_TRUE(isExecutable(appFolder / "Ondalo"));
    EXPECT_EQ("help", readBytes(appFolder / "docs" / "help.txt"));
    // The user's records keep their places and new ones follow: Mine and A were there, B is added
    // at the end.
    EXPECT_EQ((std::vector<std::string>{"Mine", "A", "B"}), recordNames());
    StationRecordFile stored(appFolder / "dtlb.dat", StationRecordFile::Mode::ReadOnly);
    StationRecord a;
    // Has to succeed before the comparison, because otherwise the record holds nothing from the
    // file.
    ASSERT_NE(0, stored.findByName("A", a));
    EXPECT_EQ((StationRecord{"A", "new", 2, ""}), a) << "replaced whole, addresses included";
    // The folder both trees share is merged, with Mine kept first and A added after it, and the
    // folder that was new comes across whole with B in it.
    EXPECT_EQ((std::vector<std::string>{gb("2/全球电台"), gb("\t0/华东"), "\t\t1/Mine", "\t\t1/A", gb("\t0/华北"),
                                        "\t\t1/B"}),
              treeLines());
    // One step for each of the four listed files, and the bar ends full.
    EXPECT_EQ(4, named<QProgressBar>(form, "progressBar")->maximum());
    EXPECT_EQ(4, named<QProgressBar>(form, "progressBar")->value());
    for (const char* name : {"Ondalo", "dtlb.dat", "dttree.dat", "docs/help.txt"})
        EXPECT_FALSE(fs::exists(appFolder / "temp" / name)) << name;
}

// A single bad entry rejects the whole list. Each case puts an acceptable readme.txt line in front
// of the bad one, and not even that file may be requested.
TEST_F(UpgradeJobTest, AListNamingAFileOutsideTheFolderIsRefusedWhole)
{
    TempDir outside;
    const struct {
        // Covers absolute paths, climbing out with "..", backslashes, an empty path part and names
        // inside temp/. "docs/../../victim" starts harmlessly but goes up twice after one step
        // down, ending above the folder. The last two look local and leave the folder through a
        // link.
        const char* name;
        const char* link; // the link the refusal names, "" for none
    } cases[] = {
        {"/etc/ondalo-victim", ""}, {"../victim", ""}, {"docs/../../victim", ""}, {"docs\\victim", ""},
        {"docs//victim", ""},
        {"", ""}, // a line without "="
        {"temp/update", ""}, {"away/victim", "away"}, {"link.txt", "link.txt"},
    };
    for (const auto& [name, link] : cases) {
        SCOPED_TRACE(name);
        clearFolder();
        useServer(true);
        // Both links exist in each case, though just two entries name them. An unnamed link in the
        // folder must not change the outcome for the others.
        fs::create_directory_symlink(outside.path(), appFolder / "away");
        writeBytes(outside / "victim", "kept");
        fs::create_symlink(outside / "victim", appFolder / "link.txt");
        // The empty name stands for a line without a separator, so the entry is the bare text
        // "2.0".
        const std::string entry = *name ? std::string(name) + "=2.0" : std::string("2.0");
        serve("update.inf", HttpReply::ok(QByteArray::fromStdString("readme.txt=2.0\r\n" + entry + "\r\n")));
        serveBody("readme.txt", "r");
        UpdaterWindow& form = showUpgrade();

        clickStart(form);

        EXPECT_EQ(QList<QByteArray>{"update.inf"}, requested()) << "nothing downloaded";
        // An entry that runs into a link gets a status naming that link; the others get the
        // general message for an unusable list.
        const QString status = *link ? text("%1 是指向别处的链接，升级程序不跟随它，没有升级任何文件。")
                                           .arg(QString::fromStdString((appFolder / link).string()))
                                     : text("获取升级信息失败，未能升级。");
        EXPECT_EQ(status, named<QLabel>(form, "statusLabel")->text());
        EXPECT_EQ("kept", readBytes(outside / "victim"));
        EXPECT_FALSE(fs::exists(appFolder / "readme.txt"));
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(dialogs.asked().empty());
    }
}

// Anything that can run or decide what runs needs https with a trusted certificate; plain data may
// come over http. Code is recognised in several ways: by name, by replacing an executable file, or
// by its content being ELF. A file for a plugin folder is refused even over https.
TEST_F(UpgradeJobTest, CodeComesOnlyOverCheckedHttps)
{
    struct Case {
        const char* what;
        bool tls;
        // With false, the server still speaks https but its certificate is unknown, so the list
        // request fails first and the status is the one for a missing list.
        bool trusted;
        const char* name;
        bool installed;
        const char* status;
    } cases[] = {
        {"player over https", true, true, "Ondalo", true, "升级完成！"},
        {"updater over https", true, true, "update", true, "准备更新智能升级程序本身！"},
        {"player over http", false, true, "Ondalo", false, "下载文件出错，升级失败。"},
        {"updater over http", false, true, "update", false, "下载文件出错，升级失败。"},
        {"a file that replaces an executable, over http", false, true, "tool", false, "下载文件出错，升级失败。"},
        // Not even the list comes from such a server.
        {"player over https with an unchecked certificate", true, false, "Ondalo", false,
         "获取升级信息失败，未能升级。"},
        {"a data file over http", false, true, "dtlb.dat", true, "升级完成！"},
        {"a plain file over http", false, true, "readme.txt", true, "升级完成！"},
        {"a shared library over http", false, true, "libextra.so.1", false, "下载文件出错，升级失败。"},
        {"a shared library over https", true, true, "libextra.so.1", true, "升级完成！"},
        {"an ELF file under an innocent name, over http", false, true, "notes.txt", false, "下载文件出错，升级失败。"},
        {"Qt's configuration over http", false, true, "qt.conf", false, "下载文件出错，升级失败。"},
        {"a file in a plugin folder, over https", true, true, "platforms/libqxcb.so", false,
         "获取升级信息失败，未能升级。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFolder();
        // Set before the server and the window are made, so that the job's connections use it.
        trustTestCertificate(c.trusted);
        useServer(c.tls);
        writeBytes(appFolder / "tool", "old tool");
        // The execute bit is what makes "tool" count as a program. Its new body is plain text, so
        // neither name nor content would give it away.
        fs::permissions(appFolder / "tool", fs::perms::owner_all);
        // An updater is not put in place by this run, so the spot to watch for it is the waiting
        // copy in temp/.
        const std::string target = std::string(c.name) == "update" ? "temp/update" : c.name;
        // Read and not assumed, because some targets exist beforehand: "tool" must still hold "old
        // tool" after a refusal, while a missing file must still be missing.
        const std::string before = fs::exists(appFolder / target) ? readBytes(appFolder / target) : "<none>";
        serve("update.inf", HttpReply::ok(QByteArray(c.name) + "=9.0\r\n"));
        const std::map<std::string, QByteArray> bodies = {{"dtlb.dat", records({{"A", "a", 1, ""}})},
                                                          {"tool", "new tool"},
                                                          {"readme.txt", "read me"},
                                                          {"qt.conf", "[Paths]\nPlugins=.\n"}};
        // Names without an entry above get an ELF body. That includes notes.txt, whose harmless
        // name would otherwise let it through over http.
        const QByteArray body = bodies.count(c.name) ? bodies.at(c.name) : program("new code");
        serveBody(c.name, body);
        UpdaterWindow& form = showUpgrade();

        clickStart(form);

        EXPECT_EQ(text(c.status), named<QLabel>(form, "statusLabel")->text());
        if (c.installed) {
            const bool updater = std::string(c.name) == "update";
            // A fetched updater leaves "Ver" alone and records 9.0 as the waiting version; for
            // other files it is the other way round.
            EXPECT_EQ(updater ? "<absent>" : "9.0", version(c.name));
            EXPECT_EQ(updater ? "9.0" : "<absent>", readSetting("update"));
            if (updater) {
                EXPECT_EQ(body.toStdString(), readBytes(appFolder / "temp" / "update"));
            }
        } else {
            EXPECT_EQ(before, fs::exists(appFolder / target) ? readBytes(appFolder / target) : "<none>");
            EXPECT_EQ("<absent>", version(c.name));
            EXPECT_EQ("<absent>", readSetting("update"));
            EXPECT_FALSE(fs::exists(appFolder / "temp" / c.name)) << "nothing kept of it";
        }
    }
    trustTestCertificate(true);
}

// Stops the second of three downloads by hand. The first has already arrived whole and still must
// not be installed, because installation begins after the last download.
TEST_F(UpgradeJobTest, AbortDuringADownloadInstallsNothing)
{
    serve("update.inf", HttpReply::ok("readme.txt=1.1\r\nbig.bin=1.1\r\nlast.txt=1.1\r\n"));
    serveBody("readme.txt", "r");
    // Sent slowly enough that the transfer is still under way when the cancel button is clicked.
    serve("big.bin", slowBody(256 * 1024));
    serveBody("last.txt", "l");
    UpdaterWindow& form = showUpgrade();
    // Confirms the question that the cancel button raises; without a Yes the job would not be
    // aborted.
    dialogs.answer({MessageResult::Yes});
    // Has to be arranged before clickStart(), which does not return until the job is over. The
    // click follows once the transfer has passed 4096 of the 262144 bytes.
    onceTransferPasses(form, 4096, [&] { QTest::mouseClick(named<QPushButton>(form, "cancelButton"), Qt::LeftButton); });

    clickStart(form);

    EXPECT_EQ(QStringList{text("升级未完成，真的要中止吗？")}, dialogs.askedTexts());
    EXPECT_EQ((QList<QByteArray>{"update.inf", "readme.txt", "big.bin"}), requested());
    // An abort during a download ends with the same status as a failed download.
    EXPECT_EQ(text("下载文件出错，升级失败。"), named<QLabel>(form, "statusLabel")->text());
    EXPECT_FALSE(fs::exists(appFolder / "readme.txt"));
    EXPECT_EQ("<absent>", version("readme.txt"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.jobRunning());
}

// As long as the player has not closed, its program and record file must fail to install, each
// with its own question. Files the player does not hold are installed as usual.
TEST_F(UpgradeJobTest, ThePlayersFilesAreNotRewrittenWhileItRuns)
{
    struct Case {
        const char* what;
        bool abortWhileAsked; // otherwise the player refuses to close
    } cases[] = {
        {"aborted while the player is asked to close", true},
        {"the player refuses to close", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFolder();
        useServer(true);
        writeBytes(appFolder / "Ondalo", "player v1");
        serve("update.inf", HttpReply::ok("readme.txt=1.1\r\nOndalo=1.030000\r\ndtlb.dat=2002-06-01\r\n"));
        serveBody("readme.txt", "r");
        serveBody("Ondalo", program("player v2"));
        serveBody("dtlb.dat", records({{"A", "a", 1, ""}}));
        UpdaterWindow& form = showUpgrade();
        // Answers are used in order, so the confirmation of the abort has to be queued ahead of
        // the two for the failed installs.
        if (c.abortWhileAsked)
            dialogs.answer({MessageResult::Yes});
        // Go on after the player's file failed, stop after the record file.
        dialogs.answer({MessageResult::Yes, MessageResult::No});
        int requests = 0;
        CloseRequestServer player(QString::fromUtf8(PlayerTitle), [&] {
            ++requests;
            // Clicking inside the callback places the abort exactly while the upgrade waits for
            // the player. In neither case does the player stop listening, so it does not count as
            // closed.
            if (c.abortWhileAsked)
                QTest::mouseClick(named<QPushButton>(form, "cancelButton"), Qt::LeftButton);
        });
        ASSERT_TRUE(player.listen());

        clickStart(form);

        // Two files need the player closed, yet the first answer holds for both.
        EXPECT_EQ(1, requests) << "asked once";
        QStringList asked{text("更新文件(Ondalo)出错，还继续吗？"), text("更新文件(dtlb.dat)出错，还继续吗？")};
        if (c.abortWhileAsked)
            asked.prepend(text("升级未完成，真的要中止吗？"));
        EXPECT_EQ(asked, dialogs.askedTexts());
        // The last dialog is the question about dtlb.dat, asked in the same form in both cases,
        // with No as the default button.
        EXPECT_EQ(text("提示"), dialogs.asked().back().caption);
        EXPECT_EQ(MessageButtons::YesNoDefaultNo, dialogs.asked().back().buttons);
        EXPECT_EQ(MessageIcon::Question, dialogs.asked().back().icon);
        EXPECT_EQ(text("更新文件出错，未能完全升级。"), named<QLabel>(form, "statusLabel")->text());
        EXPECT_EQ("player v1", readBytes(appFolder / "Ondalo"));
        EXPECT_FALSE(fs::exists(appFolder / "dtlb.dat"));
        EXPECT_EQ("<absent>", version("Ondalo"));
        EXPECT_EQ("1.1", version("readme.txt")) << "installed before the player's turn";
        // The finished download is kept although its install failed.
        EXPECT_TRUE(fs::exists(appFolder / "temp" / "Ondalo"));
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(named<QPushButton>(form, "startButton")->isEnabled());
        EXPECT_FALSE(named<QPushButton>(form, "cancelButton")->isEnabled());
    }
}

TEST_F(UpgradeJobTest, WithoutAServerAsksForOne)
{
    // Must be stored before the window is shown. The list has a single server, so row 5 matches
    // none and the job has no address to use.
    writeSetting("SelectIndex", "5");
    UpdaterWindow& form = showUpgrade();

    clickStart(form);

    EXPECT_EQ(QStringList{text("请选择升级服务器")}, dialogs.askedTexts());
    EXPECT_TRUE(requested().isEmpty());
    EXPECT_TRUE(named<QPushButton>(form, "startButton")->isEnabled());
}

// Separate program and data folders mean an installation shared by the users of the machine. The
// window then declines before any request, although the server offers newer files.
TEST_F(UpgradeJobTest, AnInstallForEveryUserIsLeftToThePackageManager)
{
    TempDir installed;
    writeBytes(installed / "Ondalo", "program");
    // Taken up when the window is created, so it has to be set before showUpgrade().
    programFolder = installed.path();
    serve("update.inf", HttpReply::ok("Ondalo=9.0\r\nreadme.txt=9.0\r\n"));
    UpdaterWindow& form = showUpgrade();

    clickStart(form);

    const QString said = text("本程序是为这台电脑的所有用户安装的，由系统的软件包管理器升级。");
    EXPECT_TRUE(requested().isEmpty()) << "not even the list is fetched";
    EXPECT_EQ(said, named<QLabel>(form, "statusLabel")->text());
    // Stops the test if no dialog came, since front() on an empty list would be undefined.
    ASSERT_EQ(1u, dialogs.asked().size());
    EXPECT_EQ(said, dialogs.asked().front().text);
    EXPECT_EQ("program", readBytes(installed / "Ondalo"));
    // The program stays the one entry, so no temp folder or settings file has been added beside
    // it.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(installed.path()), fs::directory_iterator()));
    EXPECT_EQ("<absent>", version("Ondalo"));
}
