// The 查找电台 window in a player with fake engines, against the loopback
// stand-in of the directory: searching, playing a result as the main window
// plays an address, and adding results to the catalogue's files.

#include "common/NodeSelection.h"
#include "platform/ExclusiveFileChecks.h"
#include "platform/InterfaceLanguage.h"
#include "platform/TrayIcon.h"
#include "player/directory/DirectoryClient.h"
#include "player/directory/DirectoryQuery.h"
#include "player/directory/DirectoryResultModel.h"
#include "player/directory/DirectoryStationAdder.h"
#include "player/directory/StationPictures.h"
#include "player/NowPlayingRemote.h"
#include "player/playback/ModulePlayerFactory.h"
#include "player/playback/NowPlaying.h"
#include "tests/player/directory/DirectoryMock.h"
#include "tests/player/PlayerFixture.h"
#include "tests/player/TreeShape.h"
#include "tests/support/WaitFor.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QTimeZone>
#include <QItemSelectionModel>
#include <QLocale>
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
        // Keeps the picture cache inside the test's folder, so that the user's own cache is
        // neither read nor filled.
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((appFolder / "cache").string()));
        // One node to a line, its depth given by the tabs. The root is 全球电台, with the group 新闻
        // holding one station and the group 音乐 empty, ready to receive stations.
        writeFile("dttree.dat", QStringLiteral("2/全球电台\r\n\t0/新闻\r\n\t\t1/中国之声\r\n\t0/音乐\r\n"));
        // The station in the tree needs its record, under the same name in GB18030. The file
        // object closes at the end of SetUp, before the player opens the file.
        StationRecordFile records(appPath("dtlb.dat"), StationRecordFile::Mode::Create);
        records.appendRecord({Gb18030Codec::fromUnicode(QStringLiteral("中国之声")), "http://cnr/zgzs", 0, ""});
    }

    // Opens the window as a user does, by the menu action, and then finds it by its name under the
    // main window. Opening it also starts a search of its own for the most listened stations.
    DirectoryWindow& openWindow()
    {
        named<QAction>(*mainWindow, "findStationsAction")->trigger();
        return *named<DirectoryWindow>(*mainWindow, "directoryWindow");
    }

    // The searches that reached the stand-in, in order.
    static QList<QByteArray> searchesOf(const DirectoryMock& mock)
    {
        // Leaves out the requests for lists and the clicks. The search the window makes on opening
        // is among those returned, so a test looks at the last one or searches for the one it
        // means.
        QList<QByteArray> searches;
        for (const QByteArray& path : mock.requestedPaths())
            if (path.startsWith("/json/stations/search?"))
                searches << path;
        return searches;
    }

    static QString statusLine(const DirectoryWindow& window) { return named<QLabel>(window, "statusLine")->text(); }

    QStringList engineCalls() const
    {
        QStringList calls;
        // An engine that has not been made yet is passed over. The calls are joined engine by
        // engine and not in order of time, which is enough to look for a call or to see that none
        // was added.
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
    // The menus must hold the very same action, not copies of it, so that the shortcut checked
    // below belongs to a single one.
    for (const char* menu : {"fileMenu", "treeMenu", "trayMenu"})
        EXPECT_TRUE(named<QMenu>(*mainWindow, menu)->actions().contains(find)) << menu;
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_F), find->shortcut());
    DirectoryWindow& first = openWindow();
    EXPECT_EQ(named<QLineEdit>(first, "searchEdit"), first.focusWidget());
    // Triggered a second time, the action must bring back the window that is there: still one
    // child of that type, and still the one the main window knows.
    find->trigger();
    EXPECT_EQ(1, mainWindow->findChildren<DirectoryWindow*>().size());
    EXPECT_EQ(&first, mainWindow->directoryWindow());
}

TEST_F(DirectoryWindowTest, SearchesPlaysAResultAndAddsTwoToTheSelectedGroup)
{
    DirectoryMock mock(3);
    start();
    // The group selected in the main window is where the stations will go. Without one they would
    // land in a group made for them.
    mainWindow->selection().selectNode(mainWindow->catalogue().findByText(Gb18030Codec::fromUnicode(QStringLiteral("音乐"))));
    DirectoryWindow& window = openWindow();
    auto* search = named<QLineEdit>(window, "searchEdit");
    auto* results = named<QTableView>(window, "resultView");

    QTest::keyClicks(search, QStringLiteral("jazz"));
    QTest::keyClick(search, Qt::Key_Return);
    // A new search clears the rows of the opening list at once, so three rows here are the answer
    // to "jazz" and not what was there before.
    ASSERT_TRUE(waitFor([&] { return results->model()->rowCount() == 3; }));
    EXPECT_EQ(QStringLiteral("找到 3 个电台。"), statusLine(window));
    const QList<QByteArray> paths = mock.requestedPaths();
    // The window's opening search is among the paths too, so the typed one is looked for and not
    // expected at a fixed place.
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
    // The click is reported to the directory by a request that may still be on its way when
    // playing has begun, hence the wait.
    EXPECT_TRUE(waitFor([&] { return mock.requestedPaths().contains("/json/url/uuid-1"); }));

    // Two results added to 音乐: a record each, nodes in the tree file.
    results->selectionModel()->select(results->model()->index(0, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Select without clearing adds the third row to the first, leaving out the one between: the
    // added stations need not be neighbours.
    results->selectionModel()->select(results->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    named<QPushButton>(window, "addButton")->click();
    EXPECT_EQ(QStringLiteral("已把 2 个电台添加到组“音乐”。"), statusLine(window));
    EXPECT_EQ(QStringLiteral("2/全球电台\r\n\t0/新闻\r\n\t\t1/中国之声\r\n\t0/音乐\r\n\t\t1/Jazz 1\r\n\t\t1/Jazz 3\r\n"),
              readFile("dttree.dat"));
    {
        // Three records: the one from SetUp and the two added. The inner block closes the file
        // again before the next attempt to add.
        StationRecordFile records(appPath("dtlb.dat"), StationRecordFile::Mode::ReadOnly);
        ASSERT_EQ(3, records.recordCount());
        StationRecord added;
        ASSERT_TRUE(records.findByName("Jazz 3", added));
        // The record holds the name, the stream address and the homepage the directory gave for
        // station 3.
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
    // The port has to be read before the probe closes, as it is 0 afterwards.
    const QByteArray closed = "http://127.0.0.1:" + QByteArray::number(probe.serverPort());
    probe.close();
    // Set before the player starts, so that the window's client finds the dead address from its
    // first request on.
    qputenv("ONDALO_DIRECTORY_URL", closed);
    const std::string tree = readBytes(appFolder / "dttree.dat");
    start();
    DirectoryWindow& window = openWindow();
    window.searchNow();
    EXPECT_TRUE(waitFor([&] { return statusLine(window) == QStringLiteral("无法连接到电台目录服务器。"); }))
        << statusLine(window).toStdString();
    // The failed search left no rows, so nothing can be selected; adding must ask for a choice and
    // not touch the files.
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
    // Points the factory at a module file in the test's folder, where SetUp has put none, so no
    // engine can be loaded.
    ModulePlayerFactory noEngines(QString::fromStdString(appPath(ModulePlayerFactory::FileName).string()), nullptr, {});
    // Has to be set before start(), which builds the player.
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
    // The row counts after each page: 4000 from the search, 8000 after one fetch, then the cap of
    // 10000. Of the 6000 rows each answer brings, only as many as were asked for may be taken.
    const int pages[] = {4000, 8000, DirectoryResultModel::MaxRows};
    for (const int rows : pages) {
        // The first page comes from the search itself; the later ones have to be asked for.
        if (rows != pages[0])
            window.results().fetchMore({});
        ASSERT_TRUE(waitFor([&] { return window.results().rowCount() == rows; }))
            << window.results().rowCount() << " rows: " << statusLine(window).toStdString();
    }
    // At 8000 rows only 2000 are left up to the cap, so the last page is asked for with the
    // smaller limit and not with the page size.
    EXPECT_TRUE(mock.requestedPaths().constLast().contains("&limit=2000&offset=8000"))
        << mock.requestedPaths().constLast().toStdString();
    EXPECT_FALSE(window.results().canFetchMore({}));
    EXPECT_EQ(QStringLiteral("已列出 10000 个电台，列表不再加长：要看其余的电台，请缩小查找范围。"), statusLine(window));
    const int asked = mock.server().requests().size();
    // At the cap a further fetch must send nothing. The wait of 0 lets pending events run before
    // the requests are counted again.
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
        // The language holds for as long as this object lives, so it is made before the window and
        // its texts.
        const InterfaceLanguage language(c.language);
        start();
        DirectoryWindow& window = openWindow();
        window.setPageSize(c.pageSize);
        // As the first page shows: the list may ask for the next one at once.
        QString shown;
        // Keeps only the first status. With full pages the list may load more by itself, and the
        // later count would overwrite the one meant here.
        QObject::connect(&window, &DirectoryWindow::resultsShown, &window, [&] {
            if (shown.isEmpty())
                shown = statusLine(window);
        });
        window.searchNow();
        ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }));
        EXPECT_EQ(QString::fromUtf8(c.expected), shown);
    }
}

// Before any search the window shows the most listened stations, of the
// country the locale names when the directory has some, saying so.
TEST_F(DirectoryWindowTest, OpensOnTheMostListenedStationsOfTheUsersCountry)
{
    // The locale decides which country is asked for, and the interface language only the words:
    // the second case has English words with China's stations. The C locale names no country, so
    // the whole world is asked at once.
    const struct {
        InterfaceLanguage::Choice language;
        QLocale locale;
        const char* asked; // in the opening's request; empty: every country
        const char* hint;
    } cases[] = {
        {InterfaceLanguage::Choice::Chinese, QLocale(QLocale::Chinese, QLocale::China), "countrycode=CN&",
         "这是中国收听最多的电台。输入电台名或选择国家，可以查找其他电台。"},
        {InterfaceLanguage::Choice::English, QLocale(QLocale::Chinese, QLocale::China), "countrycode=CN&",
         "The most listened stations of your country, China. Type a name or choose a country to find others."},
        {InterfaceLanguage::Choice::Chinese, QLocale::c(), "", "这是全世界收听最多的电台。输入电台名或选择国家，可以查找其他电台。"},
        // The stand-in has no station of Germany: every country's, then.
        {InterfaceLanguage::Choice::Chinese, QLocale(QLocale::German, QLocale::Germany), "",
         "这是全世界收听最多的电台。输入电台名或选择国家，可以查找其他电台。"},
    };
    // The default locale belongs to the process, so it is kept here and put back after the last
    // case.
    const QLocale before;
    for (const auto& c : cases) {
        DirectoryMock mock(3);
        // Gives Germany an empty answer. The route is for one exact address, so the query is built
        // by the same code as the window's and needs the window's page size as its limit; with
        // another limit the general answer would be given instead.
        DirectoryQuery german = DirectoryQuery::mostListened(QStringLiteral("DE"));
        german.limit = DirectoryWindow::DefaultPageSize;
        mock.server().route(german.path().toUtf8(), HttpReply::ok("[]"));
        // Set before the window opens, since the opening search takes its country from the locale.
        QLocale::setDefault(c.locale);
        const InterfaceLanguage language(c.language);
        start();
        DirectoryWindow& window = openWindow();
        ASSERT_TRUE(waitFor([&] { return window.results().rowCount() == 3; })) << statusLine(window).toStdString();
        EXPECT_EQ(QString::fromUtf8(c.hint), statusLine(window));
        const QList<QByteArray> searches = searchesOf(mock);
        ASSERT_FALSE(searches.isEmpty());
        // The last search is the one whose answer shows. For Germany there are two: the country's,
        // which came back empty, and then the one without a country.
        const QByteArray& shown = searches.constLast();
        EXPECT_TRUE(shown.contains("order=clickcount&reverse=true&hidebroken=true")) << shown.toStdString();
        // An empty `asked` turns the check round: the request must then have no country parameter
        // at all.
        EXPECT_TRUE(*c.asked ? shown.contains(c.asked) : !shown.contains("countrycode=")) << shown.toStdString();
        EXPECT_FALSE(shown.contains("countrycode=DE")) << "the empty country's list is not what shows";
        EXPECT_FALSE(shown.contains("name=")) << "no search was made";
    }
    QLocale::setDefault(before);
}

TEST_F(DirectoryWindowTest, ANewSearchTakesTheOldRowsAwayAtOnce)
{
    DirectoryMock mock(3);
    start();
    DirectoryWindow& window = openWindow();
    auto* results = named<QTableView>(window, "resultView");
    // The opening list has to be there first, otherwise there would be no old rows for the new
    // search to remove.
    ASSERT_TRUE(waitFor([&] { return window.results().rowCount() == 3; }));
    // From here on searches get no answer, which holds the window in the state between the
    // question and its answer.
    mock.answerSearches([] {
        HttpReply never = HttpReply::ok("[]");
        never.how = HttpReply::Delivery::Silent;
        return never;
    }());
    window.searchNow();
    // Checked straight after the call and without a wait, so the rows must have been removed by
    // starting the search and not by its answer.
    EXPECT_EQ(0, window.results().rowCount()) << "before the answer";
    EXPECT_EQ(QStringLiteral("正在查找…"), statusLine(window));
    // The calls made so far are the measure: neither Enter in the list nor the play button may add
    // one.
    const QStringList calls = engineCalls();
    QTest::keyClick(results, Qt::Key_Return);
    named<QPushButton>(window, "playButton")->click();
    EXPECT_EQ(calls, engineCalls()) << "nothing of the old list plays";
    named<QPushButton>(window, "addButton")->click();
    EXPECT_EQ(QStringLiteral("请先选择要添加的电台。"), statusLine(window));
}

TEST_F(DirectoryWindowTest, AFailedRequestSaysWhyAndRetryAsksAgain)
{
    DirectoryMock mock(3);
    mock.answerSearches(HttpReply::withStatus(503, "Service Unavailable"));
    start();
    DirectoryWindow& window = openWindow();
    auto* retry = named<QPushButton>(window, "retryButton");
    // Nothing was typed: the search the window makes on opening is enough to fail and bring up the
    // button.
    ASSERT_TRUE(waitFor([&] { return retry->isVisible(); })) << statusLine(window).toStdString();
    const QString reason = statusLine(window);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_NE(QStringLiteral("正在查找…"), reason);
    EXPECT_EQ(0, window.results().rowCount());
    // The requests up to the failure are kept, to be compared with the one the button sends.
    const QList<QByteArray> failed = searchesOf(mock);
    ASSERT_FALSE(failed.isEmpty());

    // The server recovers before the click, so the second attempt can succeed.
    mock.answerSearches(HttpReply::ok(DirectoryMock::stationsJson(3)));
    retry->click();
    // Read at once after the click, before an answer can have come: the button hides as soon as
    // the request starts, which also keeps it from being pressed twice.
    EXPECT_FALSE(retry->isVisible()) << "while it asks again";
    ASSERT_TRUE(waitFor([&] { return window.results().rowCount() == 3; })) << statusLine(window).toStdString();
    // The whole request target is compared, so a retry must keep the country, the order, the limit
    // and the offset of the search that failed.
    EXPECT_EQ(failed.constLast(), searchesOf(mock).constLast()) << "the same request";
    EXPECT_FALSE(retry->isVisible());
}

TEST_F(DirectoryWindowTest, EndGoesToTheLastRowLoadingThePagesUpToTheCap)
{
    DirectoryMock mock(3);
    start();
    DirectoryWindow& window = openWindow();
    auto* results = named<QTableView>(window, "resultView");
    ASSERT_TRUE(waitFor([&] { return window.results().rowCount() == 3; }));
    // Starts in the tags column to show that the column is kept: a Qt table would by itself take
    // End to the last column, and without Ctrl it would stay in the same row.
    results->setCurrentIndex(window.results().index(0, DirectoryResultModel::TagsColumn));
    QTest::keyClick(results, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(2, results->currentIndex().row()) << "one page: its last row";
    EXPECT_EQ(int(DirectoryResultModel::TagsColumn), results->currentIndex().column()) << "in the same column";

    // With 6000 stations to an answer and a page size of 4000, the list grows to 4000, 8000 and
    // then the cap of 10000.
    mock.answerSearches(HttpReply::ok(DirectoryMock::stationsJson(6000)));
    window.setPageSize(4000);
    window.searchNow();
    ASSERT_TRUE(waitFor([&] { return window.results().rowCount() == 4000; }));
    results->setFocus();
    // Pressed once. The last row is not loaded yet, so the window has to remember the wish and
    // fetch page after page until the list can grow no more.
    QTest::keyClick(results, Qt::Key_End);
    ASSERT_TRUE(waitFor([&] { return results->currentIndex().row() == DirectoryResultModel::MaxRows - 1; }))
        << results->currentIndex().row() << " of " << window.results().rowCount();
    EXPECT_EQ(DirectoryResultModel::MaxRows, window.results().rowCount()) << "the cap holds";
    // Moving to the end selects that row alone; the rows passed on the way must not join the
    // selection.
    EXPECT_EQ(1, results->selectionModel()->selectedRows().size());
}

// A station with just the fields the tests care about. The others keep their defaults, by which
// the last check counts as passed and its time is unknown.
DirectoryStation station(const QString& name, const QString& url, const QString& homepage = {})
{
    DirectoryStation s;
    s.name = name;
    s.streamUrl = url;
    s.homepage = homepage;
    return s;
}

TEST_F(DirectoryWindowTest, CountriesAreNamedInTheInterfacesLanguage)
{
    // The code decides and the given name is the fallback. A lower-case "at" still finds Austria,
    // whose Chinese name is then shown; with an empty code, or with QQ, which belongs to no
    // country, the directory's own name stands.
    const struct {
        InterfaceLanguage::Choice language;
        const char* code;
        const char* given;
        const char* shown;
    } cases[] = {
        {InterfaceLanguage::Choice::Chinese, "CN", "China", "中国"},
        {InterfaceLanguage::Choice::Chinese, "at", "Austria", "奥地利"},
        {InterfaceLanguage::Choice::Chinese, "", "The Moon", "The Moon"},
        {InterfaceLanguage::Choice::Chinese, "QQ", "Nowhere", "Nowhere"},
        {InterfaceLanguage::Choice::English, "CN", "China", "China"},
        {InterfaceLanguage::Choice::English, "FR", "France", "France"},
        {InterfaceLanguage::Choice::English, "", "The Moon", "The Moon"},
    };
    for (const auto& c : cases) {
        const InterfaceLanguage language(c.language);
        EXPECT_EQ(QString::fromUtf8(c.shown),
                  DirectoryResultModel::countryName(QString::fromUtf8(c.code), QString::fromUtf8(c.given)))
            << c.code;
    }

    DirectoryMock mock(3);
    start();
    DirectoryWindow& window = openWindow();
    ASSERT_TRUE(waitFor([&] { return window.results().rowCount() == 3; }));
    // Station 1 is of China in the stand-in.
    EXPECT_EQ(QStringLiteral("中国"), window.results().index(0, DirectoryResultModel::CountryColumn).data().toString());
    auto* countries = named<QComboBox>(window, "countryFilter");
    ASSERT_TRUE(waitFor([&] { return countries->count() == 4; }));
    EXPECT_NE(-1, countries->findText(QStringLiteral("中国 (720)")));
    EXPECT_NE(-1, countries->findText(QStringLiteral("法国 (1400)")));
    // Chosen by the text shown, which holds the translated name and the station count; the request
    // has to carry the code behind it instead.
    countries->setCurrentIndex(countries->findText(QStringLiteral("中国 (720)")));
    window.searchNow();
    EXPECT_TRUE(waitFor([&] { return searchesOf(mock).constLast().contains("countrycode=CN&"); }))
        << "asked for by its code: " << searchesOf(mock).constLast().toStdString();
}

TEST_F(DirectoryWindowTest, ARowsToolTipTellsWhatTheDirectoryKnowsOfTheStation)
{
    DirectoryStation full = station(QStringLiteral("云雀星之声"), QStringLiteral("http://a.example/live"),
                                    QStringLiteral("https://a.example/"));
    full.language = QStringLiteral("chinese");
    full.codec = QStringLiteral("AAC");
    full.bitrate = 64;
    full.votes = 321;
    full.lastCheckOk = false;
    full.lastCheckTime = QDateTime(QDate(2024, 3, 5), QTime(6, 7), QTimeZone::utc());
    // The window shows local time. The expected text is worked out the same way from the UTC time,
    // so the test holds in whatever zone it runs.
    const QString checked = full.lastCheckTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // Has neither homepage, language nor codec, and the lines for them must be left out. The votes
    // are told even when they are 0, and the check appears without a time.
    DirectoryStation bare = station(QStringLiteral("Bare"), QStringLiteral("http://b/"));
    const struct {
        InterfaceLanguage::Choice language;
        const DirectoryStation* station;
        QString details;
    } cases[] = {
        {InterfaceLanguage::Choice::Chinese, &full,
         QStringLiteral("云雀星之声\nhttp://a.example/live\n主页：https://a.example/\n语言：chinese\n格式：AAC，64 kbit/s\n投票：321\n"
                        "目录上次检查：") + checked + QStringLiteral("，无法播放")},
        {InterfaceLanguage::Choice::English, &full,
         QStringLiteral("云雀星之声\nhttp://a.example/live\nHomepage: https://a.example/\nLanguage: chinese\n"
                        "Format: AAC, 64 kbit/s\nVotes: 321\nLast checked by the directory: ") + checked
             + QStringLiteral(", not playable")},
        {InterfaceLanguage::Choice::Chinese, &bare, QStringLiteral("Bare\nhttp://b/\n投票：0\n目录上次检查：可以播放")},
    };
    for (const auto& c : cases) {
        const InterfaceLanguage language(c.language);
        EXPECT_EQ(c.details, DirectoryResultModel::detailsOf(*c.station));
    }
    DirectoryResultModel model;
    model.setStations({full}, false);
    // Two different columns give the same text: the tool tip belongs to the row and not to the
    // cell under the pointer.
    EXPECT_EQ(DirectoryResultModel::detailsOf(full), model.index(0, DirectoryResultModel::NameColumn).data(Qt::ToolTipRole));
    EXPECT_EQ(DirectoryResultModel::detailsOf(full), model.index(0, DirectoryResultModel::CodecColumn).data(Qt::ToolTipRole));
}

// The picture of a station played or added from the directory is the
// media controls' picture of it, then and whenever it plays again.
TEST_F(DirectoryWindowTest, AStationFromTheDirectoryKeepsItsPictureForTheMediaControls)
{
    DirectoryMock mock(0);
    const QString favicon = mock.server().url(QStringLiteral("/logo.png"));
    mock.answerSearches(HttpReply::ok(R"J([{"stationuuid":"uuid-1","name":"Pictured","url":"http://127.0.0.1:9/pictured",
        "favicon":")J" + favicon.toUtf8() + R"J("},{"stationuuid":"uuid-2","name":"Plain","url":"http://127.0.0.1:9/plain"},
        {"stationuuid":"uuid-3","name":"Added","url":"http://127.0.0.1:9/added","favicon":")J" + favicon.toUtf8() + R"J("}])J"));
    // The picture as the list's cache keeps it once it has come.
    const QString folder = QString::fromStdString((appFolder / "cache" / "ondalo" / "favicons").string());
    ASSERT_TRUE(QDir().mkpath(folder));
    // The file's name is worked out from the address by the same function the player uses, so that
    // the player finds it. The content need not be an image, since only the file's address is
    // compared.
    QFile picture(StationPictures::pictureFile(folder, favicon));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("png");
    picture.close();
    const QString pictureUrl = QUrl::fromLocalFile(picture.fileName()).toString();

    start();
    DirectoryWindow& window = openWindow();
    auto* results = named<QTableView>(window, "resultView");
    ASSERT_TRUE(waitFor([&] { return window.results().rowCount() == 3; }));
    // The second station has no picture. Played right after the first, it must show none, so the
    // picture before it may not linger.
    for (int row : {0, 1}) {
        results->setCurrentIndex(window.results().index(row, 0));
        window.playCurrent();
        EXPECT_EQ(row == 0 ? pictureUrl : QString(), mainWindow->remote().remoteState().pictureUrl) << row;
    }
    // Added without being played: the catalogue's station has its picture.
    results->selectionModel()->select(window.results().index(2, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    window.addSelected();
    // Played by name from the catalogue, not from the list, so the picture must have been noted
    // when the station was added.
    ASSERT_TRUE(mainWindow->nowPlaying().playStation("Added"));
    EXPECT_EQ(pictureUrl, mainWindow->remote().remoteState().pictureUrl) << "the catalogue's station, by its address";
    // The same stream address, but entered directly: the picture belongs to the station and must
    // not follow the bare address.
    mainWindow->nowPlaying().playAddress(QStringLiteral("http://127.0.0.1:9/added"));
    EXPECT_EQ(QString(), mainWindow->remote().remoteState().pictureUrl) << "an address typed is no station";
}

TEST_F(DirectoryWindowTest, AddingFitsNamesRefusesLongAddressesAndKeepsNamesUnique)
{
    start();
    StationCatalogue& catalogue = mainWindow->catalogue();
    const QString longName = QString(20, QChar(0x4E2D)) + QStringLiteral("x"); // 41 bytes in GB18030
    // 17 characters before the 100 letters make 117, more than a record takes. As a stream address
    // this refuses the station; as a homepage it costs only the homepage.
    const QString longAddress = QStringLiteral("http://a.example/") + QString(100, QLatin1Char('p'));
    // Each station is compared with the catalogue and also with those before it in the same call:
    // "Twice" has the address just taken by the long name, so it counts as present. No group is
    // given, so one is made for the new stations.
    const DirectoryAddition result = addDirectoryStations(
        catalogue, nullptr,
        {station(QStringLiteral("Other"), QStringLiteral("http://cnr/zgzs")),                   // played already
         station(QStringLiteral("中国之声"), QStringLiteral("http://elsewhere/")),              // a name on record
         station(longName, QStringLiteral("http://long/")),                                    // cut at a character
         station(QStringLiteral("Far"), longAddress),                                          // refused
         station(QStringLiteral("Guide"), QStringLiteral("http://g/"), longAddress),           // guide left out
         station(QStringLiteral("Twice"), QStringLiteral("http://long/"))});                   // the same address again
    // A name in use with a different address gets a number after it. The long name loses its last
    // letter: twenty characters of two bytes each make 40 bytes, and the x would be the 41st.
    EXPECT_EQ((QStringList{QStringLiteral("中国之声 (2)"), QString(20, QChar(0x4E2D)), QStringLiteral("Guide")}),
              result.added);
    EXPECT_EQ((QStringList{QStringLiteral("Other"), QStringLiteral("Twice")}), result.present);
    EXPECT_EQ(QStringList{QStringLiteral("Far")}, result.refused);
    EXPECT_EQ(1, result.shortened);
    EXPECT_EQ(1, result.guidesLeftOut);
    // The new group 目录中的电台 stands at the end of the root and holds the three stations in the order
    // given; the groups there before are unchanged.
    EXPECT_EQ(QStringLiteral("全球电台[新闻[中国之声] 音乐 目录中的电台[中国之声 (2) 中中中中中中中中中中中中中中中中中中中中 Guide]]"),
              treeShape(catalogue));
    // The two similar names must lead to different addresses, and the station that was there first
    // keeps its own.
    EXPECT_EQ("http://elsewhere/", mainWindow->nowPlaying().lookupStation(Gb18030Codec::fromUnicode(QStringLiteral("中国之声 (2)"))));
    EXPECT_EQ("http://cnr/zgzs", mainWindow->nowPlaying().lookupStation(Gb18030Codec::fromUnicode(QStringLiteral("中国之声"))));
}

TEST_F(DirectoryWindowTest, StationsWhoseTreeCannotBeSavedAreNotAddedAndTheirRecordsNotWritten)
{
    // No group "目录中的电台" yet: the one made for the stations goes too.
    start();
    // The tree and the bytes of the record file are noted while all is well, to be compared after
    // the failure.
    StationCatalogue& catalogue = mainWindow->catalogue();
    const QString before = treeShape(catalogue);
    const std::string records = readBytes(appPath("dtlb.dat"));
    // A folder takes the place of the tree file, so writing the file must fail. This is done after
    // the start, as the player reads the tree then.
    std::filesystem::remove(appPath("dttree.dat"));
    std::filesystem::create_directory(appPath("dttree.dat"));
    EXPECT_THROW(addDirectoryStations(catalogue, nullptr, {station(QStringLiteral("New"), QStringLiteral("http://new/"))}),
                 SpecialFileError);
    // The failure must leave no trace in memory either: the station is taken out of the tree again
    // along with its new group.
    EXPECT_EQ(treeShape(catalogue), before);
    // Unchanged records mean that no station is left on record without a node in the tree.
    EXPECT_EQ(readBytes(appPath("dtlb.dat")), records);
}

} // namespace
