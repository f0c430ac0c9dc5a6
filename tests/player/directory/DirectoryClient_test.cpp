// The directory client against a loopback stand-in of the directory: the
// documented requests, a server that cannot be reached or answers wrongly in
// every way, the next server asked when one fails, and the way its proxy
// choice answers.

#include "player/directory/DirectoryClient.h"
#include "player/directory/DirectoryServers.h"
#include "tests/player/directory/DirectoryMock.h"
#include "tests/player/directory/EndlessBodyServer.h"
#include "tests/player/playback/support/LoopbackHttpProxy.h"
#include "tests/support/WaitFor.h"

#include <QSignalSpy>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Waits for the search's answer: the stations, or the problem.
struct SearchOutcome {
    bool answered = false;
    DirectoryJson::StationList list;
    QString problem;
};

// Runs one search to its end: both outcomes are connected, the search starts, and the wait ends at
// the first signal or once its limit of 20000 has passed. On a timeout `answered` stays false and
// both the list and the problem are empty, so a test that expects an empty list should look at
// `answered` or the problem too.
SearchOutcome searchFor(DirectoryClient& client, const DirectoryQuery& query)
{
    SearchOutcome outcome;
    // The connections end with this object when the function returns. The lambdas write into the
    // local `outcome`, so a later answer of the same client must no longer reach them.
    QObject context;
    QObject::connect(&client, &DirectoryClient::stationsFound, &context,
                     [&outcome](const DirectoryQuery&, const DirectoryJson::StationList& list) {
                         outcome.answered = true;
                         outcome.list = list;
                     });
    QObject::connect(&client, &DirectoryClient::searchFailed, &context, [&outcome](const QString& problem) {
        outcome.answered = true;
        outcome.problem = problem;
    });
    // Started after both connects, so that a failure signalled from within the call itself is
    // caught as well.
    client.search(query);
    waitFor([&outcome] { return outcome.answered; }, 20000);
    return outcome;
}

// A loopback port with nothing listening on it.
QString closedPortUrl()
{
    // Listening without a port number lets the system pick a free port. The probe closes in its
    // destructor when the function returns, and from then on a connection to that port is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    // The port is read while the probe still listens; a server that has stopped listening reports
    // port 0.
    return QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
}

TEST(DirectoryClient, SearchesWithTheDocumentedParametersAndNamesTheProgram)
{
    DirectoryMock mock(3);
    DirectoryClient client;
    DirectoryQuery query;
    // A space, an ampersand and a plus: unescaped, the ampersand would end the parameter and the
    // plus could be read as a space. The request must carry jazz%20%26%20blues%2B.
    query.name = QStringLiteral("jazz & blues+");
    query.countryCode = QStringLiteral("AT");
    query.tag = QStringLiteral("smooth jazz");
    query.order = DirectoryQuery::Order::ClickCount;
    query.limit = 50;
    query.offset = 100;
    const SearchOutcome outcome = searchFor(client, query);
    // The assertions on the problem and the size come before the first station is read, since
    // indexing an empty list would end the whole run instead of failing one test.
    ASSERT_TRUE(outcome.problem.isEmpty()) << outcome.problem.toStdString();
    ASSERT_EQ(3, outcome.list.stations.size());
    EXPECT_EQ(QStringLiteral("Jazz 1"), outcome.list.stations[0].name);
    ASSERT_EQ(1, mock.server().requests().size());
    const HttpRequestSeen& seen = mock.server().requests().constFirst();
    // Compared as a whole line, so the order of the parameters counts too, and so do reverse=true
    // and hidebroken=true, which the query above does not set. A limit of 50 with an offset of 100
    // asks for the third page of 50.
    EXPECT_EQ(QByteArray("GET /json/stations/search?name=jazz%20%26%20blues%2B&countrycode=AT&tag=smooth%20jazz"
                         "&order=clickcount&reverse=true&hidebroken=true&limit=50&offset=100 HTTP/1.1"),
              seen.requestLine);
    EXPECT_EQ(DirectoryClient::userAgent(), seen.header("User-Agent"));
    EXPECT_TRUE(DirectoryClient::userAgent().startsWith("Ondalo/"));
}

TEST(DirectoryClient, FetchesListsAndCountsClicks)
{
    DirectoryMock mock(3);
    DirectoryClient client;
    // Spying starts before the first request, so that no answer can slip by.
    QSignalSpy lists(&client, &DirectoryClient::listFound);
    client.fetchList(DirectoryList::Countries);
    client.fetchList(DirectoryList::Tags);
    client.countClick(QStringLiteral("uuid-2"));
    ASSERT_TRUE(waitFor([&] { return lists.size() == 2 && mock.server().requests().size() == 3; }));
    // The two lists are fetched at the same time and may come in either order, so each is
    // recognised by the signal's first argument and not by its position.
    for (const QList<QVariant>& found : lists) {
        const auto which = found.at(0).value<DirectoryList>();
        const auto entries = found.at(1).value<DirectoryCategories>();
        if (which == DirectoryList::Countries) {
            ASSERT_EQ(3, entries.size());
            EXPECT_EQ(QStringLiteral("CN"), entries[1].code);
            EXPECT_EQ(720, entries[1].stationCount);
        } else {
            EXPECT_EQ(DirectoryList::Tags, which);
            EXPECT_EQ(2, entries.size());
        }
    }
    EXPECT_TRUE(mock.requestedPaths().contains("/json/url/uuid-2"));
}

// One bad reply to a search and the message it has to lead to. Only the start of the message is
// compared, so a case can leave open what follows: "cut off" asks for no more than the words
// several of the messages share.
struct HostileCase {
    const char* what;
    HttpReply reply;
    QString problem; // the start of the message
};

TEST(DirectoryClient, BadAnswersEndInAClearMessage)
{
    HttpReply cutOff = HttpReply::ok(DirectoryMock::stationsJson(200));
    cutOff.how = HttpReply::Delivery::Truncated;
    // 50 x 1024 x 1024 opening brackets, well over the 32 MB the message names. Neither this body
    // nor the one of spaces below is a station list, so a client that parsed them would give the
    // other message; the expected one shows that the size was what ended them.
    HttpReply huge = HttpReply::ok(QByteArray(50 * 1024 * 1024, '['));
    // Just 4096 bytes over the cap. With no length announced, the excess shows only by counting
    // the bytes as they arrive.
    HttpReply hugeUnannounced = HttpReply::ok(QByteArray(DirectoryClient::MaxAnswerBytes + 4096, ' '));
    hugeUnannounced.how = HttpReply::Delivery::Unannounced;
    HttpReply stalled = HttpReply::ok(DirectoryMock::stationsJson(200));
    stalled.how = HttpReply::Delivery::Stalled;
    HttpReply silent = HttpReply::ok("[]");
    silent.how = HttpReply::Delivery::Silent;
    // Small pieces at short intervals keep the answer moving, so a limit on silence alone would
    // not end it; the overall deadline has to. 200 stations come to more than 60000 bytes, which
    // is over 3700 pieces of 16.
    HttpReply trickle = HttpReply::ok(DirectoryMock::stationsJson(200));
    trickle.how = HttpReply::Delivery::Slow;
    trickle.slowPiece = 16;
    trickle.slowInterval = 50;
    const HostileCase cases[] = {
        {"an HTML page", HttpReply::ok("<html><body>Service unavailable</body></html>"),
         QStringLiteral("电台目录服务器的回答不是电台列表。")},
        {"an object", HttpReply::ok(R"J({"error":"slow down"})J"), QStringLiteral("电台目录服务器的回答不是电台列表。")},
        {"cut off", cutOff, QStringLiteral("电台目录服务器的回答")},
        {"50 MB announced", huge, QStringLiteral("电台目录服务器的回答超过 32 MB")},
        {"too large, unannounced", hugeUnannounced, QStringLiteral("电台目录服务器的回答超过 32 MB")},
        {"status 500", HttpReply::withStatus(500, "Internal Server Error", "oops"),
         QStringLiteral("电台目录服务器回答错误（HTTP 500）。")},
        {"a redirect", HttpReply::status302("https://elsewhere.example/json/stations/search"),
         QStringLiteral("电台目录服务器要求转到别的地址（HTTP 302）")},
        {"stalled half way", stalled, QStringLiteral("电台目录服务器没有及时回答。")},
        {"never answers", silent, QStringLiteral("电台目录服务器没有及时回答。")},
        {"trickles past the deadline", trickle, QStringLiteral("电台目录服务器没有及时回答。")},
    };
    for (const HostileCase& c : cases) {
        DirectoryMock mock(0);
        mock.answerSearches(c.reply);
        DirectoryClient client;
        // Shorter than the defaults, the same behaviour; the deadline leaves
        // room for 32 MB over loopback on a busy machine.
        client.setTimeouts(300ms, 3000ms);
        const SearchOutcome outcome = searchFor(client, DirectoryQuery{});
        EXPECT_TRUE(outcome.answered) << c.what;
        // The list is filled only by stationsFound, so this also fails if a bad answer is handed
        // on as stations alongside its problem.
        EXPECT_TRUE(outcome.list.stations.isEmpty()) << c.what;
        EXPECT_TRUE(outcome.problem.startsWith(c.problem)) << c.what << ": " << outcome.problem.toStdString();
    }
}

// An answer without end costs no more than the cap, even while the window
// is too busy to take it: Qt reads no further ahead than the client takes.
TEST(DirectoryClient, AnAnswerWithoutEndIsNotReadAheadOfTheClient)
{
    EndlessBodyServer server;
    DirectoryClient client;
    client.useServers({QUrl(server.url(QString()))});
    bool answered = false;
    QString problem;
    // Connected by hand rather than through searchFor, because the test has to look at the server
    // between the start of the search and its failure.
    QObject::connect(&client, &DirectoryClient::searchFailed, &client, [&](const QString& why) {
        answered = true;
        problem = why;
    });
    client.search(DirectoryQuery{});
    // The body must have begun to flow; measured earlier, a small count would only mean that the
    // connection was not up yet.
    ASSERT_TRUE(waitFor([&] { return server.bytesSent() > 0; }));
    // Three times the cap is the point at which the server stops waiting for a stall, so a client
    // that reads on without end makes the check below fail instead of hanging the test.
    const qint64 sent = server.waitUntilStalledOrPast(3 * DirectoryClient::MaxAnswerBytes);
    // What was sent includes the bytes resting in the sockets' buffers, so the bound is half the
    // cap and not zero.
    EXPECT_LT(sent, DirectoryClient::MaxAnswerBytes / 2) << "read on without taking";
    // Now the client gets to take what has come. It reads up to the cap, gives up there and names
    // the size as the reason.
    ASSERT_TRUE(waitFor([&] { return answered; }, 20000));
    EXPECT_TRUE(problem.startsWith(QStringLiteral("电台目录服务器的回答超过 32 MB"))) << problem.toStdString();
}

TEST(DirectoryClient, NoServerSaysSoInTheWordsTheWindowShows)
{
    // Set before the client is made and taken back only after the search has ended, so the address
    // holds for the whole search.
    qputenv("ONDALO_DIRECTORY_URL", closedPortUrl().toUtf8());
    DirectoryClient client;
    const SearchOutcome outcome = searchFor(client, DirectoryQuery{});
    // The environment belongs to the whole process: left set, the dead address would be asked by
    // later tests too.
    qunsetenv("ONDALO_DIRECTORY_URL");
    // Compared in full, unlike the messages for bad answers, as the window shows this text as it
    // is.
    EXPECT_EQ(QStringLiteral("无法连接到电台目录服务器。"), outcome.problem);
}

TEST(DirectoryClient, AsksTheNextServerWhenOneFails)
{
    DirectoryMock failing(0);
    failing.answerSearches(HttpReply::withStatus(500, "Internal Server Error"));
    DirectoryMock working(2);
    DirectoryClient client;
    // The three are asked in this order: the first refuses the connection, the second answers with
    // status 500, the third has stations. Both kinds of failure must lead on to the next server.
    client.useServers({QUrl(closedPortUrl()), QUrl(failing.baseUrl()), QUrl(working.baseUrl())});
    const SearchOutcome outcome = searchFor(client, DirectoryQuery{});
    ASSERT_TRUE(outcome.problem.isEmpty()) << outcome.problem.toStdString();
    EXPECT_EQ(2, outcome.list.stations.size());
    // One request each: a server that failed is not asked again, and the search ends with the
    // first usable answer without reporting the earlier failures.
    EXPECT_EQ(1, failing.server().requests().size());
    EXPECT_EQ(1, working.server().requests().size());
}

TEST(DirectoryClient, ANewSearchReplacesTheOneInProgress)
{
    DirectoryMock mock(0);
    HttpReply slow = HttpReply::ok(DirectoryMock::stationsJson(5));
    // An answer that stalls keeps the first search in progress while the second one starts.
    slow.how = HttpReply::Delivery::Stalled;
    mock.answerSearches(slow);
    DirectoryClient client;
    QSignalSpy found(&client, &DirectoryClient::stationsFound);
    QSignalSpy failed(&client, &DirectoryClient::searchFailed);
    DirectoryQuery first;
    first.name = QStringLiteral("first");
    client.search(first);
    ASSERT_TRUE(waitFor([&] { return mock.server().requests().size() == 1; }));
    mock.answerSearches(HttpReply::ok(DirectoryMock::stationsJson(2)));
    DirectoryQuery second;
    second.name = QStringLiteral("second");
    client.search(second);
    ASSERT_TRUE(waitFor([&] { return found.size() == 1; }));
    // The signal carries the query it answers, which tells the second search's stations from a
    // late answer to the first.
    EXPECT_EQ(QStringLiteral("second"), found.at(0).at(0).value<DirectoryQuery>().name);
    // Being replaced is not a failure: the search given up ends without a message.
    EXPECT_EQ(0, failed.size());
}

// One value of the environment variable and whether it may name the server.
struct OverrideCase {
    const char* value;
    bool usable;
};

TEST(DirectoryServers, TheEnvironmentNamesAnHttpsServerOrALoopbackOne)
{
    // With https the host is free, while plain http is taken only for this machine itself: an
    // address of a private network is refused like any public one. A port and a bare trailing
    // slash are fine; a path with a query, a user name, a missing host, a missing scheme or a
    // scheme other than these two makes the value unusable.
    const OverrideCase cases[] = {
        {"https://mirror.example", true},
        {"https://mirror.example:8443/", true},
        {"http://127.0.0.1:8080", true},
        {"http://[::1]:8080", true},
        {"http://localhost:8080", true},
        {"http://mirror.example", false},
        {"http://10.0.0.1", false},
        {"ftp://mirror.example", false},
        {"https://", false},
        {"https://mirror.example/json?x=1", false},
        {"https://user:pw@mirror.example", false},
        {"mirror.example", false},
    };
    for (const OverrideCase& c : cases) {
        const DirectoryServers::Override chosen = DirectoryServers::readOverride(QString::fromLatin1(c.value));
        // The two parts of the result must agree: a usable value gives a valid server and no
        // problem, an unusable one gives a problem and no valid server.
        EXPECT_EQ(c.usable, chosen.server.isValid()) << c.value;
        EXPECT_EQ(c.usable, chosen.problem.isEmpty()) << c.value;
    }
}

TEST(DirectoryClient, AnUnusableOverrideIsReportedAndNothingIsAsked)
{
    // Plain http to an address that is not loopback, so the value is refused before any connection
    // is tried.
    qputenv("ONDALO_DIRECTORY_URL", "http://192.0.2.1/");
    DirectoryClient client;
    const SearchOutcome outcome = searchFor(client, DirectoryQuery{});
    qunsetenv("ONDALO_DIRECTORY_URL");
    // The message has to name the variable, so that the user knows which setting to correct. It
    // comes the same way as any failed search.
    EXPECT_TRUE(outcome.problem.contains(QStringLiteral("ONDALO_DIRECTORY_URL"))) << outcome.problem.toStdString();
}

// Requests go the way the proxy lookup answers for the choice, as the
// streams' do. A lookup with no answer (the media engines missing) leaves
// the choice to Qt: direct, the given proxy, the desktop's; only an answer
// Qt cannot use fails the search rather than going direct.
TEST(DirectoryClient, GoesTheWayTheProxyLookupAnswers)
{
    LoopbackHttpProxy proxy;
    ASSERT_TRUE(proxy.isListening());
    const MediaProxy given = MediaProxy::given(QStringLiteral("127.0.0.1"), proxy.port());
    // `answer` is what the lookup returns for the choice, and an empty list means it has none.
    // `throughProxy` is the number of requests the proxy must see: 1 when the search goes through
    // it, 0 when it goes direct or fails.
    const struct Case {
        const char* name;
        MediaProxy choice;
        QStringList answer;
        bool found;
        int throughProxy;
    } cases[] = {
        {"the proxy", given, {proxy.url()}, true, 1},
        {"no answer, a given proxy", given, {}, true, 1},
        {"no answer, direct", MediaProxy::direct(), {}, true, 0},
        {"an unknown kind", given, {QStringLiteral("ftp://127.0.0.1:21")}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirectoryMock mock(3);
        DirectoryClient client;
        MediaProxy asked;
        // Stands in for the media engines' lookup. It records the choice it was asked about, so
        // the test can check that the client hands it on unchanged.
        client.setProxy(c.choice, [&](const MediaProxy& askedChoice, const QUrl&) {
            asked = askedChoice;
            return c.answer;
        });
        // One proxy serves all the cases and its count runs on, so each case measures only the
        // difference.
        const int before = proxy.totalRequests();
        const SearchOutcome outcome = searchFor(client, DirectoryQuery{});
        EXPECT_EQ(c.found, outcome.problem.isEmpty()) << outcome.problem.toStdString();
        EXPECT_EQ(c.choice, asked);
        EXPECT_EQ(c.throughProxy, proxy.totalRequests() - before);
        EXPECT_EQ(c.found, !mock.server().requests().isEmpty()) << "nothing may go direct";
    }
}

// Without a lookup's answer the desktop's proxy is the environment's, as a
// stream's would be: a server only the proxy can reach is reached.
TEST(DirectoryClient, WithoutALookupTheSystemChoiceFollowsTheEnvironment)
{
    LoopbackHttpProxy proxy;
    ASSERT_TRUE(proxy.isListening());
    DirectoryMock mock(2);
    proxy.mapHost(QStringLiteral("directory.example"), mock.server().port());
    // Set before the client is made, as the system choice is read from the environment.
    qputenv("http_proxy", proxy.url().toUtf8());
    DirectoryClient client;
    client.setProxy(MediaProxy::system(), [](const MediaProxy&, const QUrl&) { return QStringList(); });
    client.useServers({QUrl(QStringLiteral("http://directory.example:%1").arg(mock.server().port()))});
    const SearchOutcome outcome = searchFor(client, DirectoryQuery{});
    qunsetenv("http_proxy");
    EXPECT_TRUE(outcome.problem.isEmpty()) << outcome.problem.toStdString();
    EXPECT_EQ(2, outcome.list.stations.size());
    // The stations could have come only this way, and the single request shows that the search was
    // not repeated.
    EXPECT_EQ(1, proxy.totalRequests());
}

// An invalid given proxy lets nothing out, and the window is told why
// rather than that no server could be reached.
TEST(DirectoryClient, AnInvalidGivenProxyIsTheReasonGiven)
{
    DirectoryMock mock(3);
    // Two ways for a given proxy to be unusable: no host, and port 0.
    for (const MediaProxy& choice : {MediaProxy::given(QString(), 8080), MediaProxy::given(QStringLiteral("127.0.0.1"), 0)}) {
        DirectoryClient client;
        client.setProxy(choice, [](const MediaProxy&, const QUrl&) { return QStringList(); });
        QSignalSpy lists(&client, &DirectoryClient::listFailed);
        // The lists are fetched by a request of their own, so this checks that they are held back
        // for the same reason as the searches. The spy is in place before the fetch, as its
        // failure may come at once.
        client.fetchList(DirectoryList::Tags);
        const SearchOutcome outcome = searchFor(client, DirectoryQuery{});
        EXPECT_EQ(choice.problem(), outcome.problem);
        ASSERT_TRUE(waitFor([&] { return lists.size() == 1; }));
        // The signal's second argument is the message; the first says which list it was.
        EXPECT_EQ(choice.problem(), lists.at(0).at(1).toString());
    }
    // Checked after both rounds: neither choice may have let a search or a list request through.
    EXPECT_TRUE(mock.server().requests().isEmpty());
}

} // namespace
