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
