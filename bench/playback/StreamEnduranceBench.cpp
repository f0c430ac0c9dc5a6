// Half an hour of a stream that drops every minute and changes its title
// every five seconds, played by the player's reconnecting engine. Reports
// the resident memory at the start and at the end and, for every drop, how
// long the audio stopped: as the output saw it (a clocked fakesink), or with
// --sound-server as a listener hears it, at the sound server's null sink
// (the engine plays to the system output; the silences are taken at the
// sink's monitor, "null.monitor", one window of drop-every-seconds each,
// which holds one drop; bench/playback/endurance-at-sound-server.sh starts
// such a server).
//
//   bench/bench_stream_endurance [seconds [drop-every-seconds]] [--sound-server]   (default 1800 60)
//
// Targets: growth under 1 MB over the run; audio back within 1.5 s of every
// drop at the sound server, 5 s at the fakesink.

#include "bench/playback/OutputMonitor.h"
#include "bench/playback/StreamServerProcess.h"
#include "platform/media/GstMediaEngine.h"
#include "platform/media/MediaRuntime.h"
#include "platform/media/ReconnectingMediaEngine.h"
#include "tests/player/playback/support/GeneratedAudio.h"
#include "tests/player/playback/support/HandoffSink.h"
#include "tests/player/playback/support/IcecastServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr int TitleEveryMs = 5000;
constexpr int WarmUpMs = 15000; // the first connection settles before the start figure
constexpr qint64 TargetGrowthKiB = 1024;
constexpr qint64 TargetGapMs = 5000;
constexpr qint64 TargetHeardGapMs = 1500;

using Clock = std::chrono::steady_clock;

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Notes when each buffer reaches the output and the longest silence since
// the last look.
struct AudioWatch {
    std::atomic<qint64> lastBufferMs{0};
    std::atomic<qint64> longestGapMs{0};
    std::atomic<long> buffers{0};

    GstElement* makeSink() { return makeHandoffSink(onBuffer, this); }

    static void onBuffer(GstElement*, GstBuffer*, GstPad*, gpointer self)
    {
        auto* watch = static_cast<AudioWatch*>(self);
        const qint64 now = nowMs();
        const qint64 last = watch->lastBufferMs.exchange(now);
        if (last > 0)
            watch->longestGapMs = std::max(watch->longestGapMs.load(), now - last);
        ++watch->buffers;
    }
};

// The silences at the sound server, one window of a drop's period at a time,
// on a thread of its own until stopped.
class HeardSilences {
public:
    HeardSilences(int windowMs)
        : m_monitor("null.monitor")
        , m_thread([this, windowMs] {
            while (!m_stop) {
                const OutputMonitor::Silences window = m_monitor.silencesDuring(std::chrono::milliseconds(windowMs));
                if (m_stop)
                    break;
                std::lock_guard<std::mutex> guard(m_lock);
                m_longest.push_back(window.longestMs);
                std::printf("window %zu: longest silence heard %.0f ms\n", m_longest.size(), window.longestMs);
                std::fflush(stdout);
            }
        })
    {
    }
    ~HeardSilences()
    {
        m_stop = true;
        m_thread.join();
    }
    bool isCapturing() const { return m_monitor.isCapturing(); }
    // The longest silence of each window so far.
    std::vector<double> longest()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_longest;
    }

private:
    OutputMonitor m_monitor;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::vector<double> m_longest;
    std::thread m_thread;
};

void addDroppingStream(IcecastServer& server, int dropEveryMs)
{
    IcecastServer::Stream stream;
    stream.audio = generateMp3(4);
    // 128 kbit/s with a block every 8192 bytes: about two blocks a second.
    const int blocksPerTitle = TitleEveryMs * 128 / 8 / 8192;
    for (int i = 0; i <= dropEveryMs / TitleEveryMs; ++i)
        stream.titles << QStringLiteral("云雀星之声 – 第 %1 条新闻").arg(i + 1).toUtf8();
    stream.titleEvery = blocksPerTitle;
    stream.ending = IcecastServer::Stream::Ending::Close;
    stream.endAfterMs = dropEveryMs;
    server.addStream(QStringLiteral("/endurance.mp3"), stream);
}

} // namespace

int main(int argc, char* argv[])
{
    const bool atSoundServer = argc > 1 && std::strcmp(argv[argc - 1], "--sound-server") == 0;
    if (atSoundServer)
        --argc;
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1800;
    const int dropEveryMs = (argc > 2 ? std::max(2, std::atoi(argv[2])) : 60) * 1000;
    StreamServerProcess server(argc, argv, [dropEveryMs](IcecastServer& radio) { addDroppingStream(radio, dropEveryMs); });
    QCoreApplication app(argc, argv);
    if (!server.isRunning() || !MediaRuntime::hasPlaybackElements()) {
        std::fprintf(stderr, "no loopback stream or no playbin\n");
        return 2;
    }

    AudioWatch audio;
    GstMediaEngine::Options options;
    std::unique_ptr<HeardSilences> heard;
    if (atSoundServer) {
        heard = std::make_unique<HeardSilences>(dropEveryMs);
        if (!heard->isCapturing()) {
            std::fprintf(stderr, "cannot listen to null.monitor (no sound server with a null sink?)\n");
            return 2;
        }
    } else {
        options.makeAudioSink = [&audio] { return audio.makeSink(); };
    }
    ReconnectingMediaEngine engine(std::make_unique<GstMediaEngine>(nullptr, options));

    int drops = 0;
    int titles = 0;
    qint64 worstGapMs = 0;
    int slowReturns = 0;
    bool awaitingAudio = false; // a drop whose return is not yet measured
    QObject::connect(&engine, &MediaEngine::streamTitleChanged, [&](const QString& title) { titles += !title.isEmpty(); });
    QObject::connect(&engine, &MediaEngine::stateChanged, [&](MediaEngine::State state) {
        if (state == MediaEngine::State::Reconnecting) {
            ++drops;
            awaitingAudio = true;
            audio.longestGapMs = 0;
        } else if (state == MediaEngine::State::Playing && awaitingAudio) {
            awaitingAudio = false;
            // The silence is over once the next buffers flow; looked at a little later.
            QTimer::singleShot(3000, [&, drop = drops] {
                if (heard)
                    return; // taken at the sound server instead
                const qint64 gap = audio.longestGapMs;
                worstGapMs = std::max(worstGapMs, gap);
                slowReturns += gap > TargetGapMs;
                std::printf("drop %d: audio stopped for %lld ms\n", drop, static_cast<long long>(gap));
                std::fflush(stdout);
            });
        } else if (state == MediaEngine::State::Failed || state == MediaEngine::State::Stopped) {
            std::printf("the stream ended: %s\n", qPrintable(engine.lastError().text));
            app.exit(1);
        }
    });

    qint64 startKiB = -1;
    engine.open(server.url(QStringLiteral("/endurance.mp3")));
    QTimer::singleShot(WarmUpMs, [&] { startKiB = residentKiB(); });
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    const int result = app.exec();
    const qint64 endKiB = residentKiB();
    engine.close();

    std::printf("run %d s: %d drops, %d titles, %ld buffers played\n", seconds, drops, titles, audio.buffers.load());
    std::printf("RSS after %d s %lld KiB, at the end %lld KiB, growth %lld KiB (target < %lld)\n", WarmUpMs / 1000,
                static_cast<long long>(startKiB), static_cast<long long>(endKiB),
                static_cast<long long>(endKiB - startKiB), static_cast<long long>(TargetGrowthKiB));
    if (heard) {
        // The first window holds the start, not a drop.
        std::vector<double> windows = heard->longest();
        heard.reset();
        if (!windows.empty())
            windows.erase(windows.begin());
        std::sort(windows.begin(), windows.end());
        const double median = windows.empty() ? 0 : windows[windows.size() / 2];
        worstGapMs = windows.empty() ? 0 : qint64(windows.back());
        slowReturns = int(std::count_if(windows.begin(), windows.end(), [](double ms) { return ms > TargetHeardGapMs; }));
        std::printf("heard at the sound server: median silence at a drop %.0f ms, longest %lld ms (target < %lld), "
                    "%d drops over it\n",
                    median, static_cast<long long>(worstGapMs), static_cast<long long>(TargetHeardGapMs), slowReturns);
    } else {
        std::printf("longest silence at a drop %lld ms (target < %lld), %d drops over it\n",
                    static_cast<long long>(worstGapMs), static_cast<long long>(TargetGapMs), slowReturns);
    }
    const bool met = result == 0 && endKiB - startKiB < TargetGrowthKiB && slowReturns == 0;
    return met ? 0 : 1;
}
