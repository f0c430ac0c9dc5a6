#include "SinkProbe.h"

#include "GstHandles.h"

GstElement* SinkProbe::MakeSink()
{
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(sink, "sync", TRUE, "signal-handoffs", TRUE, nullptr);
    GstObjectPtr<GstPad> pad(gst_element_get_static_pad(sink, "sink"));
    gst_pad_add_probe(pad.get(), GST_PAD_PROBE_TYPE_BUFFER, BufferCallback, this, nullptr);
    // The handler goes with the sink; nothing else holds the sink.
    g_signal_connect(sink, "handoff", G_CALLBACK(HandoffCallback), this);
    return sink;
}

void SinkProbe::Reset()
{
    FArrived = 0;
    FRendered = 0;
}

GstPadProbeReturn SinkProbe::BufferCallback(GstPad*, GstPadProbeInfo*, gpointer self)
{
    Note(static_cast<SinkProbe*>(self)->FArrived);
    return GST_PAD_PROBE_OK;
}

void SinkProbe::HandoffCallback(GstElement*, GstBuffer*, GstPad*, gpointer self)
{
    Note(static_cast<SinkProbe*>(self)->FRendered);
}

void SinkProbe::Note(std::atomic<Clock::rep>& slot)
{
    Clock::rep expected = 0;
    slot.compare_exchange_strong(expected, Clock::now().time_since_epoch().count());
}

double SinkProbe::Since(Clock::time_point start, Clock::rep at)
{
    return std::chrono::duration<double>(Clock::time_point(Clock::duration(at)) - start).count();
}
