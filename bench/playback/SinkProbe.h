#pragma once
// A clocked fakesink that notes when the first decoded buffer reaches it and
// when the first one is rendered (played out in real time).

#include <gst/gst.h>

#include <atomic>
#include <chrono>

class SinkProbe {
public:
    using Clock = std::chrono::steady_clock;

    // A new floating "fakesink sync=true" reporting to this probe, which
    // must outlive it.
    GstElement* makeSink();
    void reset();
    bool arrived() const { return m_arrived.load() != 0; }
    bool rendered() const { return m_rendered.load() != 0; }
    // Seconds from start to the first arrival / the first rendering.
    double arrivedAfter(Clock::time_point start) const { return since(start, m_arrived.load()); }
    double renderedAfter(Clock::time_point start) const { return since(start, m_rendered.load()); }

private:
    static GstPadProbeReturn bufferCallback(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    static void handoffCallback(GstElement* sink, GstBuffer* buffer, GstPad* pad, gpointer self);
    static void note(std::atomic<Clock::rep>& slot);
    static double since(Clock::time_point start, Clock::rep at);

    std::atomic<Clock::rep> m_arrived{0};
    std::atomic<Clock::rep> m_rendered{0};
};
