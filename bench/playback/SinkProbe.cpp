/*
 * Two callbacks on one fakesink, run as buffers stream through it, each stamp an atomic slot that
 * the measuring code polls, so no lock is needed.
 */
#include "bench/playback/SinkProbe.h"

#include "platform/media/GstHandles.h"

GstElement* SinkProbe::makeSink()
{
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(sink, "sync", TRUE, "signal-handoffs", TRUE, nullptr);
    GstObjectPtr<GstPad> pad(gst_element_get_static_pad(sink, "sink"));
    // The pad probe sees a buffer before the sink waits for its clock time; handoff comes after
    // that wait.
    gst_pad_add_probe(pad.get(), GST_PAD_PROBE_TYPE_BUFFER, bufferCallback, this, nullptr);
    // The handler goes with the sink; nothing else holds the sink.
    g_signal_connect(sink, "handoff", G_CALLBACK(handoffCallback), this);
    return sink;
}

void SinkProbe::reset()
{
    m_arrived = 0;
    m_rendered = 0;
}

GstPadProbeReturn SinkProbe::bufferCallback(GstPad*, GstPadProbeInfo*, gpointer self)
{
    note(static_cast<SinkProbe*>(self)->m_arrived);
    return GST_PAD_PROBE_OK;
}

void SinkProbe::handoffCallback(GstElement*, GstBuffer*, GstPad*, gpointer self)
{
    note(static_cast<SinkProbe*>(self)->m_rendered);
}

void SinkProbe::note(std::atomic<Clock::rep>& slot)
{
    // Zero means not yet noted, so the exchange succeeds for the first buffer after a reset and
    // later ones leave its time alone.
    Clock::rep expected = 0;
    slot.compare_exchange_strong(expected, Clock::now().time_since_epoch().count());
}

double SinkProbe::since(Clock::time_point start, Clock::rep at)
{
    return std::chrono::duration<double>(Clock::time_point(Clock::duration(at)) - start).count();
}
