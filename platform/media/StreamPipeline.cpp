#include "platform/media/StreamPipeline.h"

#include "platform/ThreadHandOff.h"
#include "platform/media/StreamDecoding.h"

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <mutex>

// Shared between the bus (streaming threads), the queued deliveries and the
// pipeline. open guards posting; alive, read only in the receiver's thread,
// drops deliveries already queued when the pipeline goes.
struct StreamPipeline::Relay {
    std::mutex lock;
    bool open = false;
    GstElement* pipeline = nullptr; // not owned; valid while open
    GstElement* automaticOutput = nullptr; // the system's, when made here; not owned; valid while open
    QObject* receiver = nullptr;
    StreamPipeline::MessageHandler onMessage;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::shared_ptr<HttpSourceSession> httpSession; // set before the first message, then only read
    // The audio output's input, held until the network buffer first fills.
    GstObjectPtr<GstElement> networkBuffer; // the pipeline's queue2, once made
    bool outputReleased = false;
    GstObjectPtr<GstPad> heldPad;
    gulong heldProbe = 0; // 0 once removed
    // Set by the streaming threads whenever the length may have changed.
    std::atomic<bool> durationStale{true};
};

namespace {

constexpr const char* SourceEndedName = "ondalo-source-ended";

// Only what the engine acts on crosses to the owner's thread.
bool isWanted(GstMessage* message, GstElement* pipeline, GstElement* automaticOutput)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR:
    case GST_MESSAGE_EOS:
    case GST_MESSAGE_BUFFERING:
    case GST_MESSAGE_TAG:
    case GST_MESSAGE_STREAM_START:
    case GST_MESSAGE_ASYNC_DONE:
        return true;
    case GST_MESSAGE_STATE_CHANGED:
        return GST_MESSAGE_SRC(message) == GST_OBJECT(pipeline);
    case GST_MESSAGE_WARNING:
        // The system's automatic output warns when no output opened and
        // it plays into nothing instead.
        return automaticOutput && GST_MESSAGE_SRC(message) == GST_OBJECT(automaticOutput);
    case GST_MESSAGE_ELEMENT:
        return gst_message_has_name(message, "http-headers");
    case GST_MESSAGE_APPLICATION:
        return gst_message_has_name(message, SourceEndedName);
    default:
        return false;
    }
}

using SharedRelay = std::shared_ptr<StreamPipeline::Relay>;

void deleteRelay(gpointer data)
{
    delete static_cast<SharedRelay*>(data);
}

// The system output's buffer at the sound server: its default of 200 ms runs
// dry whenever the machine keeps the player from writing for longer (a
// build, an update), and a radio loses nothing by a longer one. The first
// samples still play at once (the output starts on its first write, not on
// a full buffer), and the volume and a stop act at the server at once.
constexpr gint64 OutputBufferMicroseconds = 1000000;

void lengthenOutputBuffer(GstElement* element)
{
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(element), "buffer-time"))
        g_object_set(element, "buffer-time", OutputBufferMicroseconds, nullptr);
}

// The system's automatic output picks its element when it starts, inside itself.
void lengthenChosenOutputBuffer(GstBin*, GstBin*, GstElement* element, gpointer)
{
    lengthenOutputBuffer(element);
}

// The HTTP source's end of stream, seen as it leaves the source rather than
// once the network buffer has played out: the owner may open the stream
// again while the output still plays what the buffer holds.
GstPadProbeReturn noteSourceEnd(GstPad* pad, GstPadProbeInfo* info, gpointer)
{
    if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_EOS) {
        GstObjectPtr<GstElement> source(gst_pad_get_parent_element(pad));
        if (source)
            gst_element_post_message(source.get(), gst_message_new_application(GST_OBJECT(source.get()),
                                                                             gst_structure_new_empty(SourceEndedName)));
    }
    return GST_PAD_PROBE_OK;
}

GstPadProbeReturn holdOutput(GstPad*, GstPadProbeInfo*, gpointer data)
{
    StreamPipeline::Relay& relay = **static_cast<SharedRelay*>(data);
    std::lock_guard<std::mutex> guard(relay.lock);
    if (relay.networkBuffer && !relay.outputReleased)
        return GST_PAD_PROBE_OK; // stays held until releaseOutput()
    relay.heldProbe = 0;
    return GST_PAD_PROBE_REMOVE;
}

// A stream's first samples may be stamped well after the start of their
// segment (an MPEG-TS muxer's delay: 0.7 s in ffmpeg's segments of a live
// list), and the output would play that long a silence before them. A radio
// has nothing to wait for there: the output is shifted to play its first
// samples at once, and everything after them as they were stamped.
GstPadProbeReturn playFirstSamplesAtOnce(GstPad* pad, GstPadProbeInfo* info, gpointer output)
{
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    GstEventPtr segmentEvent(gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0));
    if (!segmentEvent || !GST_BUFFER_PTS_IS_VALID(buffer))
        return GST_PAD_PROBE_REMOVE;
    const GstSegment* segment = nullptr;
    gst_event_parse_segment(segmentEvent.get(), &segment);
    if (segment->format != GST_FORMAT_TIME)
        return GST_PAD_PROBE_REMOVE;
    const guint64 late = gst_segment_to_running_time(segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
    if (late != GST_CLOCK_TIME_NONE && late > 0)
        g_object_set(output, "ts-offset", -static_cast<gint64>(late), nullptr);
    return GST_PAD_PROBE_REMOVE;
}

// A segment list's reader (GStreamer's adaptive demuxer, under hlsdemux)
// starts its tasks when the end of the list reaches its input. Stopped by
// the pipeline while the list's source still delivers that end, it starts
// them again after it stopped them, and its list-update task runs on into
// the freed element.
bool readsSegmentList(GstElement* pipeline)
{
    const GType adaptive = g_type_from_name("GstAdaptiveDemux");
    if (!adaptive)
        return false;
    GstIterator* elements = gst_bin_iterate_recurse(GST_BIN(pipeline));
    GValue found = G_VALUE_INIT;
    // The search starts again by itself when a decoder plugs an element meanwhile.
    const bool reads = gst_iterator_find_custom(
        elements,
        [](gconstpointer item, gconstpointer type) {
            return G_TYPE_CHECK_INSTANCE_TYPE(g_value_get_object(static_cast<const GValue*>(item)),
                                              *static_cast<const GType*>(type))
                ? 0
                : 1;
        },
        &found, const_cast<GType*>(&adaptive));
    if (reads)
        g_value_unset(&found);
    gst_iterator_free(elements);
    return reads;
}

// Conversion, volume and the output, linked in the pipeline; false when an
// element is missing.
bool addOutputChain(GstBin* pipeline, GstElement* output, GstElement*& volume, GstObjectPtr<GstPad>& input)
{
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    volume = gst_element_factory_make("volume", nullptr);
    if (!convert || !resample || !volume || !output) {
        adoptElement(convert);
        adoptElement(resample);
        adoptElement(volume);
        volume = nullptr;
        return false;
    }
    gst_bin_add_many(pipeline, convert, resample, volume, output, nullptr);
    input.reset(gst_element_get_static_pad(convert, "sink"));
    return gst_element_link_many(convert, resample, volume, output, nullptr);
}

} // namespace

StreamPipeline::StreamPipeline(const QString& uri, GstObjectPtr<GstElement> audioSink, double volume,
                               QObject* receiver, MessageHandler onMessage,
                               std::shared_ptr<HttpSourceSession> httpSession)
    : m_pipeline(adoptElement(gst_pipeline_new(nullptr)))
    , m_relay(std::make_shared<Relay>())
{
    // The system's output is made here rather than left to GStreamer, so
    // that its input can be held.
    const bool automatic = !audioSink;
    if (automatic)
        audioSink = adoptElement(gst_element_factory_make("autoaudiosink", nullptr));
    if (GST_IS_BIN(audioSink.get()))
        g_signal_connect(audioSink.get(), "deep-element-added", G_CALLBACK(lengthenChosenOutputBuffer), nullptr);
    else if (audioSink)
        lengthenOutputBuffer(audioSink.get());
    GstObjectPtr<GstPad> input;
    if (!m_pipeline || !addOutputChain(GST_BIN(m_pipeline.get()), audioSink.get(), m_volume, input)
        || !(m_reader = StreamDecoding::add(GST_BIN(m_pipeline.get()), uri, input.get()))) {
        m_pipeline.reset(); // element() tells
        return;
    }
    g_object_set(m_volume, "volume", volume, nullptr);
    m_audioSink.reset(GST_ELEMENT(gst_object_ref(audioSink.get())));
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(audioSink.get()), "ts-offset"))
        gst_pad_add_probe(input.get(), GST_PAD_PROBE_TYPE_BUFFER, playFirstSamplesAtOnce,
                          gst_object_ref(audioSink.get()), gst_object_unref);

    m_relay->open = true;
    m_relay->pipeline = m_pipeline.get();
    if (automatic)
        m_relay->automaticOutput = m_audioSink.get();
    m_relay->receiver = receiver;
    m_relay->onMessage = std::move(onMessage);
    m_relay->httpSession = std::move(httpSession);
    GstObjectPtr<GstBus> bus(gst_element_get_bus(m_pipeline.get()));
    auto* handed = new SharedRelay(m_relay);
    ThreadHandOff::sent(handed); // the bus hands it to the streaming threads under a lock of GLib's
    gst_bus_set_sync_handler(bus.get(), busSyncCallback, handed, deleteRelay);
    // A network stream's buffer fills before anything reaches the audio
    // output. An output that prerolled first and then waited for the buffer
    // would schedule its first samples as far ahead as it waited (the sound
    // server's clock runs from the preroll on): a silence after the wait.
    m_relay->networkBuffer.reset(gst_bin_get_by_name(GST_BIN(m_pipeline.get()), StreamDecoding::NetworkBufferName));
    if (m_relay->networkBuffer && StreamDecoding::isSource(m_reader, GST_OBJECT(m_reader))) {
        GstObjectPtr<GstPad> sourceOutput(gst_element_get_static_pad(m_reader, "src"));
        if (sourceOutput)
            gst_pad_add_probe(sourceOutput.get(), GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, noteSourceEnd, nullptr, nullptr);
    }
    m_relay->heldPad.reset(gst_element_get_static_pad(audioSink.get(), "sink"));
    if (m_relay->heldPad)
        m_relay->heldProbe = gst_pad_add_probe(m_relay->heldPad.get(), GST_PAD_PROBE_TYPE_BLOCK_DOWNSTREAM,
                                               holdOutput, new SharedRelay(m_relay), deleteRelay);
}

StreamPipeline::~StreamPipeline()
{
    {
        std::lock_guard<std::mutex> guard(m_relay->lock);
        m_relay->open = false;
        *m_relay->alive = false;
    }
    if (!m_pipeline)
        return;
    releaseOutput(); // no streaming thread stays parked at the output
    // The list's source stops first, so that nothing reaches the list's
    // reader once it stops. The reader only gathers the list, so the
    // source's thread never waits inside it and ends at once (a source
    // whose thread decodes into the network buffer could wait there: it
    // stops after the buffer, in the pipeline's own order).
    if (readsSegmentList(m_pipeline.get()))
        gst_element_set_state(m_reader, GST_STATE_NULL);
    // The last reference goes only once every streaming thread has stopped:
    // the change to NULL is waited for, whatever it answered.
    if (gst_element_set_state(m_pipeline.get(), GST_STATE_NULL) == GST_STATE_CHANGE_ASYNC)
        gst_element_get_state(m_pipeline.get(), nullptr, nullptr, GST_CLOCK_TIME_NONE);
    GstObjectPtr<GstBus> bus(gst_element_get_bus(m_pipeline.get()));
    gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
    std::lock_guard<std::mutex> guard(m_relay->lock);
    m_relay->networkBuffer.reset();
    m_relay->heldPad.reset();
}

bool StreamPipeline::start()
{
    if (!m_pipeline)
        return false;
    // PAUSED first: PLAYING is left to the owner, once the network buffer
    // has let the output go or the pipeline has prerolled.
    const GstStateChangeReturn result = gst_element_set_state(m_pipeline.get(), GST_STATE_PAUSED);
    m_live = result == GST_STATE_CHANGE_NO_PREROLL;
    if (m_live) {
        releaseOutput(); // a live source is not buffered ahead
        play();
    }
    return result != GST_STATE_CHANGE_FAILURE;
}

void StreamPipeline::releaseOutput()
{
    std::lock_guard<std::mutex> guard(m_relay->lock);
    m_relay->outputReleased = true;
    if (m_relay->heldProbe != 0)
        gst_pad_remove_probe(m_relay->heldPad.get(), m_relay->heldProbe);
    m_relay->heldProbe = 0;
}

bool StreamPipeline::isSourceEnd(GstMessage* message)
{
    return GST_MESSAGE_TYPE(message) == GST_MESSAGE_APPLICATION && gst_message_has_name(message, SourceEndedName);
}

void StreamPipeline::stopReporting()
{
    std::lock_guard<std::mutex> guard(m_relay->lock);
    m_relay->open = false;
    *m_relay->alive = false;
}

void StreamPipeline::play()
{
    if (m_pipeline)
        gst_element_set_state(m_pipeline.get(), GST_STATE_PLAYING);
}

void StreamPipeline::hold()
{
    if (m_pipeline)
        gst_element_set_state(m_pipeline.get(), GST_STATE_PAUSED);
}

void StreamPipeline::setVolume(double volume)
{
    if (m_pipeline)
        g_object_set(m_volume, "volume", volume, nullptr);
}

qint64 StreamPipeline::positionMs() const
{
    // The output answers, as it does when the whole pipeline is asked; asked
    // directly, the question does not pass through the bins around it first
    // (the window asks several times a second).
    GstElement* asked = m_audioSink ? m_audioSink.get() : m_pipeline.get();
    gint64 position = 0;
    if (!asked || !gst_element_query_position(asked, GST_FORMAT_TIME, &position) || position < 0)
        return 0;
    return position / GST_MSECOND;
}

// A length query travels from every sink up to the source and back; the
// window asks several times a second, and a radio has no length at all. So
// the pipeline is asked again only after it said its length may have changed
// (a parser's new estimate, a preroll, a change of state).
qint64 StreamPipeline::durationMs() const
{
    if (!m_pipeline || !m_relay->durationStale.exchange(false))
        return m_durationMs;
    gint64 duration = 0;
    m_durationMs = gst_element_query_duration(m_pipeline.get(), GST_FORMAT_TIME, &duration) && duration >= 0
        ? duration / GST_MSECOND
        : 0;
    return m_durationMs;
}

bool StreamPipeline::isAutomaticOutput(GstObject* object) const
{
    return m_relay->automaticOutput && object == GST_OBJECT(m_relay->automaticOutput);
}

bool StreamPipeline::isSource(GstObject* object) const
{
    return m_pipeline && StreamDecoding::isSource(m_reader, object);
}

GstBusSyncReply StreamPipeline::busSyncCallback(GstBus*, GstMessage* message, gpointer data)
{
    // Returning DROP hands the message to us: it is either passed on to the
    // receiver or released here. A message passed on is released in the
    // receiver's thread only: it holds the element that posted it, and the
    // last reference to an element must never go in one of its own threads
    // (the HTTP source's session thread would free the source it runs for).
    GstMessagePtr held(message);
    ThreadHandOff::received(data);
    Relay& relay = **static_cast<std::shared_ptr<Relay>*>(data);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_DURATION_CHANGED:
    case GST_MESSAGE_ASYNC_DONE:
    case GST_MESSAGE_STATE_CHANGED:
        relay.durationStale = true;
        break;
    default:
        break;
    }
    if (relay.httpSession && relay.httpSession->handle(message))
        return GST_BUS_DROP;
    std::lock_guard<std::mutex> guard(relay.lock);
    if (relay.open && isWanted(message, relay.pipeline, relay.automaticOutput)) {
        QMetaObject::invokeMethod(
            relay.receiver,
            [onMessage = relay.onMessage, alive = relay.alive, passed = std::shared_ptr<GstMessage>(std::move(held))] {
                if (*alive)
                    onMessage(passed.get()); // may destroy the pipeline: nothing of it is used after
            },
            Qt::QueuedConnection);
    }
    return GST_BUS_DROP;
}
