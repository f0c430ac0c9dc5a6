/*
 * Runs the banner list's download and reading against a loopback HTTP server and a temporary
 * application folder. A download is expected to leave the list in temp/gg.inf below that folder, a
 * fetch to answer with the parsed entries and leave no file. Both answer through a callback, so
 * two helpers run the event loop until the answer is in and let the tests read straight down.
 * Throughout, an answer without a value means failure, while an empty list means that something
 * was read but held no pages.
 */
#include "player/services/banner/BannerListSource.h"
#include "platform/http/HttpGetOnce.h"
#include "tests/platform/http/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QByteArray ListPath = "/Ondalo/gg.inf";

// The time-out stays at the source's default except where a case is meant to run into it.
BannerListSource sourceFor(const LoopbackHttpServer& server, const TempDir& app,
                           std::chrono::milliseconds timeout = BannerListSource::DefaultTimeout)
{
    return BannerListSource(QUrl(server.url(QString::fromLatin1(ListPath))), app.path(), &getOnce, timeout);
}

// The download's and the fetch's answers, waited for.
bool downloaded(const BannerListSource& source)
{
    // Stays empty until the callback runs, which tells "no answer yet" from the answer false.
    std::optional<bool> saved;
    source.download([&saved](bool ok) { saved = ok; });
    // qWaitFor() processes events while it waits; a plain sleep would keep the network reply from
    // being handled.
    EXPECT_TRUE(QTest::qWaitFor([&saved] { return saved.has_value(); }, 20000)) << "no answer";
    return saved.value_or(false);
}

BannerListSource::Entries fetched(const BannerListSource& source)
{
    // A separate flag is needed because an answer without entries is a valid one and looks just
    // like the initial value.
    bool answered = false;
    BannerListSource::Entries entries;
    source.fetch([&](BannerListSource::Entries got) {
        entries = std::move(got);
        answered = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&answered] { return answered; }, 20000)) << "no answer";
    return entries;
}

} // namespace

TEST(BannerListSource, SavesTheListWithCrLfIntoATempFolderItCreates)
{
    LoopbackHttpServer server;
    // Mixes LF, CR and CRLF and leaves the last line open; the saved file must have CRLF after
    // each line, the last included.
    server.route(ListPath, HttpReply::ok("[http://h/P1]\na=10\rb=20\r\n[http://h/P2]\nc=30"));
    TempDir app;
    const BannerListSource source = sourceFor(server, app);
    ASSERT_FALSE(std::filesystem::exists(app / "temp"));

    ASSERT_TRUE(downloaded(source));
    EXPECT_EQ(app.path() / "temp" / "gg.inf", source.listFile());
    EXPECT_EQ("[http://h/P1]\r\na=10\r\nb=20\r\n[http://h/P2]\r\nc=30\r\n", readBytes(source.listFile()));
    ASSERT_EQ(1, server.requests().size());
    EXPECT_EQ("GET /Ondalo/gg.inf HTTP/1.1", server.requests()[0].requestLine.toStdString());
}

TEST(BannerListSource, TheListFileIsGoneOnceRead)
{
    LoopbackHttpServer server;
    server.route(ListPath, HttpReply::ok("[http://h/P1]\r\na=10\r\n"));
    TempDir app;
    // The folder exists beforehand here, unlike in the test above, and that must not count as an
    // error.
    std::filesystem::create_directory(app / "temp");
    const BannerListSource source = sourceFor(server, app);

    const auto entries = fetched(source);
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(std::vector<std::string>{"10,http://h/P1a"}, *entries);
    EXPECT_FALSE(std::filesystem::exists(source.listFile()));
    EXPECT_FALSE(source.load().has_value()) << "no file: the entries held stay";
}

TEST(BannerListSource, AnyFailedDownloadGivesNothing)
{
    HttpReply dropped = HttpReply::ok("[http://h/]\r\na=1\r\n");
    dropped.how = HttpReply::Delivery::Dropped;
    HttpReply stalled = HttpReply::ok("[http://h/]\r\na=1\r\n");
    stalled.how = HttpReply::Delivery::Stalled;
    HttpReply silent;
    silent.how = HttpReply::Delivery::Silent;
    // Sent byte by byte, 4000 bytes take far longer than the 300 ms limit, so the limit has to
    // cover the whole download and not just the gaps.
    HttpReply trickle = HttpReply::ok(QByteArray(4000, 'k'));
    trickle.how = HttpReply::Delivery::Slow; // never silent long enough for the client's own time-out
    trickle.slowPiece = 1;
    trickle.slowInterval = 20;
    // One byte over the limit, the smallest size that must be refused.
    HttpReply enormous = HttpReply::ok(QByteArray(BannerListSource::MaxListBytes + 1, 'x'));
    HttpReply unannounced = HttpReply::ok(QByteArray(BannerListSource::MaxListBytes + 4096, 'x'));
    unannounced.how = HttpReply::Delivery::Slow;
    unannounced.slowPiece = 256 * 1024;
    unannounced.slowInterval = 1;

    // The 404 carries a well-formed list, so the status has to decide and not the body.
    const std::pair<const char*, HttpReply> cases[] = {
        {"not found", HttpReply::withStatus(404, "Not Found", "[http://h/]\r\na=1\r\n")},
        {"server error", HttpReply::withStatus(500, "Internal Server Error")},
        {"redirect", HttpReply::status302("http://127.0.0.1:1/Ondalo/gg.inf")},
        {"drops half way", dropped},
        {"stalls half way", stalled},
        {"never answers", silent},
        {"trickles", trickle},
        {"too large", enormous},
        {"too large, sent in pieces", unannounced},
    };
    for (const auto& [what, reply] : cases) {
        // A new server and folder for each case, so that no file of an earlier case can influence
        // the next.
        LoopbackHttpServer server;
        server.route(ListPath, reply);
        TempDir app;
        const BannerListSource source = sourceFor(server, app, 300ms);
        EXPECT_FALSE(fetched(source).has_value()) << what;
        // A partial file left behind could later be loaded as if it were the list.
        EXPECT_FALSE(std::filesystem::exists(source.listFile())) << what;
    }
}

TEST(BannerListSource, NoServerOrNoFolderGivesNothing)
{
    // Borrows a port from a server that is then destroyed, so that nothing listens there when the
    // source connects.
    quint16 closedPort = 0;
    {
        LoopbackHttpServer gone;
        closedPort = gone.port();
    }
    TempDir app;
    const BannerListSource noServer(QUrl(QStringLiteral("http://127.0.0.1:%1/Ondalo/gg.inf").arg(closedPort)), app.path(), &getOnce);
    EXPECT_FALSE(downloaded(noServer));

    LoopbackHttpServer server;
    server.route(ListPath, HttpReply::ok("[http://h/]\r\na=1\r\n"));
    // A plain file of that name keeps the folder from being created; the server answers properly,
    // so the failure can come from saving alone.
    writeBytes(app / "temp", "a file where the folder belongs");
    EXPECT_FALSE(downloaded(sourceFor(server, app)));
}

TEST(BannerListSource, AListThatIsNoProfileReadsAsNoPages)
{
    LoopbackHttpServer server;
    // The length 9 is given because the text contains a NUL, at which the constructor would
    // otherwise stop.
    server.route(ListPath, HttpReply::ok(QByteArray("<html>\0\xff\xfe", 9) + QByteArray(70000, '\0')));
    TempDir app;
    const auto entries = fetched(sourceFor(server, app));
    ASSERT_TRUE(entries.has_value());
    EXPECT_TRUE(entries->empty());
}
