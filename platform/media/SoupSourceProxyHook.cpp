/*
 * Swaps the constructed handler in the class of GStreamer's HTTP source, so that sources made
 * afterwards run the original handler and then have their proxy property overwritten. Sources made
 * before the swap are not touched.
 */
#include "platform/media/SoupSourceProxyHook.h"

#include "platform/media/GstHandles.h"

#include <mutex>

namespace {

void (*soupSourceConstructed)(GObject*) = nullptr;

void forgetEnvironmentProxy(GObject* source)
{
    if (soupSourceConstructed)
        soupSourceConstructed(source);
    g_object_set(source, "proxy", "", nullptr);
}

void hookSoupSources()
{
    GstObjectPtr<GstPluginFeature> factory(GST_PLUGIN_FEATURE(gst_element_factory_find("souphttpsrc")));
    if (!factory)
        return;
    // The element's type is known only once its plugin is loaded.
    GstObjectPtr<GstPluginFeature> loaded(gst_plugin_feature_load(factory.get()));
    if (!loaded)
        return;
    const GType type = gst_element_factory_get_element_type(GST_ELEMENT_FACTORY(loaded.get()));
    if (type == G_TYPE_INVALID)
        return;
    // The class stays referenced for the life of the process: the hook lives in it.
    auto* sourceClass = static_cast<GObjectClass*>(g_type_class_ref(type));
    // Saved before the swap, because the new handler calls it.
    soupSourceConstructed = sourceClass->constructed;
    sourceClass->constructed = forgetEnvironmentProxy;
}

} // namespace

void SoupSourceProxyHook::install()
{
    static std::once_flag once;
    std::call_once(once, hookSoupSources);
}
