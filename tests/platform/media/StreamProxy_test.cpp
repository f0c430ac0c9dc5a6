// Every HTTP request of a stream takes the way its proxy setting says: the
// playlist, the stream, and an HLS stream's playlists and segments. The
// stream server is reached as "radio.invalid", a name that only the loopback
// proxy knows, so a stream addressed that way plays through the proxy or
// not at all.

#include "platform/media/GstMediaEngine.h"
#include "tests/player/playback/support/LoopbackHttpProxy.h"
#include "tests/player/playback/support/LoopbackRadio.h"
#include "tests/player/playback/support/ScopedEnvironment.h"
#include "tests/player/playback/support/TestText.h"

#include <QCoreApplication>
#include <QHash>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using State = MediaEngine::State;
constexpr int Patience = 20000; // ms; generous for a loaded machine
const QString MadeUpHost = QStringLiteral("radio.invalid");

class StreamProxyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(radio.isReady()) << "loopback radio (needs lamemp3enc)";
        ASSERT_TRUE(proxy.isListening());
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY"})
            environment.unset(name);
        proxy.mapHost(MadeUpHost, radio.server().port());
        radio.server().addFile(QStringLiteral("/named.pls"),
                               "[playlist]\nNumberOfEntries=1\nFile1=" + viaName(QStringLiteral("/live.mp3")).toUtf8()
                                   + "\n",
                               "audio/x-scpls");
        // A variant playlist: the HLS demuxer fetches the media playlist itself.
        radio.server().addFile(QStringLiteral("/hls/master.m3u8"),
                               "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=140000,CODECS=\"mp4a.40.2\"\nplay.m3u8\n",
                               "application/vnd.apple.mpegurl");
        QObject::connect(&engine, &MediaEngine::stateChanged, [this](State state) { states << state; });
    }

    QString viaName(const QString& path)
    {
        return QStringLiteral("http://%1:%2%3").arg(MadeUpHost).arg(radio.server().port()).arg(path);
    }

    MediaProxy theProxy() const { return MediaProxy::given(QStringLiteral("127.0.0.1"), proxy.port()); }

    // Opens url and waits until a second of it has played.
    ::testing::AssertionResult plays(const QString& url)
    {
        engine.open(url);
        if (QTest::qWaitFor([&] { return engine.currentState() == State::Playing && engine.positionMs() >= 1000; },
                            Patience))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << url.toStdString() << ": state " << int(engine.currentState())
                                             << ", error \"" << engine.lastError().text.toStdString() << "\"";
    }

    // Waits until the proxy has passed on a request for path.
    bool passes(const QString& path)
    {
        return QTest::qWaitFor([&] { return proxy.requests(path) > 0; }, Patience);
    }

    ScopedEnvironment environment;
    LoopbackRadio radio;
    LoopbackHttpProxy proxy;
    GstMediaEngine engine;
    QList<State> states;
};

} // namespace

TEST_F(StreamProxyTest, AGivenProxyCarriesThePlaylistTheStreamAndEveryHlsDownload)
{
    // The environment's proxy (nothing listens there) must not matter.
    environment.set("http_proxy", LoopbackRadio::refusedUrl(QString()).toUtf8());
    engine.setProxy(theProxy());
    const struct {
        const char* path;              // opened by the made-up name
        std::vector<const char*> seen; // requests the proxy must pass on
    } cases[] = {
        {"/live.mp3", {"/live.mp3"}},
        {"/named.pls", {"/named.pls", "/live.mp3"}},
        {"/hls/play.m3u8", {"/hls/play.m3u8", "/hls/seg000.ts", "/hls/seg001.ts"}},
        {"/hls/master.m3u8", {"/hls/master.m3u8", "/hls/play.m3u8", "/hls/seg000.ts", "/hls/seg001.ts"}},
    };
    for (const auto& c : cases) {
        QHash<QString, int> before;
        for (const char* path : c.seen)
            before[S(path)] = proxy.requests(S(path));
        ASSERT_TRUE(plays(viaName(S(c.path))));
        for (const char* path : c.seen) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return proxy.requests(S(path)) > before[S(path)]; }, Patience))
                << c.path << ": " << path << " passed the proxy";
        }
        engine.stop();
    }
}

TEST_F(StreamProxyTest, DirectIgnoresTheProxyTheEnvironmentNames)
{
    environment.set("http_proxy", proxy.url().toUtf8());
    environment.set("https_proxy", proxy.url().toUtf8());
    engine.setProxy(MediaProxy::direct());
    for (const char* path : {"/live.mp3", "/list.pls", "/hls/master.m3u8"}) {
        ASSERT_TRUE(plays(radio.url(S(path))));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.requests(QStringLiteral("/hls/seg001.ts")) > 0; }, Patience))
        << "the HLS stream went on downloading";
    engine.stop();
    EXPECT_EQ(0, proxy.totalRequests()) << "nothing passed the environment's proxy";
}

TEST_F(StreamProxyTest, SystemFollowsTheEnvironment)
{
    environment.set("http_proxy", proxy.url().toUtf8());
    environment.set("no_proxy", "127.0.0.1");
    engine.setProxy(MediaProxy::system());

    ASSERT_TRUE(plays(viaName(QStringLiteral("/named.pls"))));
    EXPECT_TRUE(passes(QStringLiteral("/named.pls")));
    EXPECT_TRUE(passes(QStringLiteral("/live.mp3")));

    ASSERT_TRUE(plays(viaName(QStringLiteral("/hls/master.m3u8"))));
    EXPECT_TRUE(passes(QStringLiteral("/hls/play.m3u8")));
    EXPECT_TRUE(passes(QStringLiteral("/hls/seg000.ts")));

    // no_proxy exempts the address the stream is given by.
    const int before = proxy.totalRequests();
    ASSERT_TRUE(plays(radio.url(QStringLiteral("/list.pls"))));
    engine.stop();
    EXPECT_EQ(before, proxy.totalRequests());

    // And the environment is read at each open.
    environment.unset("http_proxy");
    engine.open(viaName(QStringLiteral("/live.mp3")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == State::Failed; }, Patience))
        << "without a proxy the made-up name cannot be reached";
    EXPECT_EQ(before, proxy.totalRequests());
}

TEST_F(StreamProxyTest, AnInvalidGivenProxyFailsTheOpenWithoutAnyRequest)
{
    environment.set("http_proxy", proxy.url().toUtf8());
    const struct {
        MediaProxy proxy;
        const char* text;
    } cases[] = {
        {MediaProxy::given(QString(), 8080), "代理服务器设置有误：地址为空。"},
        {MediaProxy::given(QStringLiteral("127.0.0.1"), 99999), "代理服务器设置有误：端口 99999 不在 1 到 65535 之间。"},
        {MediaProxy::given(QStringLiteral("127.0.0.1"), 0), "代理服务器设置有误：端口 0 不在 1 到 65535 之间。"},
    };
    for (const auto& c : cases) {
        for (const char* path : {"/list.pls", "/live.mp3"}) {
            engine.close();
            states.clear();
            engine.setProxy(c.proxy);
            engine.open(radio.url(S(path)));
            EXPECT_EQ(QList<State>{State::Failed}, states) << path << ": failed at once, nothing tried";
            EXPECT_EQ(MediaError::Kind::Generic, engine.lastError().kind);
            EXPECT_EQ(S(c.text), engine.lastError().text);
            EXPECT_EQ(radio.url(S(path)), engine.url());
        }
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(0, radio.requests(QStringLiteral("/list.pls")) + radio.requests(QStringLiteral("/live.mp3")))
        << "no direct connection instead";
    EXPECT_EQ(0, proxy.totalRequests());

    // A valid setting plays again.
    engine.setProxy(theProxy());
    ASSERT_TRUE(plays(viaName(QStringLiteral("/live.mp3"))));
    EXPECT_FALSE(engine.lastError().isError());
}
