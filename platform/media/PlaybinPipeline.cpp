#include "PlaybinPipeline.h"

#include <QMetaObject>
#include <QObject>

#include <mutex>

// Shared between the bus (streaming threads), the queued deliveries and the
// pipeline. open guards posting; alive, read only in the receiver's thread,
// drops deliveries already queued when the pipeline goes.
struct PlaybinPipeline::Relay {
    std::mutex lock;
    bool open = false;
    GstElement* playbin = nullptr; // not owned; valid while open
    QObject* receiver = nullptr;
    PlaybinPipeline::MessageHandler onMessage;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::shared_ptr<HttpSourceSession> httpSession; // set before the first message, then only read
};

namespace {

// Only what the engine acts on crosses to the owner's thread.
bool isWanted(GstMessage* message, GstElement* playbin)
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
        return GST_MESSAGE_SRC(message) == GST_OBJECT(playbin);
    case GST_MESSAGE_ELEMENT:
        return gst_message_has_name(message, "http-headers");
    default:
        return false;
    }
}

} // namespace

PlaybinPipeline::PlaybinPipeline(const QString& uri, GstObjectPtr<GstElement> audioSink, double volume,
                                 QObject* receiver, MessageHandler onMessage,
                                 std::shared_ptr<HttpSourceSession> httpSession)
    : m_playbin(adoptElement(gst_element_factory_make("playbin", nullptr)))
    , m_relay(std::make_shared<Relay>())
{
    if (!m_playbin)
        return;
    // Audio only: no video or subtitle branches for a radio.
    gint flags = 0;
    g_object_get(m_playbin.get(), "flags", &flags, nullptr);
    flags &= ~(1 << 0 | 1 << 2); // GST_PLAY_FLAG_VIDEO, GST_PLAY_FLAG_TEXT
    g_object_set(m_playbin.get(), "flags", flags, "uri", uri.toUtf8().constData(), "volume", volume, nullptr);
    if (audioSink)
        g_object_set(m_playbin.get(), "audio-sink", audioSink.get(), nullptr);

    m_relay->open = true;
    m_relay->playbin = m_playbin.get();
    m_relay->receiver = receiver;
    m_relay->onMessage = std::move(onMessage);
    m_relay->httpSession = std::move(httpSession);
    GstObjectPtr<GstBus> bus(gst_element_get_bus(m_playbin.get()));
    gst_bus_set_sync_handler(bus.get(), busSyncCallback, new std::shared_ptr<Relay>(m_relay),
                             [](gpointer data) { delete static_cast<std::shared_ptr<Relay>*>(data); });
}

PlaybinPipeline::~PlaybinPipeline()
{
    {
        std::lock_guard<std::mutex> guard(m_relay->lock);
        m_relay->open = false;
        *m_relay->alive = false;
    }
    if (!m_playbin)
        return;
    // The last reference goes only once every streaming thread has stopped:
    // the change to NULL is waited for, whatever it answered.
    if (gst_element_set_state(m_playbin.get(), GST_STATE_NULL) == GST_STATE_CHANGE_ASYNC)
        gst_element_get_state(m_playbin.get(), nullptr, nullptr, GST_CLOCK_TIME_NONE);
    GstObjectPtr<GstBus> bus(gst_element_get_bus(m_playbin.get()));
    gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
}

bool PlaybinPipeline::start()
{
    if (!m_playbin)
        return false;
    // PAUSED first: going to PLAYING is left until the preroll is done and
    // the buffer is full, so no state change ever cuts into the preroll.
    const GstStateChangeReturn result = gst_element_set_state(m_playbin.get(), GST_STATE_PAUSED);
    m_live = result == GST_STATE_CHANGE_NO_PREROLL;
    if (m_live)
        play();
    return result != GST_STATE_CHANGE_FAILURE;
}

void PlaybinPipeline::play()
{
    if (m_playbin)
        gst_element_set_state(m_playbin.get(), GST_STATE_PLAYING);
}

void PlaybinPipeline::hold()
{
    if (m_playbin)
        gst_element_set_state(m_playbin.get(), GST_STATE_PAUSED);
}

void PlaybinPipeline::setVolume(double volume)
{
    if (m_playbin)
        g_object_set(m_playbin.get(), "volume", volume, nullptr);
}

qint64 PlaybinPipeline::positionMs() const
{
    gint64 position = 0;
    if (!m_playbin || !gst_element_query_position(m_playbin.get(), GST_FORMAT_TIME, &position) || position < 0)
        return 0;
    return position / GST_MSECOND;
}

qint64 PlaybinPipeline::durationMs() const
{
    gint64 duration = 0;
    if (!m_playbin || !gst_element_query_duration(m_playbin.get(), GST_FORMAT_TIME, &duration) || duration < 0)
        return 0;
    return duration / GST_MSECOND;
}

bool PlaybinPipeline::isSource(GstObject* object) const
{
    if (!m_playbin || !object)
        return false;
    GstElement* source = nullptr;
    g_object_get(m_playbin.get(), "source", &source, nullptr);
    GstObjectPtr<GstElement> held(source);
    return held && object == GST_OBJECT(held.get());
}

GstBusSyncReply PlaybinPipeline::busSyncCallback(GstBus*, GstMessage* message, gpointer data)
{
    // Returning DROP hands the message to us: it is either passed on to the
    // receiver or released here. A message passed on is released in the
    // receiver's thread only: it holds the element that posted it, and the
    // last reference to an element must never go in one of its own threads
    // (the HTTP source's session thread would free the source it runs for).
    GstMessagePtr held(message);
    Relay& relay = **static_cast<std::shared_ptr<Relay>*>(data);
    if (relay.httpSession && relay.httpSession->handle(message))
        return GST_BUS_DROP;
    std::lock_guard<std::mutex> guard(relay.lock);
    if (relay.open && isWanted(message, relay.playbin)) {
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
