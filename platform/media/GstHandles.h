#pragma once
// Owning handles for GStreamer objects, so that no early return leaks a
// reference; GLib's are in GLibHandles.h.

#include "platform/media/GLibHandles.h"

#include <gst/gst.h>

#include <memory>

struct GstObjectUnref {
    void operator()(gpointer object) const { gst_object_unref(object); }
};
template <class T>
using GstObjectPtr = std::unique_ptr<T, GstObjectUnref>;

// Takes ownership of a new element, sinking its floating reference.
inline GstObjectPtr<GstElement> adoptElement(GstElement* element)
{
    if (element)
        gst_object_ref_sink(element);
    return GstObjectPtr<GstElement>(element);
}

struct GstMessageUnref {
    void operator()(GstMessage* message) const { gst_message_unref(message); }
};
using GstMessagePtr = std::unique_ptr<GstMessage, GstMessageUnref>;

struct GstEventUnref {
    void operator()(GstEvent* event) const { gst_event_unref(event); }
};
using GstEventPtr = std::unique_ptr<GstEvent, GstEventUnref>;

struct GstTagListUnref {
    void operator()(GstTagList* tags) const { gst_tag_list_unref(tags); }
};
using GstTagListPtr = std::unique_ptr<GstTagList, GstTagListUnref>;

struct GstContextUnref {
    void operator()(GstContext* context) const { gst_context_unref(context); }
};
using GstContextPtr = std::unique_ptr<GstContext, GstContextUnref>;

struct GstCapsUnref {
    void operator()(GstCaps* caps) const { gst_caps_unref(caps); }
};
using GstCapsPtr = std::unique_ptr<GstCaps, GstCapsUnref>;
