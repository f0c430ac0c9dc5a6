// Listens to a sound server's monitor source, as first_audio_watch does, and
// also tells one tone from another, so that a station change can be timed
// while the first station still plays (first_audio_watch waits for silence
// first). Answers, one line each, commands read from standard input:
//
//   tone HZ COMMAND  runs COMMAND with /bin/sh and prints "tone_ms N": the
//                    time from just before it ran to the first 10 ms of
//                    output whose sound is mostly a sine of HZ (or "none").
//   silences SECONDS prints "silences N longest_ms L median_ms M all A,B,…":
//                    every silence of 10 ms or more over that time, in ms.
//
//   tone_watch DEVICE     (e.g. null.monitor)
//
// Prints "ready" once it hears the output. The capture is the same as
// first_audio_watch's (5 ms fragments), so its own delay is the same for
// every program measured; a tone is known after one 10 ms block, whose
// start is the time reported.

#include "platform/media/GstHandles.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int Rate = 44100;
constexpr int BlockFrames = Rate / 100; // 10 ms
constexpr int QuietBelow = 64;          // as OutputMonitor: a sine's zero crossings pass below
constexpr double MinimumSilenceMs = 10;

class ToneMonitor {
public:
    explicit ToneMonitor(const char* device)
    {
        const gchar* description =
            "pulsesrc name=source buffer-time=40000 latency-time=5000 "
            "! audio/x-raw,format=S16LE,rate=44100,channels=2 ! appsink name=sink sync=false emit-signals=true";
        GError* error = nullptr;
        GstElement* pipeline = gst_parse_launch(description, &error);
        if (error) {
            g_printerr("cannot capture: %s\n", error->message);
            g_error_free(error);
            if (pipeline)
                gst_object_unref(pipeline);
            return;
        }
        m_pipeline.reset(pipeline);
        GstObjectPtr<GstElement> source(gst_bin_get_by_name(GST_BIN(pipeline), "source"));
        g_object_set(source.get(), "device", device, nullptr);
        GstObjectPtr<GstElement> sink(gst_bin_get_by_name(GST_BIN(pipeline), "sink"));
        g_signal_connect(sink.get(), "new-sample", G_CALLBACK(newSample), this);
        if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
            m_pipeline.reset();
    }
    ~ToneMonitor()
    {
        if (m_pipeline)
            gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
    }
    ToneMonitor(const ToneMonitor&) = delete;
    ToneMonitor& operator=(const ToneMonitor&) = delete;

    bool isCapturing() const { return m_pipeline != nullptr; }

    bool waitForAnyOutput(std::chrono::milliseconds patience)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, patience, [&] { return m_framesSeen > 0; });
    }

    // The start of the first block after start in which a sine of hz
    // carries most of the sound.
    bool waitForTone(double hz, Clock::time_point start, std::chrono::milliseconds patience, Clock::time_point& heard)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_toneHz = hz;
        m_toneAfter = start;
        m_toneHeard = false;
        const bool found = m_changed.wait_for(lock, patience, [&] { return m_toneHeard; });
        m_toneHz = 0;
        heard = m_toneAt;
        return found;
    }

    std::vector<double> silencesDuring(std::chrono::milliseconds span)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_silences.clear();
        }
        std::this_thread::sleep_for(span);
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<double> silences = m_silences;
        const double runningMs = 1000.0 * static_cast<double>(m_quietFrames) / Rate;
        if (runningMs >= MinimumSilenceMs)
            silences.push_back(runningMs);
        return silences;
    }

private:
    static GstFlowReturn newSample(GstElement* sink, gpointer self)
    {
        const auto arrived = Clock::now();
        GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink));
        if (!sample)
            return GST_FLOW_OK;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            static_cast<ToneMonitor*>(self)->take(reinterpret_cast<const std::int16_t*>(map.data),
                                                  map.size / (2 * sizeof(std::int16_t)), arrived);
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    }

    void take(const std::int16_t* samples, std::size_t frames, Clock::time_point arrived)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (std::size_t frame = 0; frame < frames; ++frame) {
            // A frame was played as long before its buffer arrived as the
            // frames after it in the buffer last.
            const auto playedAt = arrived - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                                static_cast<double>(frames - frame) / Rate));
            const int left = samples[2 * frame];
            const int right = samples[2 * frame + 1];
            if (std::abs(left) < QuietBelow && std::abs(right) < QuietBelow) {
                ++m_quietFrames;
            } else {
                const double silentMs = 1000.0 * static_cast<double>(m_quietFrames) / Rate;
                if (silentMs >= MinimumSilenceMs && m_framesSeen > m_quietFrames)
                    m_silences.push_back(silentMs);
                m_quietFrames = 0;
            }
            ++m_framesSeen;
            addToBlock(0.5 * (left + right), playedAt);
        }
        m_changed.notify_all();
    }

    // Goertzel's single-frequency transform over 10 ms blocks: the share of
    // the block's energy at m_toneHz is near 1 for that sine alone and near
    // 0 for a sine a few hundred hertz away or for silence.
    void addToBlock(double sample, Clock::time_point playedAt)
    {
        if (m_toneHz <= 0)
            return;
        if (m_blockFrames == 0) {
            m_blockStart = playedAt;
            m_s1 = m_s2 = m_energy = 0;
            m_coefficient = 2 * std::cos(2 * M_PI * m_toneHz / Rate);
        }
        const double s = sample + m_coefficient * m_s1 - m_s2;
        m_s2 = m_s1;
        m_s1 = s;
        m_energy += sample * sample;
        if (++m_blockFrames < BlockFrames)
            return;
        m_blockFrames = 0;
        const double power = m_s1 * m_s1 + m_s2 * m_s2 - m_coefficient * m_s1 * m_s2;
        const double loudEnough = static_cast<double>(QuietBelow) * QuietBelow * BlockFrames;
        const double share = m_energy > loudEnough ? 2 * power / (BlockFrames * m_energy) : 0;
        if (share > 0.5 && m_blockStart > m_toneAfter && !m_toneHeard) {
            m_toneHeard = true;
            m_toneAt = m_blockStart;
        }
    }

    GstObjectPtr<GstElement> m_pipeline;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::int64_t m_framesSeen = 0;
    std::int64_t m_quietFrames = 0;
    std::vector<double> m_silences;
    double m_toneHz = 0;
    Clock::time_point m_toneAfter{};
    bool m_toneHeard = false;
    Clock::time_point m_toneAt{};
    int m_blockFrames = 0;
    Clock::time_point m_blockStart{};
    double m_coefficient = 0, m_s1 = 0, m_s2 = 0, m_energy = 0;
};

pid_t runShell(const std::string& command)
{
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t child = -1;
    if (::posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return -1;
    return child;
}

void timeTone(ToneMonitor& monitor, const std::string& arguments)
{
    const std::size_t space = arguments.find(' ');
    const double hz = std::atof(arguments.substr(0, space).c_str());
    const std::string command = space == std::string::npos ? std::string() : arguments.substr(space + 1);
    const auto start = Clock::now();
    const pid_t child = runShell(command);
    Clock::time_point heard;
    if (child > 0 && hz > 0 && monitor.waitForTone(hz, start, 30s, heard))
        std::printf("tone_ms %.1f\n", std::chrono::duration<double, std::milli>(heard - start).count());
    else
        std::printf("tone_ms none\n");
    if (child > 0)
        ::waitpid(child, nullptr, 0);
}

void listSilences(ToneMonitor& monitor, int seconds)
{
    std::vector<double> silences = monitor.silencesDuring(std::chrono::seconds(seconds));
    std::string all;
    for (const double ms : silences)
        all += (all.empty() ? "" : ",") + std::to_string(static_cast<long>(std::lround(ms)));
    std::sort(silences.begin(), silences.end());
    const double longest = silences.empty() ? 0 : silences.back();
    const double median = silences.empty() ? 0 : silences[silences.size() / 2];
    std::printf("silences %zu longest_ms %.1f median_ms %.1f all %s\n", silences.size(), longest, median,
                all.empty() ? "-" : all.c_str());
}

} // namespace

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tone_watch DEVICE\n");
        return 2;
    }
    ToneMonitor monitor(argv[1]);
    if (!monitor.isCapturing() || !monitor.waitForAnyOutput(10s)) {
        std::fprintf(stderr, "cannot listen to %s\n", argv[1]);
        return 1;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("ready\n");
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("tone ", 0) == 0)
            timeTone(monitor, line.substr(5));
        else if (line.rfind("silences ", 0) == 0)
            listSilences(monitor, std::stoi(line.substr(9)));
        else
            std::printf("unknown command\n");
    }
    return 0;
}
