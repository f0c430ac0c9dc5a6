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
    GstElement* MakeSink();
    void Reset();
    bool Arrived() const { return FArrived.load() != 0; }
    bool Rendered() const { return FRendered.load() != 0; }
    // Seconds from start to the first arrival / the first rendering.
    double ArrivedAfter(Clock::time_point start) const { return Since(start, FArrived.load()); }
    double RenderedAfter(Clock::time_point start) const { return Since(start, FRendered.load()); }

private:
    static GstPadProbeReturn BufferCallback(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    static void HandoffCallback(GstElement* sink, GstBuffer* buffer, GstPad* pad, gpointer self);
    static void Note(std::atomic<Clock::rep>& slot);
    static double Since(Clock::time_point start, Clock::rep at);

    std::atomic<Clock::rep> FArrived{0};
    std::atomic<Clock::rep> FRendered{0};
};
