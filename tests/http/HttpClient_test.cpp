/*
 * Drives HttpClient over real sockets against a LoopbackHttpServer and checks what Get returns,
 * what it throws and which progress signals it sends on the way. The server lives in the test's
 * own thread, so a blocking Get is answered only because events are handled while it waits; the
 * slots connected here run during that call. Failures are expected as EHttpError. A second request
 * with the same client after a failure shows that the failed transfer does not spoil the next.
 */
#include "HttpClient.h"
#include "HttpError.h"
#include "LoopbackHttpServer.h"
#include "TestCertificate.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QByteArray Get(HttpClient& http, const QString& url)
{
    return http.Get(QUrl(url));
}

// Reply is both what the server sends and, for a success, the source of the expected body, so the
// 204 case expects an empty one.
struct StatusCase {
    const char* Name;
    HttpReply Reply;
    bool Succeeds;
};

} // namespace

TEST(HttpClient, OnlyA2xxReplySucceedsAndRedirectsAreNotFollowed)
{
    // The 301 case is the 302 reply with its status number changed, so both point to /target. That
    // route answers 200, so a client that followed the redirect would return "redirected" and miss
    // the expected throw.
    const StatusCase cases[] = {
        {"200", HttpReply::Ok("station data"), true},
        {"204", HttpReply::WithStatus(204, "No Content"), true},
        {"404", HttpReply::WithStatus(404, "Not Found", "<html>gone</html>"), false},
        {"302", HttpReply::Status302("/target"), false},
        {"301", [] { HttpReply r = HttpReply::Status302("/target"); r.Status = 301; return r; }(), false},
        {"500", HttpReply::WithStatus(500, "Internal Server Error", "oops"), false},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.Name);
        LoopbackHttpServer server;
        server.Route("/file", c.Reply);
        server.Route("/target", HttpReply::Ok("redirected"));
        HttpClient http;
        if (c.Succeeds) {
            EXPECT_EQ(c.Reply.Body, Get(http, server.Url(QStringLiteral("/file"))));
        } else {
            EXPECT_THROW(Get(http, server.Url(QStringLiteral("/file"))), EHttpError);
        }
        EXPECT_EQ(QList<QByteArray>{"/file"}, server.RequestedPaths());
    }
}

TEST(HttpClient, SendsAPlainHttp11GetWithTheGivenHeaders)
{
    LoopbackHttpServer server;
    server.Route("/update/update.inf", HttpReply::Ok("x"));
    HttpClient http;
    Get(http, server.Url(QStringLiteral("/update/update.inf")));
    ASSERT_EQ(1, server.Requests().size());
    const HttpRequestSeen& seen = server.Requests().front();
    EXPECT_EQ("GET /update/update.inf HTTP/1.1", seen.RequestLine);
    EXPECT_EQ("text/html, */*", seen.Header("Accept"));
    EXPECT_EQ("Mozilla/3.0 (compatible; Indy Library)", seen.Header("User-Agent"));
}

// The explicit length 14 counts 8 text bytes, CR, LF, the NUL and the 3 letters of "end"; without
// it the array would stop at the NUL after 10 bytes.
TEST(HttpClient, ReturnsTheBodyBytesUnchanged)
{
    // GB18030 text ("全球电台") and a NUL, served as if it were UTF-8.
    const QByteArray body("\xc8\xab\xc7\xf2\xb5\xe7\xcc\xa8\r\n\0end", 14);
    HttpReply reply = HttpReply::Ok(body);
    reply.Headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/plain; charset=utf-8")));
    LoopbackHttpServer server;
    server.Route("/1.txt", reply);
    HttpClient http;
    EXPECT_EQ(body, Get(http, server.Url(QStringLiteral("/1.txt"))));
}

TEST(HttpClient, FailsWithoutAUsableReply)
{
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        // Listening without a port number makes the system pick a free one. The probe closes at
        // the end of the block, which leaves the number without a listener, so a connection to it
        // is refused.
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    HttpReply dropped = HttpReply::Ok(QByteArray(8000, 'd'));
    dropped.How = HttpReply::Delivery::Dropped;
    HttpReply truncated = dropped;
    truncated.How = HttpReply::Delivery::Truncated;
    LoopbackHttpServer server;
    server.Route("/dropped", dropped);
    server.Route("/truncated", truncated);

    // The first three addresses fail on the network; the other five are no http address with a
    // host: empty, without a host, of another scheme or without a scheme.
    const QString urls[] = {
        QStringLiteral("http://127.0.0.1:%1/refused").arg(closedPort),
        server.Url(QStringLiteral("/dropped")),
        server.Url(QStringLiteral("/truncated")),
        QString(),
        QStringLiteral("http://"),
        QStringLiteral("file:///etc/hostname"),
        QStringLiteral("ftp://127.0.0.1/file"),
        QStringLiteral("not an address at all"),
    };
    HttpClient http;
    for (const QString& url : urls) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_THROW(Get(http, url), EHttpError);
    }
}

TEST(HttpClient, ReportsProgressFromAnnouncedLengthToTheLastByte)
{
    LoopbackHttpServer server;
    server.Route("/big.dat", HttpReply::Ok(QByteArray(49152, 'x')));
    HttpClient http;
    QStringList events;
    QList<qint64> counts;
    QObject::connect(&http, &HttpClient::WorkBegin, [&](qint64 total) { events << QStringLiteral("begin %1").arg(total); });
    QObject::connect(&http, &HttpClient::Work, [&](qint64 count) {
        // Runs of Work signals become one entry, since their number depends on how the data
        // arrives. A Work before WorkBegin or after WorkEnd would still add an entry of its own
        // and break the comparison.
        if (events.isEmpty() || events.back() != QLatin1String("work"))
            events << QStringLiteral("work");
        counts << count;
    });
    QObject::connect(&http, &HttpClient::WorkEnd, [&] { events << QStringLiteral("end"); });

    EXPECT_EQ(49152, Get(http, server.Url(QStringLiteral("/big.dat"))).size());
    EXPECT_EQ((QStringList{QStringLiteral("begin 49152"), QStringLiteral("work"), QStringLiteral("end")}), events);
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_EQ(49152, counts.back());
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
}

TEST(HttpClient, DisconnectEndsTheTransferAndTheNextOneWorks)
{
    // 64 KiB in 1024-byte pieces every 20 ms takes about 1.28 s, which leaves time to break off in
    // the middle.
    HttpReply slow = HttpReply::Ok(QByteArray(64 * 1024, 's'));
    slow.How = HttpReply::Delivery::Slow;
    LoopbackHttpServer server;
    server.Route("/slow", slow);
    server.Route("/small", HttpReply::Ok("small"));
    HttpClient http;
    int ends = 0;
    QObject::connect(&http, &HttpClient::WorkEnd, [&] { ++ends; });
    // As a click would: from the event loop, once the body has started.
    QMetaObject::Connection first = QObject::connect(&http, &HttpClient::Work, [&](qint64 count) {
        if (count > 0) {
            // Later Work signals must not queue a second Disconnect. The handle is captured by
            // reference because connect fills it in after the lambda has been built.
            QObject::disconnect(first);
            QTimer::singleShot(0, &http, [&] { http.Disconnect(); });
        }
    });

    try {
        Get(http, server.Url(QStringLiteral("/slow")));
        ADD_FAILURE() << "no error";
    } catch (const EHttpError& error) {
        EXPECT_EQ(std::string::npos, std::string(error.what()).find("timed out")) << error.what();
    }
    EXPECT_EQ(1, ends);
    EXPECT_EQ("small", Get(http, server.Url(QStringLiteral("/small"))));
}

TEST(HttpClient, ATransferThatReceivesNothingForTheTimeoutFails)
{
    struct Case {
        const char* what;
        HttpReply::Delivery how;
    } cases[] = {
        {"accepts and never answers", HttpReply::Delivery::Silent},
        {"sends part of the body, then nothing", HttpReply::Delivery::Stalled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpReply stalled = HttpReply::Ok(QByteArray(4000, 'p'));
        stalled.How = c.how;
        LoopbackHttpServer server;
        server.Route("/stalled", stalled);
        server.Route("/small", HttpReply::Ok("small"));
        HttpClient http;
        http.SetTransferTimeout(std::chrono::milliseconds(300));
        int begins = 0, ends = 0;
        QObject::connect(&http, &HttpClient::WorkBegin, [&] { ++begins; });
        QObject::connect(&http, &HttpClient::WorkEnd, [&] { ++ends; });
        try {
            Get(http, server.Url(QStringLiteral("/stalled")));
            ADD_FAILURE() << "no error";
        } catch (const EHttpError& error) {
            EXPECT_STREQ("no data received for 0.3 s: the transfer timed out", error.what());
        }
        // The counts are compared with each other, not with 1, so a transfer that fails before
        // WorkBegin may send neither signal.
        EXPECT_EQ(begins, ends) << "the progress display is cleared";
        EXPECT_EQ("small", Get(http, server.Url(QStringLiteral("/small"))));
    }
}

TEST(HttpClient, ATransferThatKeepsReceivingOutlastsTheTimeout)
{
    // 64 pieces, one every 20 ms: the whole takes longer than the timeout,
    // no pause does.
    HttpReply slow = HttpReply::Ok(QByteArray(64 * 1024, 's'));
    // 64 times 20 ms is about 1.28 s, more than four times the 300 ms set below, so a limit on the
    // whole transfer would fail here.
    slow.How = HttpReply::Delivery::Slow;
    LoopbackHttpServer server;
    server.Route("/slow", slow);
    HttpClient http;
    http.SetTransferTimeout(std::chrono::milliseconds(300));
    EXPECT_EQ(slow.Body, Get(http, server.Url(QStringLiteral("/slow"))));
}

TEST(HttpClient, TransfersTimeOutAfterThirtySecondsUnlessTold)
{
    EXPECT_EQ(std::chrono::milliseconds(30000), HttpClient().TransferTimeout());
}

TEST(HttpClient, HttpsChecksTheServerCertificate)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    const QSslCertificate certificate{QByteArray(TestCertificatePem)};
    const QSslKey key{QByteArray(TestKeyPem), QSsl::Rsa};
    ASSERT_FALSE(certificate.isNull());
    LoopbackHttpServer server(certificate, key);
    server.Route("/secure.txt", HttpReply::Ok("secret"));
    const QString url = server.Url(QStringLiteral("/secure.txt"));

    {
        HttpClient http;
        EXPECT_THROW(Get(http, url), EHttpError); // self-signed, not trusted
    }

    // The default configuration is shared by the whole process, so it is kept here and put back at
    // the end; otherwise later tests would trust this certificate too.
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = original;
    trusting.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    {
        // A new client is made after the default has changed, so that its connection starts from
        // the trusting configuration.
        HttpClient http;
        EXPECT_EQ("secret", Get(http, url));
    }
    QSslConfiguration::setDefaultConfiguration(original);
}
