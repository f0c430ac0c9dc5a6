#include "platform/media/MediaRuntime.h"

#include "platform/media/GstHandles.h"
#include "platform/media/MediaEnvironment.h"

#include <gst/gst.h>

#include <mutex>

namespace {

void setRank(const char* featureName, guint rank)
{
    GstObjectPtr<GstPluginFeature> feature(gst_registry_lookup_feature(gst_registry_get(), featureName));
    if (feature)
        gst_plugin_feature_set_rank(feature.get(), rank);
}

// FFmpeg's plugin brings type finders for game and video containers that
// no radio stream uses. Typing any stream runs every type finder, so they
// alone would map FFmpeg and the libraries it links (some 30 MB, a third
// of them written to) into the player; its decoders stay, and load only
// when a stream needs one.
void dropFfmpegTypeFinders()
{
    GstRegistry* registry = gst_registry_get();
    GList* features = gst_registry_get_feature_list_by_plugin(registry, "libav");
    for (GList* item = features; item; item = item->next)
        if (GST_IS_TYPE_FIND_FACTORY(item->data))
            gst_registry_remove_feature(registry, GST_PLUGIN_FEATURE(item->data));
    gst_plugin_feature_list_free(features);
}

} // namespace

void MediaRuntime::ensureInitialized()
{
    static std::once_flag once;
    std::call_once(once, [] {
        MediaEnvironment::set();
        gst_init(nullptr, nullptr);
        // Both MP3 decoders come in at the same rank and FFmpeg's wins by
        // name; mpg123 reaches the first audio sooner and with less memory.
        setRank("mpg123audiodec", GST_RANK_PRIMARY + 1);
        // Likewise FAAD for AAC, the other common radio format: FFmpeg's
        // decoder ranks above it and would map all of FFmpeg for it.
        setRank("faad", GST_RANK_PRIMARY + 1);
        dropFfmpegTypeFinders();
    });
}

bool MediaRuntime::hasPlaybackElements()
{
    ensureInitialized();
    for (const char* name : {"uridecodebin", "decodebin", "typefind", "queue2", "audioconvert", "audioresample", "volume"}) {
        GstObjectPtr<GstElementFactory> factory(gst_element_factory_find(name));
        if (!factory)
            return false;
    }
    return true;
}
