/*
 * Sends requests through the real getOnce to loopback servers and checks two ends of each
 * exchange: the outcome handed to the callback and what the server saw arrive. The asynchronous
 * send becomes a plain return value in sent(), which keeps the event loop turning until the
 * callback has run. The cases cover the exact encoded target, a proxy named by the environment,
 * stalling servers, addresses that lead nowhere and a caller destroyed before its answer.
 */
#include "player/services/feedback/FeedbackSender.h"
#include "platform/http/HttpGetOnce.h"
#include "tests/platform/http/LoopbackHttpServer.h"

#include <QNetworkProxyFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace std::chrono_literals;

namespace {

// Already percent-encoded, with high bytes, a line break, an encoded percent sign and characters
// left bare such as "+" and "*". Encoding it again would turn "%D5" into "%25D5", and decoding it
// would lose "%25", so comparing the whole request line catches both.
const QByteArray Target = "/Ondalo/userwt.php?username=%D5%C5%C8%FD&info=a%0D%0Ab%2C%20%2B*.-_@%2F%25";

// Points http_proxy at a listener and lets Qt take the system's proxy
// settings, as any part of the program might; puts both back afterwards.
class EnvironmentProxy {
public:
    // The initialisers read the old value before the body overwrites it.
    explicit EnvironmentProxy(const QString& proxyUrl)
        : m_old(qgetenv("http_proxy")), m_hadOld(qEnvironmentVariableIsSet("http_proxy"))
    {
        qputenv("http_proxy", proxyUrl.toUtf8());
        QNetworkProxyFactory::setUseSystemConfiguration(true);
    }
    ~EnvironmentProxy()
    {
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        if (m_hadOld)
            qputenv("http_proxy", m_old);
        else
            qunsetenv("http_proxy");
    }
    EnvironmentProxy(const EnvironmentProxy&) = delete;
    EnvironmentProxy& operator=(const EnvironmentProxy&) = delete;

private:
    QByteArray m_old;
    // An unset variable and one set to nothing both read as an empty array, so its presence is
    // kept apart from its value.
    bool m_hadOld;
};

// The outcome of one send, waited for.
FeedbackSender::Outcome sent(const FeedbackSender& sender, const QByteArray& encodedUrl)
{
    QObject context;
    std::optional<FeedbackSender::Outcome> outcome;
    sender.send(encodedUrl, &context, [&outcome](FeedbackSender::Outcome got) { outcome = got; });
    // Waits longer than the sender's default 30 s, so that a slow send ends by its own time-out
    // and not by this one.
    EXPECT_TRUE(QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 60000)) << "no answer";
    // The fallback only supplies a value when no answer came; the expectation above has failed the
    // test by then, even where Failed is the outcome wanted.
    return outcome.value_or(FeedbackSender::Outcome::Failed);
}

} // namespace

TEST(FeedbackSender, SendsTheEncodedTargetAsItIs)
{
    LoopbackHttpServer server;
    server.routeAnyQuery("/Ondalo/userwt.php", HttpReply::ok("ok"));
    const FeedbackSender sender(&getOnce);
    EXPECT_EQ(30s, sender.timeout()) << "a dead server cannot hold a send for longer";
    EXPECT_EQ(FeedbackSender::Outcome::Accepted, sent(sender, server.url(QString()).toUtf8() + Target));
    // The one rewrite Qt makes: "%7E" (a GBK trail byte, as in 亊 81 7E)
    // goes as "~", which a server decodes to the same byte.
    const QByteArray tilde = "/Ondalo/userwt.php?username=&info=%81%7E";
    EXPECT_EQ(FeedbackSender::Outcome::Accepted, sent(sender, server.url(QString()).toUtf8() + tilde));

    // Stops the test here on a wrong count, because the lines below index both requests.
    ASSERT_EQ(2, server.requests().size());
    EXPECT_EQ(("GET " + Target + " HTTP/1.1").toStdString(), server.requests()[0].requestLine.toStdString());
    const QByteArray tildeTarget = server.requests()[1].requestLine.split(' ').value(1);
    EXPECT_EQ(QByteArray::fromPercentEncoding(tilde), QByteArray::fromPercentEncoding(tildeTarget));
}

TEST(FeedbackSender, GoesStraightToTheServerWhateverProxyTheEnvironmentNames)
{
    LoopbackHttpServer server;
    server.routeAnyQuery("/Ondalo/userwt.php", HttpReply::ok("ok"));
    LoopbackHttpServer proxy;
    // Declared after the proxy and so destroyed before it: the settings are put back while the
    // listener still exists.
    const EnvironmentProxy environment(proxy.url(QString()));

    // Qt never proxies a loopback address; 0.0.0.0 reaches this host too, and
    // is proxied when proxies are honoured.
    const QByteArray url = "http://0.0.0.0:" + QByteArray::number(server.port()) + Target;
    EXPECT_EQ(FeedbackSender::Outcome::Accepted, sent(FeedbackSender(&getOnce), url));
    EXPECT_EQ(1, server.requests().size());
    EXPECT_EQ(0, proxy.connectionCount());
}

TEST(FeedbackSender, ARequestEndsWithinItsTimeOutHoweverTheServerStalls)
{
    // A body of 4000 one-byte pieces keeps data coming well past 300 ms, so a limit on silence
    // alone would not end the request.
    HttpReply trickle = HttpReply::ok(QByteArray(4000, 'k'));
    trickle.how = HttpReply::Delivery::Slow; // one byte at a time: never silent long enough
    trickle.slowPiece = 1;
    trickle.slowInterval = 20;
    HttpReply silent;
    silent.how = HttpReply::Delivery::Silent;
    HttpReply stalled = HttpReply::ok("ok and more");
    stalled.how = HttpReply::Delivery::Stalled;

    for (const auto& [what, reply] : {std::pair{"never answers", silent}, std::pair{"stops half way", stalled},
                                      std::pair{"trickles", trickle}}) {
        // A fresh server for each case starts the request count at zero; the count of one below
        // shows that a failed send is not repeated.
        LoopbackHttpServer server;
        server.route("/Ondalo/userdt.php", reply);
        const FeedbackSender sender(&getOnce, 300ms);
        EXPECT_EQ(FeedbackSender::Outcome::Failed, sent(sender, server.url(QStringLiteral("/Ondalo/userdt.php")).toUtf8()))
            << what;
        EXPECT_EQ(1, server.requests().size()) << what;
    }
}

TEST(FeedbackSender, NoServerOrNoAddressFails)
{
    quint16 closedPort = 0;
    {
        // Listens just long enough to learn a port number; leaving the block closes it, so nothing
        // answers there.
        LoopbackHttpServer gone;
        closedPort = gone.port();
    }
    const FeedbackSender sender(&getOnce);
    EXPECT_EQ(FeedbackSender::Outcome::Failed,
              sent(sender, "http://127.0.0.1:" + QByteArray::number(closedPort) + "/Ondalo/userwt.php"));
    // Without scheme and host there is nothing to connect to, yet the callback must still run, or
    // sent() would wait its full minute.
    EXPECT_EQ(FeedbackSender::Outcome::Failed, sent(sender, "/Ondalo/userwt.php?username=&info=x"));
}

TEST(FeedbackSender, AnAnswerForACallerThatIsGoneIsDropped)
{
    LoopbackHttpServer server;
    server.routeAnyQuery("/Ondalo/userwt.php", HttpReply::ok("ok"));
    const FeedbackSender sender(&getOnce);
    bool answered = false;
    {
        // Destroyed right after send returns, before the event loop runs again, so the answer
        // finds no caller.
        QObject caller;
        sender.send(server.url(QString()).toUtf8() + Target, &caller, [&answered](FeedbackSender::Outcome) { answered = true; });
    }
    // Proves that the request went out although its caller was gone; otherwise a send that did
    // nothing would pass too.
    ASSERT_TRUE(QTest::qWaitFor([&server] { return server.requests().size() == 1; }, 20000));
    QTest::qWait(200); // the reply has come and gone by now
    EXPECT_FALSE(answered);
}
