#pragma once
// A clocked fakesink that counts the buffers played out and the breaks
// between them: a buffer flagged as a discontinuity, or one that does not
// start where the last one ended.

#include <gst/gst.h>

#include <atomic>

struct ContinuityMeter {
    std::atomic<int> buffers{0};
    std::atomic<int> breaks{0};
    GstClockTime expected = GST_CLOCK_TIME_NONE; // streaming thread only

    // A new floating sink reporting to this meter, which must outlive it;
    // one meter may serve the sinks of several pipelines in turn.
    GstElement* makeSink();

private:
    static void handoffCallback(GstElement* sink, GstBuffer* buffer, GstPad* pad, gpointer self);
};
