// Play and Stop in quick succession, as media keys and double clicks give
// them, on the player's engine (the reconnecting engine over the GStreamer
// engine) against an endless loopback MP3 served by another process. Each
// pair stops the stream at another point of its opening. Reports the pairs
// run, how many played before their Stop, the pipelines still held at the
// end and the time taken; a crash ends the run early (run it under ASan or
// valgrind to see where).
//
//   bench/bench_play_stop [pairs]   (default 1000)
//
// Target: every pair run, no pipeline held after the last Stop.

#include "bench/playback/StreamServerProcess.h"
#include "platform/media/GstMediaEngine.h"
#include "platform/media/MediaRuntime.h"
#include "platform/media/ReconnectingMediaEngine.h"
#include "tests/player/playback/support/PlayStopRun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int SettleMs = 10000; // for the last pipelines to be let go of

std::atomic<int> outputsMade{0};
std::atomic<int> outputsGone{0};

// The audio output is the last element of a pipeline to go.
GstElement* makeCountedOutput()
{
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(sink, "sync", TRUE, nullptr);
    g_object_weak_ref(G_OBJECT(sink), [](gpointer, GObject*) { ++outputsGone; }, nullptr);
    ++outputsMade;
    return sink;
}

} // namespace

int main(int argc, char* argv[])
{
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    StreamServerProcess server(argc, argv);
    QCoreApplication app(argc, argv);
    if (!server.isRunning() || !MediaRuntime::hasPlaybackElements()) {
        std::fprintf(stderr, "no loopback stream or no playbin\n");
        return 2;
    }
    GstMediaEngine::Options options;
    options.makeAudioSink = makeCountedOutput;
    ReconnectingMediaEngine engine(std::make_unique<GstMediaEngine>(nullptr, options));

    QElapsedTimer clock;
    clock.start();
    const PlayStopRun run = PlayStopRun::run(engine, server.url(QStringLiteral("/live.mp3")), pairs);
    const qint64 elapsedMs = clock.elapsed();
    const QDeadlineTimer settle(SettleMs);
    while (outputsGone != outputsMade && !settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    std::printf("%d Play/Stop pairs in %.1f s: %d played before their Stop, %d failed, %d not stopped\n", run.pairs,
                static_cast<double>(elapsedMs) / 1000.0, run.played, run.failed, run.notStopped);
    std::printf("pipelines made %d, let go of %d\n", outputsMade.load(), outputsGone.load());
    const bool met = run.pairs == pairs && run.failed == 0 && run.notStopped == 0 && outputsGone == outputsMade;
    return met ? 0 : 1;
}
