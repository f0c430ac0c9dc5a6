// What the window says while a network stream plays, whatever its server
// announces and however much it bursts: both components on real engines,
// through the status monitor, against a loopback server at the stream's rate.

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

GstMediaEngine::Options measured(ContinuityMeter& meter)
{
    GstMediaEngine::Options options;
    options.makeAudioSink = [&meter] { return meter.makeSink(); };
    return options;
}

} // namespace

TEST(PlayingStatus, APlayingStreamSaysPlayingWhateverItsServerAnnouncesAndBursts)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    const QByteArray audio = generateMp3(4, 320);
    ASSERT_FALSE(audio.isEmpty());
    const struct {
        const char* what;
        const char* path; // ".mp3" goes to Windows Media, without it to RealAudio
        bool announced;
        int burstBytes;
    } cases[] = {
        {"Windows Media, icy-br, a 2-s burst", "/a.mp3", true, 2 * 40000},
        {"Windows Media, icy-br, Icecast's 64 KiB (1.6 s)", "/b.mp3", true, 64 * 1024},
        {"Windows Media, no icy-br, 64 KiB", "/c.mp3", false, 64 * 1024},
        {"RealAudio, icy-br, a 2-s burst", "/d", true, 2 * 40000},
        {"RealAudio, icy-br, 64 KiB", "/e", true, 64 * 1024},
        {"RealAudio, no icy-br, no burst", "/f", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IcecastServer::Stream stream;
        stream.audio = audio;
        stream.bitRateKbps = 320;
        stream.announcesBitRate = c.announced;
        stream.burstBytes = c.burstBytes;
        radio.server().addStream(S(c.path), stream);
        ContinuityMeter meter;
        FakePlaybackView view;
        GstPlayerFactory factory{nullptr, measured(meter)};
        PlaybackMonitor monitor{view, factory};
        monitor.createPlayers();
        view.setPlayEnabled(false); // as the Play button does
        monitor.playStream(StreamAddress(radio.url(S(c.path))), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.stateText == S("正在播放"); }, Patience))
            << view.stateText.toStdString();
        // Three seconds of audio more, sent in real time after the burst.
        const int buffers = meter.buffers;
        ASSERT_TRUE(QTest::qWaitFor([&] { return meter.buffers >= buffers + 115; }, Patience));
        EXPECT_EQ(S("正在播放"), view.stateText);
        EXPECT_EQ(PlaybackMonitor::PlayingCycleInterval, view.trayInterval) << "the tray shows playing, not connecting";
        EXPECT_EQ(0, meter.breaks.load()) << "no gap in the audio";
        monitor.stop();
    }
}
