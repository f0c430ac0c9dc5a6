/*
 * Captures a sound device through a GStreamer pipeline and times the sounds and silences in it.
 * GStreamer's streaming thread brings each buffer through newSample to take, which updates the
 * quiet-frame count, the last onset and the silence totals under m_mutex and wakes the waiting
 * callers. An onset is recorded only for the first sound or after a long enough silence, so wait
 * for silence before timing a new sound.
 */
#include "bench/playback/OutputMonitor.h"

#include <gst/app/gstappsink.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

OutputMonitor::OutputMonitor(const char* device)
{
    // Short capture fragments: a frame is seen at most a few ms after it
    // was played, the same for every program measured.
    const gchar* description =
        "pulsesrc name=source buffer-time=40000 latency-time=5000 "
        "! audio/x-raw,format=S16LE,rate=44100,channels=2 ! appsink name=sink sync=false emit-signals=true";
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description, &error);
    if (error) {
        g_printerr("cannot capture: %s\n", error->message);
        g_error_free(error);
        // A parse error can still come with a partly built pipeline, which has to be released too.
        if (pipeline)
            gst_object_unref(pipeline);
        return;
    }
    m_pipeline.reset(pipeline);
    GstObjectPtr<GstElement> source(gst_bin_get_by_name(GST_BIN(pipeline), "source"));
    g_object_set(source.get(), "device", device, nullptr);
    GstObjectPtr<GstElement> sink(gst_bin_get_by_name(GST_BIN(pipeline), "sink"));
    g_signal_connect(sink.get(), "new-sample", G_CALLBACK(newSample), this);
    // The device and the callback must be set before this, since capture starts here.
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        m_pipeline.reset();
}

OutputMonitor::~OutputMonitor()
{
    // Stops the streaming thread before the members go, so newSample cannot run on a destroyed
    // object.
    if (m_pipeline)
        gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
}

GstFlowReturn OutputMonitor::newSample(GstElement* sink, gpointer self)
{
    // Taken before pulling and mapping, so that their cost does not shift the onset.
    const auto arrived = Clock::now();
    GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink));
    if (!sample)
        return GST_FLOW_OK;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const std::size_t frames = map.size / (2 * sizeof(std::int16_t));
        static_cast<OutputMonitor*>(self)->take(reinterpret_cast<const std::int16_t*>(map.data), frames, 2, arrived);
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

void OutputMonitor::take(const std::int16_t* samples, std::size_t frames, int channels, Clock::time_point arrived)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        bool loud = false;
        for (int channel = 0; channel < channels; ++channel)
            loud = loud || std::abs(samples[frame * channels + channel]) >= QuietBelow;
        if (!loud) {
            ++m_quietFrames;
            continue;
        }
        // The count runs on across buffers: 441 quiet frames at 44100 a second make 10 ms. Shorter
        // dips, such as a wave crossing zero, start no new onset.
        const double silentMs = 1000.0 * static_cast<double>(m_quietFrames) / Rate;
        if (silentMs >= MinimumSilenceMs || !m_soundSeen) {
            // The frame was played as long before its buffer arrived as
            // the frames after it in the buffer last.
            const auto later = std::chrono::duration<double>(static_cast<double>(frames - frame) / Rate);
            // With 320 frames in the buffer and the first loud one at 100, the onset lies 220
            // frames, about 5 ms, before arrival.
            m_onset = arrived - std::chrono::duration_cast<Clock::duration>(later);
            if (m_soundSeen) {
                ++m_silences.count;
                m_silences.longestMs = std::max(m_silences.longestMs, silentMs);
            }
        }
        m_soundSeen = true;
        m_quietFrames = 0;
    }
    m_changed.notify_all();
}

bool OutputMonitor::waitForSilence(double silentMs, std::chrono::milliseconds patience)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Silence is counted in captured frames, so a capture that delivers nothing times out instead
    // of passing as silent.
    return m_changed.wait_for(lock, patience, [&] { return 1000.0 * static_cast<double>(m_quietFrames) / Rate >= silentMs; });
}

bool OutputMonitor::waitForSound(Clock::time_point start, std::chrono::milliseconds patience, Clock::time_point& heard)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_changed.wait_for(lock, patience, [&] { return m_onset > start; }))
        return false;
    heard = m_onset;
    return true;
}

OutputMonitor::Silences OutputMonitor::silencesDuring(std::chrono::milliseconds span)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // m_quietFrames is kept, so a silence already running counts with its full length.
        m_silences = {};
    }
    // Sleeps without the lock, because take needs it to go on counting.
    std::this_thread::sleep_for(span);
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Works on a copy: take will count the running silence itself once it ends.
    Silences silences = m_silences;
    // A silence still going on at the end counts too.
    const double runningMs = 1000.0 * static_cast<double>(m_quietFrames) / Rate;
    if (runningMs >= MinimumSilenceMs) {
        ++silences.count;
        silences.longestMs = std::max(silences.longestMs, runningMs);
    }
    return silences;
}
