#include "platform/media/MediaRuntime.h"

#include "platform/media/GstHandles.h"

#include <gst/gst.h>

#include <cstdlib>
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
        setEnvironment();
        gst_init(nullptr, nullptr);
        // Both MP3 decoders come in at the same rank and FFmpeg's wins by
        // name; mpg123 reaches the first audio sooner and with less memory.
        setRank("mpg123audiodec", GST_RANK_PRIMARY + 1);
    });
}

void MediaRuntime::setEnvironment()
{
    // Chinese stations send their ICY titles in UTF-8 or in the GBK family:
    // GStreamer takes a title that is valid UTF-8 as it is and decodes any
    // other by this variable (read at every title). Not replaced once set.
    static std::once_flag once;
    std::call_once(once, [] { ::setenv("GST_ICY_TAG_ENCODING", "GB18030", 0); });
}

bool MediaRuntime::hasPlaybin()
{
    ensureInitialized();
    GstObjectPtr<GstElementFactory> factory(gst_element_factory_find("playbin"));
    return factory != nullptr;
}
