// When the output of a network stream starts, what the engine says while it
// plays, and when a dropped connection is seen: against a loopback server
// that sends at the stream's own rate after a chosen burst, with and without
// announcing its bit rate.

#include "platform/media/GstHandles.h"
#include "platform/media/GstMediaEngine.h"
#include "platform/media/ReconnectingMediaEngine.h"
#include "platform/media/StreamDecoding.h"
#include "tests/player/playback/support/GeneratedAudio.h"
#include "tests/player/playback/support/LoopbackRadio.h"
#include "tests/player/playback/support/TestText.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using State = MediaEngine::State;
using Ending = IcecastServer::Stream::Ending;
constexpr int Patience = 20000; // ms; generous for a loaded machine
constexpr int BytesPerSecond = 128000 / 8;

// A clocked sink that notes how much audio the network buffer held when the
// output got its first buffer, and counts the buffers played.
struct WatchedOutput {
    std::atomic<qint64> bufferedMsAtStart{-1};
    std::atomic<int> played{0};

    GstElement* makeSink()
    {
        GstElement* sink = gst_element_factory_make("fakesink", nullptr);
        g_object_set(sink, "sync", TRUE, "signal-handoffs", TRUE, nullptr);
        g_signal_connect(sink, "preroll-handoff", G_CALLBACK(onPreroll), this);
        g_signal_connect(sink, "handoff", G_CALLBACK(onPlayed), this);
        return sink;
    }

private:
    static void onPreroll(GstElement* sink, GstBuffer*, GstPad*, gpointer data)
    {
        auto& self = *static_cast<WatchedOutput*>(data);
        GstObjectPtr<GstElement> pipeline(GST_ELEMENT(gst_object_get_parent(GST_OBJECT(sink))));
        GstObjectPtr<GstElement> buffer(
            pipeline ? gst_bin_get_by_name(GST_BIN(pipeline.get()), StreamDecoding::NetworkBufferName) : nullptr);
        guint64 level = 0;
        if (buffer)
            g_object_get(buffer.get(), "current-level-time", &level, nullptr);
        qint64 none = -1;
        self.bufferedMsAtStart.compare_exchange_strong(none, qint64(level / GST_MSECOND));
    }
    static void onPlayed(GstElement*, GstBuffer*, GstPad*, gpointer data)
    {
        ++static_cast<WatchedOutput*>(data)->played;
    }
};

GstMediaEngine::Options watched(WatchedOutput& output)
{
    GstMediaEngine::Options options;
    options.makeAudioSink = [&output] { return output.makeSink(); };
    return options;
}

IcecastServer::Stream stream(bool announced, int burstMs)
{
    IcecastServer::Stream s;
    s.audio = generateMp3(4);
    s.announcesBitRate = announced;
    s.burstBytes = burstMs * BytesPerSecond / 1000;
    return s;
}

// Icecast's burst, then real time, every connection ending 2 s in.
IcecastServer::Stream dropping(Ending ending)
{
    IcecastServer::Stream s = stream(false, 4096);
    s.ending = ending;
    s.endAfterMs = 2000;
    return s;
}

} // namespace

// The output starts once the buffer holds its cushion, not before, however
// much the server sends at once and whether or not it names its bit rate;
// once it plays, it plays, and says so, for as long as the server keeps up.
TEST(StreamStart, TheOutputStartsOnTheCushionAndThenPlaysWithoutBuffering)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    for (const bool announced : {true, false}) {
        // No burst, one smaller than the cushion, Icecast's 64 KiB.
        for (const int burstMs : {0, 500, 4096}) {
            SCOPED_TRACE(QStringLiteral("%1 icy-br, burst %2 ms").arg(announced ? S("with") : S("without")).arg(burstMs).toStdString());
            radio.server().addStream(S("/rate.mp3"), stream(announced, burstMs));
            WatchedOutput output;
            GstMediaEngine engine(nullptr, watched(output));
            QList<State> states;
            QList<int> reports;
            QObject::connect(&engine, &MediaEngine::stateChanged, [&](State s) { states << s; });
            QObject::connect(&engine, &MediaEngine::bufferingProgress, [&](int percent) { reports << percent; });

            engine.open(radio.url(S("/rate.mp3")));
            ASSERT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == State::Playing; }, Patience))
                << "state " << int(engine.currentState());
            // A buffer's worth below the cushion at most: the decoder holds one.
            EXPECT_GE(output.bufferedMsAtStart.load(), StreamDecoding::StartCushionMs - 100);

            const qsizetype statesAtPlay = states.size();
            const qsizetype reportsAtPlay = reports.size();
            const int playedAtPlay = output.played;
            // Two seconds of audio more, which the server sends in real time.
            ASSERT_TRUE(QTest::qWaitFor([&] { return output.played >= playedAtPlay + 76; }, Patience));
            EXPECT_EQ(State::Playing, engine.currentState());
            EXPECT_EQ(statesAtPlay, states.size()) << "no buffering once playing";
            for (qsizetype i = reportsAtPlay; i < reports.size(); ++i)
                EXPECT_EQ(100, reports.at(i)) << "a report of buffering while playing";
            EXPECT_EQ(100, engine.bufferingPercent());
        }
    }
}

// A burst that holds the cushion is enough to start on, even when nothing
// follows it; one that does not is never played before the opening's
// deadline, with or without an announced bit rate.
TEST(StreamStart, ABurstAloneStartsTheOutputOnlyWhenItHoldsTheCushion)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    GstMediaEngine::Options options;
    options.openTimeoutMs = 3000;
    for (const bool announced : {true, false}) {
        for (const int burstMs : {500, 4096}) {
            SCOPED_TRACE(QStringLiteral("%1 icy-br, burst %2 ms").arg(announced ? S("with") : S("without")).arg(burstMs).toStdString());
            IcecastServer::Stream s = stream(announced, burstMs);
            s.ending = Ending::Silence; // the burst, then nothing on an open connection
            s.endAfterMs = 1;
            radio.server().addStream(S("/burst.mp3"), s);
            GstMediaEngine engine(nullptr, options);
            engine.open(radio.url(S("/burst.mp3")));
            const bool enough = burstMs > StreamDecoding::StartCushionMs;
            const State end = enough ? State::Playing : State::Failed;
            ASSERT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == end; }, Patience))
                << "state " << int(engine.currentState());
            if (!enough) {
                EXPECT_EQ(S("3 秒内没有收到可以播放的数据。"), engine.lastError().text);
            }
        }
    }
}

// A connection that ends (the server closes it or resets it) is seen as it
// ends, while the output still plays what the buffer holds, not once that
// has run out.
TEST(StreamStart, ADroppedConnectionIsSeenWhileTheBufferStillPlays)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    for (const Ending ending : {Ending::Close, Ending::Reset}) {
        SCOPED_TRACE(ending == Ending::Close ? "closed" : "reset");
        radio.server().addStream(S("/drops.mp3"), dropping(ending));
        GstMediaEngine engine;
        State stateAtEnd = State::Idle;
        QObject::connect(&engine, &MediaEngine::sourceEnded, [&] { stateAtEnd = engine.currentState(); });
        engine.open(radio.url(S("/drops.mp3")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return stateAtEnd != State::Idle; }, Patience))
            << "state " << int(engine.currentState());
        EXPECT_EQ(State::Playing, stateAtEnd);
        // Left alone, the stream ends as before once the buffer has played.
        const State end = ending == Ending::Close ? State::Stopped : State::Failed;
        EXPECT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == end; }, Patience))
            << "state " << int(engine.currentState());
    }
}

// The reconnecting engine opens the stream again as soon as the connection
// ends, in one attempt, and the old buffer plays on while the new
// connection starts. (After a reset the HTTP source asks once more by
// itself, for the rest of the stream; the server's refusal or a stream that
// does not continue ends that, and only then is the stream opened again.)
TEST(StreamStart, ADroppedStreamIsOpenedAgainWhileWhatItBufferedPlaysOn)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    for (const Ending ending : {Ending::Close, Ending::Reset}) {
        SCOPED_TRACE(ending == Ending::Close ? "closed" : "reset");
        const QString path = ending == Ending::Close ? S("/closes.mp3") : S("/resets.mp3");
        radio.server().addStream(path, dropping(ending));
        WatchedOutput output;
        auto* inner = new GstMediaEngine(nullptr, watched(output));
        ReconnectingMediaEngine engine{std::unique_ptr<MediaEngine>(inner)};
        QList<State> states;
        int playedAtEnd = -1;
        QObject::connect(&engine, &MediaEngine::stateChanged, [&](State state) { states << state; });
        QObject::connect(inner, &MediaEngine::sourceEnded, [&] { playedAtEnd = output.played; });
        int playedWhenBack = -1;
        QObject::connect(&engine, &MediaEngine::stateChanged, [&](State state) {
            if (state == State::Playing && playedAtEnd >= 0 && playedWhenBack < 0)
                playedWhenBack = output.played;
        });

        engine.open(radio.url(path));
        ASSERT_TRUE(QTest::qWaitFor([&] { return playedWhenBack >= 0; }, Patience))
            << "state " << int(engine.currentState()) << ", requests " << radio.requests(path);
        EXPECT_EQ((QList<State>{State::Connecting, State::Opening, State::Buffering, State::Playing,
                                State::Reconnecting, State::Playing}),
                  states);
        EXPECT_GT(playedWhenBack, playedAtEnd) << "the old buffer played on while the new connection started";
        engine.stop();
    }
}

// The ICY reader types the audio by its first bytes alone; a stream joined
// mid-frame at its own rate sometimes begins with bytes taken for a format
// nothing here decodes. When the server calls the stream MP3, it is read as
// MP3, and the parser finds the frames behind the bytes.
TEST(StreamStart, AStreamTheServerCallsMp3PlaysAsMp3WhateverItsFirstBytesLookLike)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    IcecastServer::Stream s = stream(false, 4096);
    s.audio = QByteArray("FWS") + QByteArray(2000, '\0') + s.audio; // a Flash file's signature
    radio.server().addStream(S("/odd.mp3"), s);
    GstMediaEngine engine;
    engine.open(radio.url(S("/odd.mp3")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == State::Playing; }, Patience))
        << "state " << int(engine.currentState()) << ", error \"" << engine.lastError().text.toStdString() << "\"";
}

namespace {

// A clocked sink that notes when its first buffer is due: its running time
// in the segment it came in, shifted by the sink's offset.
struct FirstSamplesOutput {
    GstElement* sink = nullptr;
    std::atomic<qint64> firstRunningTimeMs{-1};

    GstElement* makeSink()
    {
        sink = gst_element_factory_make("fakesink", nullptr);
        g_object_set(sink, "sync", TRUE, nullptr);
        GstObjectPtr<GstPad> input(gst_element_get_static_pad(sink, "sink"));
        gst_pad_add_probe(input.get(), GST_PAD_PROBE_TYPE_BUFFER, noteFirst, this, nullptr);
        return sink;
    }
    qint64 offsetMs() const
    {
        gint64 offset = 0;
        g_object_get(sink, "ts-offset", &offset, nullptr);
        return offset / qint64(GST_MSECOND);
    }

private:
    static GstPadProbeReturn noteFirst(GstPad* pad, GstPadProbeInfo* info, gpointer data)
    {
        GstEventPtr event(gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0));
        const GstSegment* segment = nullptr;
        if (event)
            gst_event_parse_segment(event.get(), &segment);
        const GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        if (segment && GST_BUFFER_PTS_IS_VALID(buffer))
            static_cast<FirstSamplesOutput*>(data)->firstRunningTimeMs =
                qint64(gst_segment_to_running_time(segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer)) / GST_MSECOND);
        return GST_PAD_PROBE_REMOVE;
    }
};

} // namespace

// A stream may stamp its first samples well after the start of their segment
// (MPEG-TS muxers delay them; ffmpeg's segments by 0.7 s), which the output
// would play as a silence first. The output plays them at once, whatever
// their stamp, and a stream that starts on time is left as it is.
TEST(StreamStart, TheFirstSamplesPlayAtOnceHoweverLateTheStreamStampsThem)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    const struct {
        const char* path;
        bool stampedLate;
    } streams[] = {{"/hls/play.m3u8", true}, {"/live.mp3", false}};
    for (const auto& stream : streams) {
        SCOPED_TRACE(stream.path);
        FirstSamplesOutput output;
        GstMediaEngine::Options options;
        options.makeAudioSink = [&output] { return output.makeSink(); };
        GstMediaEngine engine(nullptr, options);
        engine.open(radio.url(S(stream.path)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == State::Playing; }, Patience))
            << "state " << int(engine.currentState());
        ASSERT_GE(output.firstRunningTimeMs.load(), 0);
        if (stream.stampedLate)
            EXPECT_GT(output.firstRunningTimeMs.load(), 50) << "the stream no longer shows the delay";
        else
            EXPECT_EQ(0, output.firstRunningTimeMs.load());
        EXPECT_EQ(0, output.firstRunningTimeMs.load() + output.offsetMs()) << "due after a silence";
    }
}
