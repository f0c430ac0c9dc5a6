#include "PlaybinPipeline.h"

#include <QMetaObject>
#include <QPointer>

#include <mutex>

// Shared between the bus (streaming threads) and the pipeline object: the
// pipeline clears Target before it goes, so a late message finds nobody.
struct PlaybinPipeline::Relay {
    std::mutex lock;
    PlaybinPipeline* target = nullptr;
    GstElement* playbin = nullptr; // not owned; valid while target is set
};

namespace {

// Only what the engine acts on crosses to the owner's thread.
bool IsWanted(GstMessage* message, GstElement* playbin)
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
                                 MessageHandler onMessage)
    : FPlaybin(AdoptElement(gst_element_factory_make("playbin", nullptr)))
    , FRelay(std::make_shared<Relay>())
    , FOnMessage(std::move(onMessage))
{
    if (!FPlaybin)
        return;
    // Audio only: no video or subtitle branches for a radio.
    gint flags = 0;
    g_object_get(FPlaybin.get(), "flags", &flags, nullptr);
    flags &= ~(1 << 0 | 1 << 2); // GST_PLAY_FLAG_VIDEO, GST_PLAY_FLAG_TEXT
    g_object_set(FPlaybin.get(), "flags", flags, "uri", uri.toUtf8().constData(), "volume", volume, nullptr);
    if (audioSink)
        g_object_set(FPlaybin.get(), "audio-sink", audioSink.get(), nullptr);

    FRelay->target = this;
    FRelay->playbin = FPlaybin.get();
    GstObjectPtr<GstBus> bus(gst_element_get_bus(FPlaybin.get()));
    gst_bus_set_sync_handler(bus.get(), BusSyncCallback, new std::shared_ptr<Relay>(FRelay),
                             [](gpointer data) { delete static_cast<std::shared_ptr<Relay>*>(data); });
}

PlaybinPipeline::~PlaybinPipeline()
{
    Shutdown();
}

void PlaybinPipeline::Shutdown()
{
    {
        std::lock_guard<std::mutex> guard(FRelay->lock);
        FRelay->target = nullptr;
    }
    FShutDown = true;
    if (!FPlaybin)
        return;
    gst_element_set_state(FPlaybin.get(), GST_STATE_NULL);
    GstObjectPtr<GstBus> bus(gst_element_get_bus(FPlaybin.get()));
    gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
    FPlaybin.reset();
}

bool PlaybinPipeline::Start()
{
    if (!FPlaybin)
        return false;
    const GstStateChangeReturn result = gst_element_set_state(FPlaybin.get(), GST_STATE_PLAYING);
    FLive = result == GST_STATE_CHANGE_NO_PREROLL;
    return result != GST_STATE_CHANGE_FAILURE;
}

void PlaybinPipeline::Hold()
{
    if (FPlaybin)
        gst_element_set_state(FPlaybin.get(), GST_STATE_PAUSED);
}

void PlaybinPipeline::Resume()
{
    if (FPlaybin)
        gst_element_set_state(FPlaybin.get(), GST_STATE_PLAYING);
}

void PlaybinPipeline::SetVolume(double volume)
{
    if (FPlaybin)
        g_object_set(FPlaybin.get(), "volume", volume, nullptr);
}

qint64 PlaybinPipeline::PositionMs() const
{
    gint64 position = 0;
    if (!FPlaybin || !gst_element_query_position(FPlaybin.get(), GST_FORMAT_TIME, &position) || position < 0)
        return 0;
    return position / GST_MSECOND;
}

qint64 PlaybinPipeline::DurationMs() const
{
    gint64 duration = 0;
    if (!FPlaybin || !gst_element_query_duration(FPlaybin.get(), GST_FORMAT_TIME, &duration) || duration < 0)
        return 0;
    return duration / GST_MSECOND;
}

bool PlaybinPipeline::IsSource(GstObject* object) const
{
    if (!FPlaybin || !object)
        return false;
    GstElement* source = nullptr;
    g_object_get(FPlaybin.get(), "source", &source, nullptr);
    GstObjectPtr<GstElement> held(source);
    return held && object == GST_OBJECT(held.get());
}

GstBusSyncReply PlaybinPipeline::BusSyncCallback(GstBus*, GstMessage* message, gpointer relay)
{
    auto& shared = *static_cast<std::shared_ptr<Relay>*>(relay);
    std::lock_guard<std::mutex> guard(shared->lock);
    if (shared->target && IsWanted(message, shared->playbin)) {
        // Queued on the pipeline object: if it is deleted first, Qt drops the call.
        std::shared_ptr<GstMessage> held(gst_message_ref(message), GstMessageUnref());
        PlaybinPipeline* target = shared->target;
        QMetaObject::invokeMethod(target, [target, held] { target->Deliver(held.get()); }, Qt::QueuedConnection);
    }
    return GST_BUS_DROP;
}

void PlaybinPipeline::Deliver(GstMessage* message)
{
    if (!FShutDown && FOnMessage)
        FOnMessage(message); // may call Shutdown(): touch nothing after it
}
