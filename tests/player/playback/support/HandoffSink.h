#pragma once
// A clocked fakesink that hands every buffer it plays out to a callback
// (on the streaming thread), for meters that watch the output.

#include <gst/gst.h>

using BufferCallback = void (*)(GstElement* sink, GstBuffer* buffer, GstPad* pad, gpointer data);

// A new floating sink; data must outlive it.
inline GstElement* makeHandoffSink(BufferCallback onBuffer, gpointer data)
{
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(sink, "sync", TRUE, "signal-handoffs", TRUE, nullptr);
    g_signal_connect(sink, "handoff", G_CALLBACK(onBuffer), data);
    return sink;
}
