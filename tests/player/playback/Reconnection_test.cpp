// A dropped stream comes back by itself: both components on real engines,
// through the status monitor, against a loopback server that drops them.

#include "player/playback/GstPlayerFactory.h"
#include "player/playback/PlaybackMonitor.h"
#include "tests/player/playback/support/ContinuityMeter.h"
#include "tests/player/playback/support/FakePlaybackView.h"
#include "tests/player/playback/support/GeneratedAudio.h"
#include "tests/player/playback/support/LoopbackRadio.h"
#include "tests/player/playback/support/TestText.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int Patience = 20000; // ms
using Ending = IcecastServer::Stream::Ending;

// The texts as the user saw them change.
QStringList withoutRepeats(const QStringList& texts)
{
    QStringList shown;
    for (const QString& text : texts)
        if (shown.isEmpty() || shown.last() != text)
            shown << text;
    return shown;
}

class ReconnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(radio.isReady());
        monitor.createPlayers();
    }

    // A stream in real time from the first byte (little to play out after
    // a drop) that ends as asked 3.5 s into every connection.
    void addDroppingStream(const QString& path, Ending ending)
    {
        IcecastServer::Stream stream;
        stream.audio = generateMp3(4);
        stream.burstBytes = 0;
        stream.ending = ending;
        stream.endAfterMs = 3500;
        radio.server().addStream(path, stream);
    }

    // playType 0 with a ".mp3" address goes to Windows Media, without one to RealAudio.
    void play(const QString& url)
    {
        view.setPlayEnabled(false); // as the Play button does
        view.infoHistory.clear();
        monitor.playStream(StreamAddress(url), 0);
    }

    bool waitForInfo(const char* text)
    {
        return QTest::qWaitFor([&] { return view.stateText == S(text); }, Patience);
    }

    static GstMediaEngine::Options measured(ContinuityMeter& meter)
    {
        GstMediaEngine::Options options;
        options.makeAudioSink = [&meter] { return meter.makeSink(); };
        options.stallTimeoutMs = 2000;
        return options;
    }

    LoopbackRadio radio;
    ContinuityMeter meter;
    FakePlaybackView view;
    GstPlayerFactory factory{nullptr, measured(meter)};
    PlaybackMonitor monitor{view, factory};
};

} // namespace

TEST_F(ReconnectionTest, ADroppedStreamComesBackByItself)
{
    const struct {
        const char* what;
        const char* path;
        Ending ending;
    } cases[] = {
        {"Windows Media, the server closes", "/close.mp3", Ending::Close},
        {"RealAudio, the connection is reset", "/reset", Ending::Reset},
        {"Windows Media, the server goes silent", "/silent.mp3", Ending::Silence},
    };
    for (const auto& c : cases) {
        addDroppingStream(S(c.path), c.ending);
        play(radio.url(S(c.path)));
        ASSERT_TRUE(waitForInfo("正在播放")) << c.what << ": " << view.stateText.toStdString();
        ASSERT_TRUE(waitForInfo("正在重新连接...")) << c.what << ": " << view.stateText.toStdString();
        EXPECT_TRUE(view.stopEnabled) << c.what;
        EXPECT_FALSE(view.playEnabled) << c.what;
        EXPECT_TRUE(view.cycling) << c.what;
        radio.server().setEnding(S(c.path), Ending::Never, 0); // the server is back to normal
        const int buffersBefore = meter.buffers;

        ASSERT_TRUE(waitForInfo("正在播放")) << c.what << ": " << view.stateText.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return meter.buffers >= buffersBefore + 40; }, Patience))
            << c.what << ": the audio reaches the output again";
        // A reset connection is tried once more by the HTTP source itself.
        EXPECT_GE(radio.requests(S(c.path)), 2) << c.what;
        EXPECT_EQ(S(""), view.statusText) << c.what << ": no error shows";
        const QStringList shown = withoutRepeats(view.infoHistory);
        const qsizetype reconnecting = shown.indexOf(S("正在重新连接..."));
        EXPECT_TRUE(shown.mid(0, reconnecting).contains(S("正在播放"))) << c.what; // a stall shows buffering first
        EXPECT_EQ(S("正在播放"), shown.value(reconnecting + 1)) << c.what << ": nothing between";
        monitor.stop();
    }
}

TEST_F(ReconnectionTest, StopWhileReconnectingStopsEverything)
{
    addDroppingStream(S("/drops.mp3"), Ending::Close);
    play(radio.url(S("/drops.mp3")));
    ASSERT_TRUE(waitForInfo("正在重新连接...")) << view.stateText.toStdString();
    // The first attempt goes out at once; Stop comes while it fills its
    // buffer (the stream has no burst), so any later request is an attempt
    // after Stop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.requests(S("/drops.mp3")) == 2; }, Patience));
    ASSERT_EQ(S("正在重新连接..."), view.stateText);
    monitor.stop();
    const int requestsAtStop = radio.requests(S("/drops.mp3"));
    EXPECT_EQ(S("已停止"), view.stateText);
    EXPECT_TRUE(view.playEnabled);
    EXPECT_FALSE(view.stopEnabled);
    EXPECT_FALSE(view.cycling);

    QTest::qWait(3000); // past the first three waits of the reconnection
    EXPECT_EQ(requestsAtStop, radio.requests(S("/drops.mp3"))) << "no attempt after Stop";
    EXPECT_EQ(S("已停止"), view.stateText);
}

TEST_F(ReconnectionTest, AStreamThatNeverPlayedIsNotTried)
{
    play(LoopbackRadio::refusedUrl(S("/x.mp3")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.statusText.isEmpty(); }, Patience));
    EXPECT_EQ(S("无法连接到服务器。"), view.statusText);
    EXPECT_FALSE(view.infoHistory.contains(S("正在重新连接...")));
    EXPECT_TRUE(view.playEnabled);
}

TEST_F(ReconnectionTest, ListsNamingThemselvesAreReadOnceForEveryOpening)
{
    const QString self = radio.url(S("/self.pls"));
    const QString loop = radio.url(S("/loop.pls"));
    const auto pls = [](const QList<QString>& entries) {
        QByteArray list = "[playlist]\n";
        for (qsizetype i = 0; i < entries.size(); ++i)
            list += "File" + QByteArray::number(i + 1) + "=" + entries.at(i).toUtf8() + "\n";
        return list;
    };
    radio.server().addFile(S("/self.pls"), pls(QList<QString>(50, self)), "audio/x-scpls");
    // Itself 49 times, then a stream that drops 3.5 s into every connection.
    addDroppingStream(S("/drops.mp3"), Ending::Close);
    radio.server().addFile(S("/loop.pls"), pls(QList<QString>(49, loop) << radio.url(S("/drops.mp3"))), "audio/x-scpls");

    // Nothing to play: one failure, and no attempt after it.
    play(self);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.statusText.isEmpty(); }, Patience));
    EXPECT_EQ(S("播放列表中没有可播放的地址。"), view.statusText);
    QTest::qWait(2500); // past the first two waits of a reconnection
    EXPECT_EQ(1, radio.requests(S("/self.pls")));
    EXPECT_FALSE(view.infoHistory.contains(S("正在重新连接...")));
    EXPECT_TRUE(view.playEnabled);

    // A list that did play is read again once by each attempt.
    play(loop);
    ASSERT_TRUE(waitForInfo("正在播放")) << view.stateText.toStdString();
    ASSERT_TRUE(waitForInfo("正在重新连接...")) << view.stateText.toStdString();
    ASSERT_TRUE(waitForInfo("正在播放")) << view.stateText.toStdString();
    EXPECT_EQ(2, radio.requests(S("/loop.pls")));
    EXPECT_EQ(2, radio.requests(S("/drops.mp3")));
    monitor.stop();
}
