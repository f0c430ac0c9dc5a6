/*
 * Drives HttpClient against a LoopbackHttpServer and checks which replies give a body, which throw
 * HttpError, and what limits, timeouts and progress signals do meanwhile. A test builds HttpReply
 * values, routes them to paths and fetches through getAndWait, which runs an event loop; client
 * and server share the thread, so both advance in that loop. Table tests with differing replies
 * give each row a new server and client. Several fetch /small afterwards with the same client, to
 * show that a failed transfer leaves it usable. The certificate tests alter process-wide settings
 * and put them back or clear them at the end.
 */
#include "platform/http/HttpClient.h"
#include "platform/http/HttpError.h"
#include "tests/platform/http/HttpWaiting.h"
#include "tests/platform/http/LoopbackHttpServer.h"
#include "tests/platform/http/TestCertificate.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Fetches with the default HttpTransferLimits; a failed transfer comes out as a thrown HttpError,
// which is what EXPECT_THROW and the catch blocks rely on.
QByteArray get(HttpClient& http, const QString& url)
{
    return getAndWait(http, QUrl(url));
}

// An ok reply in which only the delivery varies. Of the default 30000 bytes the cut deliveries
// send 15000; an empty body is passed explicitly where that is the case under test.
HttpReply deliveredAs(HttpReply::Delivery how, QByteArray body = QByteArray(30000, 'b'))
{
    HttpReply reply = HttpReply::ok(std::move(body));
    reply.how = how;
    return reply;
}

// A row for three of the tables below: succeeds means the fetched bytes equal reply.body,
// otherwise HttpError must be thrown.
struct StatusCase {
    const char* name;
    HttpReply reply;
    bool succeeds;
};

} // namespace

TEST(HttpClient, OnlyA2xxReplySucceedsAndRedirectsAreNotFollowed)
{
    const StatusCase cases[] = {
        {"200", HttpReply::ok("station data"), true},
        {"204", HttpReply::withStatus(204, "No Content"), true},
        {"404", HttpReply::withStatus(404, "Not Found", "<html>gone</html>"), false},
        {"302", HttpReply::status302("/target"), false},
        {"301", [] { HttpReply r = HttpReply::status302("/target"); r.status = 301; return r; }(), false},
        {"500", HttpReply::withStatus(500, "Internal Server Error", "oops"), false},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each row, so the list of requested paths checked at the end holds this
        // row's request alone.
        LoopbackHttpServer server;
        server.route("/file", c.reply);
        server.route("/target", HttpReply::ok("redirected"));
        HttpClient http;
        if (c.succeeds) {
            // The 204 row has an empty body, so its success is an empty array returned without a
            // throw.
            EXPECT_EQ(c.reply.body, get(http, server.url(QStringLiteral("/file"))));
        } else {
            EXPECT_THROW(get(http, server.url(QStringLiteral("/file"))), HttpError);
        }
        // One request and no more: had the client followed the 301 or 302, /target would be listed
        // as well.
        EXPECT_EQ(QList<QByteArray>{"/file"}, server.requestedPaths());
    }
}

TEST(HttpClient, SendsAPlainHttp11GetWithTheGivenHeaders)
{
    LoopbackHttpServer server;
    server.route("/update/update.inf", HttpReply::ok("x"));
    HttpClient http;
    get(http, server.url(QStringLiteral("/update/update.inf")));
    // Asserted before front(), which has no element to give when no request was seen.
    ASSERT_EQ(1, server.requests().size());
    const HttpRequestSeen& seen = server.requests().front();
    EXPECT_EQ("GET /update/update.inf HTTP/1.1", seen.requestLine);
    EXPECT_EQ("text/html, */*", seen.header("Accept"));
    EXPECT_EQ("Mozilla/3.0 (compatible; Indy Library)", seen.header("User-Agent"));
}

TEST(HttpClient, ReturnsTheBodyBytesUnchanged)
{
    // GB18030 text ("全球电台") and a NUL, served as if it were UTF-8.
    const QByteArray body("\xc8\xab\xc7\xf2\xb5\xe7\xcc\xa8\r\n\0end", 14);
    HttpReply reply = HttpReply::ok(body);
    // The stated charset is at odds with the bytes, so a client that decoded by it would change
    // them. The length 14 given above counts 8 text bytes, CR, LF, NUL and the three letters after
    // it; without it the array would stop at the NUL.
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/plain; charset=utf-8")));
    LoopbackHttpServer server;
    server.route("/1.txt", reply);
    HttpClient http;
    EXPECT_EQ(body, get(http, server.url(QStringLiteral("/1.txt"))));
}

TEST(HttpClient, FailsWithoutAUsableReply)
{
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        // Given no port, listen picks a free one; leaving the block closes the probe, so the
        // number then belongs to a port without a listener and the connection is refused.
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    // Both replies announce 8000 bytes and send 4000; the dropped one then aborts the connection,
    // the truncated one closes it in order.
    HttpReply dropped = HttpReply::ok(QByteArray(8000, 'd'));
    dropped.how = HttpReply::Delivery::Dropped;
    HttpReply truncated = dropped;
    truncated.how = HttpReply::Delivery::Truncated;
    LoopbackHttpServer server;
    server.route("/dropped", dropped);
    server.route("/truncated", truncated);

    const QString urls[] = {
        QStringLiteral("http://127.0.0.1:%1/refused").arg(closedPort),
        server.url(QStringLiteral("/dropped")),
        server.url(QStringLiteral("/truncated")),
        QString(),
        QStringLiteral("http://"),
        QStringLiteral("file:///etc/hostname"),
        QStringLiteral("ftp://127.0.0.1/file"),
        QStringLiteral("not an address at all"),
    };
    // One client takes all the addresses in turn, so a failure that left it stuck would show in
    // the next row.
    HttpClient http;
    for (const QString& url : urls) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_THROW(get(http, url), HttpError);
    }
}

TEST(HttpClient, WhenALengthIsRequiredOnlyABodyOfTheAnnouncedLengthCounts)
{
    const StatusCase cases[] = {
        {"announced length met", deliveredAs(HttpReply::Delivery::Whole), true},
        {"no content", HttpReply::withStatus(204, "No Content"), true},
        {"shorter than announced", deliveredAs(HttpReply::Delivery::Truncated), false},
        // The server may have meant more: nothing tells a whole body from a cut one.
        {"no length, ended by closing", deliveredAs(HttpReply::Delivery::Unannounced), false},
        {"empty, no length, ended by closing", deliveredAs(HttpReply::Delivery::Unannounced, {}), false},
        {"chunked, closed before the last chunk", deliveredAs(HttpReply::Delivery::ChunkedCut), false},
        // Qt reads a close before the last chunk as the end: it cannot be told apart.
        {"chunked, ended by the last chunk", deliveredAs(HttpReply::Delivery::Chunked), false},
    };
    HttpTransferLimits limits;
    // Success now needs a Content-Length that the body meets, or a status such as 204 that has no
    // content. Two of the rows deliver all their 30000 bytes, Unannounced and Chunked, and still
    // fail; the next test fetches the same two without this flag and gets the body.
    limits.announcedLengthOnly = true;
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server;
        server.route("/Ondalo", c.reply);
        HttpClient http;
        const QUrl url(server.url(QStringLiteral("/Ondalo")));
        if (c.succeeds) {
            EXPECT_EQ(c.reply.body, getAndWait(http, url, limits));
        } else {
            EXPECT_THROW(getAndWait(http, url, limits), HttpError);
        }
    }
}

TEST(HttpClient, ABodyOfUnannouncedLengthCountsUnlessALengthIsRequired)
{
    for (const HttpReply::Delivery how : {HttpReply::Delivery::Unannounced, HttpReply::Delivery::Chunked}) {
        LoopbackHttpServer server;
        server.route("/list", deliveredAs(how));
        HttpClient http;
        EXPECT_EQ(QByteArray(30000, 'b'), get(http, server.url(QStringLiteral("/list"))));
    }
}

TEST(HttpClient, AReplyLargerThanTheLimitFailsWithoutBeingHeld)
{
    // 262144 bytes, the figure the error text below spells out. Bodies of limit + 1 fail and one
    // of exactly limit passes, so the limit itself is still allowed.
    constexpr qint64 limit = 256 * 1024;
    HttpReply flood = HttpReply::ok("update.inf=1.0\r\n");
    flood.how = HttpReply::Delivery::Endless;
    // Pieces of 16 KiB on a timer of interval zero follow each other as fast as the event loop
    // turns and the client reads, so it is up to the client to end this transfer.
    flood.slowPiece = 16 * 1024;
    flood.slowInterval = 0;
    HttpReply chunked = HttpReply::ok(QByteArray(limit + 1, 'c'));
    chunked.how = HttpReply::Delivery::Chunked;
    const StatusCase cases[] = {
        {"announced longer than the limit", HttpReply::ok(QByteArray(limit + 1, 'a')), false},
        {"chunked, longer than the limit", chunked, false},
        {"without end", flood, false},
        {"exactly the limit", HttpReply::ok(QByteArray(limit, 'e')), true},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server;
        server.route("/update.inf", c.reply);
        server.route("/small", HttpReply::ok("small"));
        HttpClient http;
        qint64 largest = 0;
        // The largest count that work reports shows how much was let in before the limit stopped
        // the transfer; the bound checked below is 2 * 262144 = 524288 bytes.
        QObject::connect(&http, &HttpClient::work, [&](qint64 count) { largest = std::max(largest, count); });
        HttpTransferLimits limits;
        limits.maxBytes = limit;
        if (c.succeeds) {
            EXPECT_EQ(c.reply.body, getAndWait(http, QUrl(server.url(QStringLiteral("/update.inf"))), limits));
        } else {
            try {
                getAndWait(http, QUrl(server.url(QStringLiteral("/update.inf"))), limits);
                ADD_FAILURE() << "no error";
            } catch (const HttpError& error) {
                EXPECT_STREQ("the reply is larger than 262144 bytes", error.what());
            }
        }
        // What came in before the transfer ended: the limit and one buffer, not the stream.
        EXPECT_LE(largest, 2 * limit);
        EXPECT_EQ("small", get(http, server.url(QStringLiteral("/small"))));
    }
}

TEST(HttpClient, TransfersAreLimitedUnlessTold)
{
    const HttpTransferLimits limits;
    // 268435456 bytes; the product still fits a 32-bit int, so it needs no wider literal.
    EXPECT_EQ(256 * 1024 * 1024, limits.maxBytes);
    EXPECT_EQ(std::chrono::minutes(30), limits.deadline);
}

TEST(HttpClient, ReportsProgressFromAnnouncedLengthToTheLastByte)
{
    LoopbackHttpServer server;
    server.route("/big.dat", HttpReply::ok(QByteArray(49152, 'x')));
    HttpClient http;
    QStringList events;
    QList<qint64> counts;
    QObject::connect(&http, &HttpClient::workBegin, [&](qint64 total) { events << QStringLiteral("begin %1").arg(total); });
    QObject::connect(&http, &HttpClient::work, [&](qint64 count) {
        // Runs of work signals collapse into one entry, since their number depends on how the
        // bytes happen to arrive; counts keeps every value.
        if (events.isEmpty() || events.back() != QLatin1String("work"))
            events << QStringLiteral("work");
        counts << count;
    });
    QObject::connect(&http, &HttpClient::workEnd, [&] { events << QStringLiteral("end"); });

    EXPECT_EQ(49152, get(http, server.url(QStringLiteral("/big.dat"))).size());
    EXPECT_EQ((QStringList{QStringLiteral("begin 49152"), QStringLiteral("work"), QStringLiteral("end")}), events);
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_EQ(49152, counts.back());
    // Equal neighbours pass: the count may stand still but must not go back.
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
}

TEST(HttpClient, DisconnectEndsTheTransferAndTheNextOneWorks)
{
    // Sent in 64 pieces 20 ms apart, this takes over a second, so the disconnect falls inside the
    // body.
    HttpReply slow = HttpReply::ok(QByteArray(64 * 1024, 's'));
    slow.how = HttpReply::Delivery::Slow;
    LoopbackHttpServer server;
    server.route("/slow", slow);
    server.route("/small", HttpReply::ok("small"));
    HttpClient http;
    int ends = 0;
    QObject::connect(&http, &HttpClient::workEnd, [&] { ++ends; });
    // As a click would: from the event loop, once the body has started.
    QMetaObject::Connection first = QObject::connect(&http, &HttpClient::work, [&](qint64 count) {
        // A count of zero is passed over; the first bytes remove this connection, so the
        // disconnect is scheduled once. The handle is captured by reference because it gets its
        // value only after the lambda is made.
        if (count > 0) {
            QObject::disconnect(first);
            // A zero timer runs the call after the signal handler has returned, so the transfer is
            // not ended from inside the client's own work signal.
            QTimer::singleShot(0, &http, [&] { http.disconnect(); });
        }
    });

    try {
        get(http, server.url(QStringLiteral("/slow")));
        ADD_FAILURE() << "no error";
    } catch (const HttpError& error) {
        // The transfer was ended on request, so the error must not read as a timeout.
        EXPECT_EQ(std::string::npos, std::string(error.what()).find("timed out")) << error.what();
    }
    // Checked before the next get, which would add a workEnd of its own.
    EXPECT_EQ(1, ends);
    EXPECT_EQ("small", get(http, server.url(QStringLiteral("/small"))));
}

TEST(HttpClient, ATransferThatReceivesNothingForTheTimeoutOrOutlastsItsDeadlineFails)
{
    const auto delivered = [](HttpReply::Delivery how) {
        HttpReply reply = HttpReply::ok(QByteArray(4000, 'p'));
        reply.how = how;
        return reply;
    };
    // A byte every 20 ms: never silent for the time-out, never done.
    HttpReply trickle = delivered(HttpReply::Delivery::Endless);
    trickle.slowPiece = 1;
    const struct {
        const char* what;
        HttpReply reply;
        const char* error;
    } cases[] = {
        {"accepts and never answers", delivered(HttpReply::Delivery::Silent),
         "no data received for 0.3 s: the transfer timed out"},
        {"sends part of the body, then nothing", delivered(HttpReply::Delivery::Stalled),
         "no data received for 0.3 s: the transfer timed out"},
        {"sends a byte now and then, without end", trickle, "the transfer took longer than 0.7 s"},
    };
    HttpTransferLimits limits;
    // Longer than the 300 ms of silence allowed below, so the two silent rows fail first with 0.3
    // s. The trickle gets a byte about every 20 ms, never reaches 300 ms of silence, and so runs
    // into the 0.7 s.
    limits.deadline = std::chrono::milliseconds(700);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackHttpServer server;
        server.route("/stalled", c.reply);
        server.route("/small", HttpReply::ok("small"));
        HttpClient http;
        http.setTransferTimeout(std::chrono::milliseconds(300));
        int begins = 0, ends = 0;
        QObject::connect(&http, &HttpClient::workBegin, [&] { ++begins; });
        QObject::connect(&http, &HttpClient::workEnd, [&] { ++ends; });
        try {
            getAndWait(http, QUrl(server.url(QStringLiteral("/stalled"))), limits);
            ADD_FAILURE() << "no error";
        } catch (const HttpError& error) {
            EXPECT_STREQ(c.error, error.what());
        }
        // Equality, not a fixed number: a server that never answers may bring no workBegin, and
        // then there must be no workEnd either.
        EXPECT_EQ(begins, ends) << "the progress display is cleared";
        EXPECT_EQ("small", get(http, server.url(QStringLiteral("/small"))));
    }
}

TEST(HttpClient, ATransferThatKeepsReceivingOutlastsTheTimeout)
{
    // 64 pieces, one every 20 ms: the whole takes longer than the timeout,
    // no pause does.
    HttpReply slow = HttpReply::ok(QByteArray(64 * 1024, 's'));
    slow.how = HttpReply::Delivery::Slow;
    LoopbackHttpServer server;
    server.route("/slow", slow);
    HttpClient http;
    // 64 pieces at 20 ms make about 1280 ms, over four times this timeout, while a single gap is
    // about a fifteenth of it.
    http.setTransferTimeout(std::chrono::milliseconds(300));
    EXPECT_EQ(slow.body, get(http, server.url(QStringLiteral("/slow"))));
}

TEST(HttpClient, TransfersTimeOutAfterThirtySecondsUnlessTold)
{
    EXPECT_EQ(std::chrono::milliseconds(30000), HttpClient().transferTimeout());
}

TEST(HttpClient, HttpsChecksTheServerCertificate)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    const QSslCertificate certificate{QByteArray(TestCertificatePem)};
    const QSslKey key{QByteArray(TestKeyPem), QSsl::Rsa};
    ASSERT_FALSE(certificate.isNull());
    LoopbackHttpServer server(certificate, key);
    server.route("/secure.txt", HttpReply::ok("secret"));
    const QString url = server.url(QStringLiteral("/secure.txt"));

    {
        HttpClient http;
        EXPECT_THROW(get(http, url), HttpError); // self-signed, not trusted
    }

    // The default configuration is shared by the whole process, so it is kept here and set back
    // below; otherwise later tests would trust this certificate too.
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = original;
    trusting.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    {
        // Made after the default was changed; the client above was made, and refused the server,
        // under the original one.
        HttpClient http;
        EXPECT_EQ("secret", get(http, url));
    }
    QSslConfiguration::setDefaultConfiguration(original);
}

TEST(HttpClient, TrustsTheExtraCertificatesNamedInTheEnvironment)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    const QSslCertificate certificate{QByteArray(TestCertificatePem)};
    const QSslKey key{QByteArray(TestKeyPem), QSsl::Rsa};
    LoopbackHttpServer server(certificate, key);
    server.route("/secure.txt", HttpReply::ok("secret"));
    const QString url = server.url(QStringLiteral("/secure.txt"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writes one file into the temporary folder and returns its full path. The QFile closes as the
    // lambda ends, so the bytes are written out before a client reads them.
    const auto write = [&](const QString& name, const QByteArray& contents) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return file.fileName();
    };
    const QString trusted = write(QStringLiteral("test.pem"), QByteArray(TestCertificatePem));
    const QString empty = write(QStringLiteral("empty.pem"), "not a certificate\n");

    const struct {
        const char* name;
        QString variable; // null: unset
        bool succeeds;
    } cases[] = {
        {"unset", QString(), false},
        {"the server's certificate", trusted, true},
        {"a missing file", dir.filePath(QStringLiteral("missing.pem")), false},
        {"a file without a certificate", empty, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null string means the variable is unset, which is a different case from a path that
        // leads to no file or to no certificate. In all three the server stays untrusted.
        if (c.variable.isNull())
            qunsetenv("ONDALO_CA_CERTIFICATES");
        else
            qputenv("ONDALO_CA_CERTIFICATES", QFile::encodeName(c.variable));
        // Made only after the variable has this row's value, so no client carries certificates
        // over from an earlier row.
        HttpClient http;
        if (c.succeeds)
            EXPECT_EQ("secret", get(http, url));
        else
            EXPECT_THROW(get(http, url), HttpError);
    }
    // The last row left the variable set, and the environment outlives this test.
    qunsetenv("ONDALO_CA_CERTIFICATES");
}
