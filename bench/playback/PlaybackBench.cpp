// Our engine against a bare playbin on the same loopback Icecast-style
// stream: time from Play to the first decoded audio at the sink (and to the
// first audio played out), and CPU time of 20 s of steady playback.

#include "bench/playback/SinkProbe.h"
#include "bench/playback/StreamServerProcess.h"
#include "platform/media/GstHandles.h"
#include "platform/media/GstMediaEngine.h"
#include "platform/media/MediaRuntime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <sys/resource.h>

namespace {

StreamServerProcess* g_server = nullptr;
constexpr int PatienceMs = 20000;
constexpr int SteadyMs = 20000;

// Stream 0 bursts 64 KiB on connection as Icecast does; stream 1 sends in
// real time from the first byte, so a buffering player waits ~2 s.
QString streamUrl(std::int64_t stream)
{
    return g_server->url(stream == 0 ? QStringLiteral("/live.mp3") : QStringLiteral("/slow.mp3"));
}

// Runs the event loop until done() or the time is up; onTick runs every ms.
bool spinUntil(const std::function<bool()>& done, int timeoutMs, const std::function<void()>& onTick = {})
{
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (onTick)
            onTick();
        if (done() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    return done();
}

void runEventLoopFor(int ms, const std::function<void()>& onTick = {})
{
    QEventLoop loop;
    QTimer tick;
    if (onTick) {
        QObject::connect(&tick, &QTimer::timeout, onTick);
        tick.start(100);
    }
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void useMpg123(bool mpg123)
{
    GstObjectPtr<GstPluginFeature> feature(gst_registry_lookup_feature(gst_registry_get(), "mpg123audiodec"));
    if (feature)
        gst_plugin_feature_set_rank(feature.get(), mpg123 ? GST_RANK_PRIMARY + 1 : GST_RANK_MARGINAL);
}

// The floor: playbin with the same sink, started and left alone.
class BarePlaybin {
public:
    BarePlaybin(const QString& url, SinkProbe& probe)
        : m_playbin(adoptElement(gst_element_factory_make("playbin", nullptr)))
        , m_bus(gst_element_get_bus(m_playbin.get()))
    {
        g_object_set(m_playbin.get(), "uri", url.toUtf8().constData(), "audio-sink", probe.makeSink(), nullptr);
        gst_element_set_state(m_playbin.get(), GST_STATE_PLAYING);
    }
    ~BarePlaybin() { gst_element_set_state(m_playbin.get(), GST_STATE_NULL); }
    BarePlaybin(const BarePlaybin&) = delete;
    BarePlaybin& operator=(const BarePlaybin&) = delete;

    void dropMessages()
    {
        while (GstMessagePtr message{gst_bus_pop(m_bus.get())}) {
        }
    }

private:
    GstObjectPtr<GstElement> m_playbin;
    GstObjectPtr<GstBus> m_bus;
};

struct FirstAudio {
    double arrived = 0;  // s to the first decoded buffer at the sink
    double rendered = 0; // s to the first buffer played out
};

double peakMemoryMiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// cold: the first play of the benchmark, untimed; it loads the plug-ins when
// the process has not played before (run one benchmark alone to see that).
void report(benchmark::State& state, const FirstAudio& cold, double renderedSum)
{
    state.counters["played_out_ms"] =
        benchmark::Counter(renderedSum * 1000 / static_cast<double>(state.iterations()));
    state.counters["cold_ms"] = benchmark::Counter(cold.arrived * 1000);
    state.counters["peak_rss_MiB"] = benchmark::Counter(peakMemoryMiB());
}

// Times each start after the warm-up one; a start that never plays ends the run.
template <typename start>
void timeFirstAudio(benchmark::State& state, const FirstAudio& cold, const start& once)
{
    double renderedSum = 0;
    for (auto _ : state) {
        const FirstAudio result = once();
        if (result.arrived <= 0) {
            state.SkipWithError("no audio");
            break;
        }
        state.SetIterationTime(result.arrived);
        renderedSum += result.rendered;
    }
    report(state, cold, renderedSum);
}

void BM_FirstAudio_Engine(benchmark::State& state)
{
    const QString url = streamUrl(state.range(0));
    SinkProbe probe;
    GstMediaEngine::Options options;
    options.makeAudioSink = [&probe] { return probe.makeSink(); };
    GstMediaEngine engine(nullptr, options);
    const auto once = [&] {
        probe.reset();
        const auto start = SinkProbe::Clock::now();
        engine.open(url);
        const bool played = spinUntil([&] { return probe.rendered(); }, PatienceMs);
        FirstAudio result{probe.arrivedAfter(start), probe.renderedAfter(start)};
        engine.stop();
        spinUntil([] { return false; }, 20); // let the old pipeline go
        return played ? result : FirstAudio{};
    };
    const FirstAudio cold = once(); // plug-ins loaded, connections warm
    timeFirstAudio(state, cold, once);
}

// range(1): 0 mpg123 as the engine ranks it, 1 FFmpeg's decoder as GStreamer
// ranks it.
void BM_FirstAudio_Playbin(benchmark::State& state)
{
    const QString url = streamUrl(state.range(0));
    useMpg123(state.range(1) == 0);
    SinkProbe probe;
    const auto once = [&] {
        probe.reset();
        const auto start = SinkProbe::Clock::now();
        BarePlaybin playbin(url, probe);
        const bool played = spinUntil([&] { return probe.rendered(); }, PatienceMs, [&] { playbin.dropMessages(); });
        return played ? FirstAudio{probe.arrivedAfter(start), probe.renderedAfter(start)} : FirstAudio{};
    };
    const FirstAudio cold = once();
    timeFirstAudio(state, cold, once);
    useMpg123(true);
}

void reportCpu(benchmark::State& state, double cpu)
{
    state.SetIterationTime(cpu);
    state.counters["cpu_percent"] = benchmark::Counter(cpu * 100.0 * 1000 / SteadyMs);
}

void BM_SteadyCpu_Engine(benchmark::State& state)
{
    SinkProbe probe;
    GstMediaEngine::Options options;
    options.makeAudioSink = [&probe] { return probe.makeSink(); };
    GstMediaEngine engine(nullptr, options);
    for (auto _ : state) {
        engine.open(streamUrl(0));
        if (!spinUntil([&] { return probe.rendered(); }, PatienceMs)) {
            state.SkipWithError("no audio");
            break;
        }
        const double before = cpuSeconds();
        runEventLoopFor(SteadyMs);
        reportCpu(state, cpuSeconds() - before);
        engine.stop();
    }
}

void BM_SteadyCpu_Playbin(benchmark::State& state)
{
    useMpg123(state.range(0) == 0);
    SinkProbe probe;
    for (auto _ : state) {
        BarePlaybin playbin(streamUrl(0), probe);
        if (!spinUntil([&] { return probe.rendered(); }, PatienceMs, [&] { playbin.dropMessages(); })) {
            state.SkipWithError("no audio");
            break;
        }
        const double before = cpuSeconds();
        runEventLoopFor(SteadyMs, [&] { playbin.dropMessages(); });
        reportCpu(state, cpuSeconds() - before);
    }
    useMpg123(true);
}

} // namespace

BENCHMARK(BM_FirstAudio_Engine)->Arg(0)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstAudio_Playbin)->Args({0, 0})->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstAudio_Playbin)->Args({0, 1})->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstAudio_Engine)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstAudio_Playbin)->Args({1, 0})->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SteadyCpu_Engine)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SteadyCpu_Playbin)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SteadyCpu_Playbin)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    // The server process is forked before this process starts any thread.
    StreamServerProcess server(argc, argv);
    if (!server.isRunning()) {
        std::fprintf(stderr, "the loopback stream server did not start\n");
        return 1;
    }
    g_server = &server;
    QCoreApplication app(argc, argv);
    MediaRuntime::ensureInitialized();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
