// The 查找电台 window in a player with fake engines, against the loopback
// stand-in of the directory: searching, playing a result as the main window
// plays an address, and adding results to the catalogue's files.

#include "common/NodeSelection.h"
#include "platform/ExclusiveFileChecks.h"
#include "platform/InterfaceLanguage.h"
#include "platform/TrayIcon.h"
#include "player/directory/DirectoryClient.h"
#include "player/directory/DirectoryResultModel.h"
#include "player/directory/DirectoryStationAdder.h"
#include "player/playback/ModulePlayerFactory.h"
#include "player/playback/NowPlaying.h"
#include "tests/player/directory/DirectoryMock.h"
#include "tests/player/PlayerFixture.h"
#include "tests/player/TreeShape.h"
#include "tests/support/WaitFor.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DirectoryWindowTest : public ::testing::Test, public PlayerFixture {
protected:
    void SetUp() override
    {
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((appFolder / "cache").string()));
        writeFile("dttree.dat", QStringLiteral("2/全球电台\r\n\t0/新闻\r\n\t\t1/中国之声\r\n\t0/音乐\r\n"));
        StationRecordFile records(appPath("dtlb.dat"), StationRecordFile::Mode::Create);
        records.appendRecord({Gb18030Codec::fromUnicode(QStringLiteral("中国之声")), "http://cnr/zgzs", 0, ""});
    }

    DirectoryWindow& openWindow()
    {
        named<QAction>(*mainWindow, "findStationsAction")->trigger();
        return *named<DirectoryWindow>(*mainWindow, "directoryWindow");
    }

    static QString statusLine(const DirectoryWindow& window) { return named<QLabel>(window, "statusLine")->text(); }

    QStringList engineCalls() const
    {
        QStringList calls;
        for (const FakeMediaEngine* engine : {players.realEngine, players.mediaEngine})
            if (engine)
                calls += engine->calls;
        return calls;
    }
};

TEST_F(DirectoryWindowTest, IsInTheFileTreeAndTrayMenusAndOpensOnce)
{
    start();
    QAction* find = named<QAction>(*mainWindow, "findStationsAction");
    for (const char* menu : {"fileMenu", "treeMenu", "trayMenu"})
        EXPECT_TRUE(named<QMenu>(*mainWindow, menu)->actions().contains(find)) << menu;
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_F), find->shortcut());
    DirectoryWindow& first = openWindow();
    EXPECT_EQ(named<QLineEdit>(first, "searchEdit"), first.focusWidget());
    find->trigger();
    EXPECT_EQ(1, mainWindow->findChildren<DirectoryWindow*>().size());
    EXPECT_EQ(&first, mainWindow->directoryWindow());
}

TEST_F(DirectoryWindowTest, SearchesPlaysAResultAndAddsTwoToTheSelectedGroup)
{
    DirectoryMock mock(3);
    start();
    mainWindow->selection().selectNode(mainWindow->catalogue().findByText(Gb18030Codec::fromUnicode(QStringLiteral("音乐"))));
    DirectoryWindow& window = openWindow();
    auto* search = named<QLineEdit>(window, "searchEdit");
    auto* results = named<QTableView>(window, "resultView");

    QTest::keyClicks(search, QStringLiteral("jazz"));
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return results->model()->rowCount() == 3; }));
    EXPECT_EQ(QStringLiteral("找到 3 个电台。"), statusLine(window));
    const QList<QByteArray> paths = mock.requestedPaths();
    EXPECT_TRUE(std::any_of(paths.begin(), paths.end(), [](const QByteArray& path) {
        return path.startsWith("/json/stations/search?name=jazz&") && path.contains("hidebroken=true");
    }));

    // Down goes to the first result, Enter plays it.
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_EQ(0, results->currentIndex().row());
    QTest::keyClick(results, Qt::Key_Return);
    EXPECT_TRUE(engineCalls().contains(QStringLiteral("open http://127.0.0.1:9/stream?1"))) << engineCalls().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QStringLiteral(" Jazz 1"), named<QStatusBar>(*mainWindow, "statusBar")->currentMessage());
    EXPECT_EQ(QStringLiteral("云雀星网络收音机  【Jazz 1】"), named<TrayIcon>(*mainWindow, "tray")->hint());
    EXPECT_TRUE(waitFor([&] { return mock.requestedPaths().contains("/json/url/uuid-1"); }));

    // Two results added to 音乐: a record each, nodes in the tree file.
    results->selectionModel()->select(results->model()->index(0, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    results->selectionModel()->select(results->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    named<QPushButton>(window, "addButton")->click();
    EXPECT_EQ(QStringLiteral("已把 2 个电台添加到组“音乐”。"), statusLine(window));
    EXPECT_EQ(QStringLiteral("2/全球电台\r\n\t0/新闻\r\n\t\t1/中国之声\r\n\t0/音乐\r\n\t\t1/Jazz 1\r\n\t\t1/Jazz 3\r\n"),
              readFile("dttree.dat"));
    {
        StationRecordFile records(appPath("dtlb.dat"), StationRecordFile::Mode::ReadOnly);
        ASSERT_EQ(3, records.recordCount());
        StationRecord added;
        ASSERT_TRUE(records.findByName("Jazz 3", added));
        EXPECT_EQ((StationRecord{"Jazz 3", "http://127.0.0.1:9/stream?3", 0, "https://station3.example/"}), added);
    }

    // The same addresses again: nothing doubles.
    const std::string recordBytes = readBytes(appFolder / "dtlb.dat");
    named<QPushButton>(window, "addButton")->click();
    EXPECT_EQ(QStringLiteral("电台列表里已有这些电台的播放网址，没有再添加：Jazz 1、Jazz 3。"), statusLine(window));
    EXPECT_EQ(recordBytes, readBytes(appFolder / "dtlb.dat"));
}

TEST_F(DirectoryWindowTest, WithoutAServerTheWindowSaysSoAndTheCatalogueStaysAsItWas)
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const QByteArray closed = "http://127.0.0.1:" + QByteArray::number(probe.serverPort());
    probe.close();
    qputenv("ONDALO_DIRECTORY_URL", closed);
    const std::string tree = readBytes(appFolder / "dttree.dat");
    start();
    DirectoryWindow& window = openWindow();
    window.searchNow();
    EXPECT_TRUE(waitFor([&] { return statusLine(window) == QStringLiteral("无法连接到电台目录服务器。"); }))
        << statusLine(window).toStdString();
    named<QPushButton>(window, "addButton")->click();
    EXPECT_EQ(QStringLiteral("请先选择要添加的电台。"), statusLine(window));
    qunsetenv("ONDALO_DIRECTORY_URL");
    EXPECT_EQ(tree, readBytes(appFolder / "dttree.dat"));
}

// The proxy lookup lives with the media engines; without their module the
// directory still answers, and playing a result is what cannot work.
TEST_F(DirectoryWindowTest, SearchesWithoutTheMediaEngineModule)
{
    DirectoryMock mock(3);
    ModulePlayerFactory noEngines(QString::fromStdString(appPath(ModulePlayerFactory::FileName).string()), nullptr, {});
    otherPlayers = &noEngines;
    start();
    DirectoryWindow& window = openWindow();
    window.searchNow();
    EXPECT_TRUE(waitFor([&] { return window.results().rowCount() == 3; })) << statusLine(window).toStdString();
    EXPECT_EQ(QStringLiteral("找到 3 个电台。"), statusLine(window));
}

// A server that ignores the limit asked gets a page's rows for a page, and
// the list stops growing at its cap, saying so.
TEST_F(DirectoryWindowTest, AServerIgnoringTheLimitFillsTheListOnlyToItsCap)
{
    DirectoryMock mock(0);
    mock.answerSearches(HttpReply::ok(DirectoryMock::stationsJson(6000)));
    start();
    DirectoryWindow& window = openWindow();
    window.setPageSize(4000);
    window.searchNow();
    const int pages[] = {4000, 8000, DirectoryResultModel::MaxRows};
    for (const int rows : pages) {
        if (rows != pages[0])
            window.results().fetchMore({});
        ASSERT_TRUE(waitFor([&] { return window.results().rowCount() == rows; }))
            << window.results().rowCount() << " rows: " << statusLine(window).toStdString();
    }
    EXPECT_TRUE(mock.requestedPaths().constLast().contains("&limit=2000&offset=8000"))
        << mock.requestedPaths().constLast().toStdString();
    EXPECT_FALSE(window.results().canFetchMore({}));
    EXPECT_EQ(QStringLiteral("已列出 10000 个电台，列表不再加长：要看其余的电台，请缩小查找范围。"), statusLine(window));
    const int asked = mock.server().requests().size();
    window.results().fetchMore({});
    QTest::qWait(0);
    EXPECT_EQ(asked, mock.server().requests().size());
    EXPECT_EQ(DirectoryResultModel::MaxRows, window.results().rowCount());
}

// Each status is one sentence or two in the interface's language, spaced
// as that language spaces them.
TEST_F(DirectoryWindowTest, TheCountIsToldInWholeSentences)
{
    const struct {
        InterfaceLanguage::Choice language;
        int pageSize;
        const char* expected;
    } cases[] = {
        {InterfaceLanguage::Choice::Chinese, 3, "找到 3 个电台。向下滚动看更多。"},
        {InterfaceLanguage::Choice::Chinese, 10, "找到 3 个电台。"},
        {InterfaceLanguage::Choice::English, 3, "3 stations found. Scroll down for more."},
        {InterfaceLanguage::Choice::English, 10, "3 stations found."},
    };
    DirectoryMock mock(3);
    for (const auto& c : cases) {
        const InterfaceLanguage language(c.language);
        start();
        DirectoryWindow& window = openWindow();
        window.setPageSize(c.pageSize);
        // As the first page shows: the list may ask for the next one at once.
        QString shown;
        QObject::connect(&window, &DirectoryWindow::resultsShown, &window, [&] {
            if (shown.isEmpty())
                shown = statusLine(window);
        });
        window.searchNow();
        ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }));
        EXPECT_EQ(QString::fromUtf8(c.expected), shown);
    }
}

DirectoryStation station(const QString& name, const QString& url, const QString& homepage = {})
{
    DirectoryStation s;
    s.name = name;
    s.streamUrl = url;
    s.homepage = homepage;
    return s;
}

TEST_F(DirectoryWindowTest, AddingFitsNamesRefusesLongAddressesAndKeepsNamesUnique)
{
    start();
    StationCatalogue& catalogue = mainWindow->catalogue();
    const QString longName = QString(20, QChar(0x4E2D)) + QStringLiteral("x"); // 41 bytes in GB18030
    const QString longAddress = QStringLiteral("http://a.example/") + QString(100, QLatin1Char('p'));
    const DirectoryAddition result = addDirectoryStations(
        catalogue, nullptr,
        {station(QStringLiteral("Other"), QStringLiteral("http://cnr/zgzs")),                   // played already
         station(QStringLiteral("中国之声"), QStringLiteral("http://elsewhere/")),              // a name on record
         station(longName, QStringLiteral("http://long/")),                                    // cut at a character
         station(QStringLiteral("Far"), longAddress),                                          // refused
         station(QStringLiteral("Guide"), QStringLiteral("http://g/"), longAddress),           // guide left out
         station(QStringLiteral("Twice"), QStringLiteral("http://long/"))});                   // the same address again
    EXPECT_EQ((QStringList{QStringLiteral("中国之声 (2)"), QString(20, QChar(0x4E2D)), QStringLiteral("Guide")}),
              result.added);
    EXPECT_EQ((QStringList{QStringLiteral("Other"), QStringLiteral("Twice")}), result.present);
    EXPECT_EQ(QStringList{QStringLiteral("Far")}, result.refused);
    EXPECT_EQ(1, result.shortened);
    EXPECT_EQ(1, result.guidesLeftOut);
    EXPECT_EQ(QStringLiteral("全球电台[新闻[中国之声] 音乐 目录中的电台[中国之声 (2) 中中中中中中中中中中中中中中中中中中中中 Guide]]"),
              treeShape(catalogue));
    EXPECT_EQ("http://elsewhere/", mainWindow->nowPlaying().lookupStation(Gb18030Codec::fromUnicode(QStringLiteral("中国之声 (2)"))));
    EXPECT_EQ("http://cnr/zgzs", mainWindow->nowPlaying().lookupStation(Gb18030Codec::fromUnicode(QStringLiteral("中国之声"))));
}

TEST_F(DirectoryWindowTest, StationsWhoseTreeCannotBeSavedAreNotAddedAndTheirRecordsNotWritten)
{
    // No group "目录中的电台" yet: the one made for the stations goes too.
    start();
    StationCatalogue& catalogue = mainWindow->catalogue();
    const QString before = treeShape(catalogue);
    const std::string records = readBytes(appPath("dtlb.dat"));
    std::filesystem::remove(appPath("dttree.dat"));
    std::filesystem::create_directory(appPath("dttree.dat"));
    EXPECT_THROW(addDirectoryStations(catalogue, nullptr, {station(QStringLiteral("New"), QStringLiteral("http://new/"))}),
                 SpecialFileError);
    EXPECT_EQ(treeShape(catalogue), before);
    EXPECT_EQ(readBytes(appPath("dtlb.dat")), records);
}

} // namespace
