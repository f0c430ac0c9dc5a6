/*
 * Keeps the first session that an HTTP source announces on the bus and hands it to later sources
 * that ask for one. The first source to ask finds nothing kept, makes its own session and
 * announces it, which fills m_context. The lock guards that field alone; the calls into GStreamer
 * that answer a source run outside it.
 */
#include "platform/media/HttpSourceSession.h"

#include <cstring>

namespace {

// The context type under which the HTTP source shares its session.
constexpr const char* SessionContextType = "gst.soup.session";

} // namespace

// Takes a reference under the lock, so callers can go on using the context after the lock is
// released.
GstContextPtr HttpSourceSession::keptOrNull() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return GstContextPtr(m_context ? gst_context_ref(m_context.get()) : nullptr);
}

GObjectPtr<GObject> HttpSourceSession::session() const
{
    const auto kept = keptOrNull();
    GObject* object = nullptr;
    if (kept) {
        const GstStructure* fields = gst_context_get_structure(kept.get());
        const GValue* value = gst_structure_get_value(fields, "session");
        if (value && G_VALUE_HOLDS_OBJECT(value))
            object = G_OBJECT(g_value_dup_object(value));
    }
    return GObjectPtr<GObject>(object);
}

bool HttpSourceSession::handle(GstMessage* message)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_NEED_CONTEXT: {
        const gchar* type = nullptr;
        if (!gst_message_parse_context_type(message, &type) || std::strcmp(type, SessionContextType) != 0)
            return false;
        // Given while the source waits in its start for the answer.
        if (const auto kept = keptOrNull(); kept && GST_IS_ELEMENT(GST_MESSAGE_SRC(message)))
            gst_element_set_context(GST_ELEMENT(GST_MESSAGE_SRC(message)), kept.get());
        // True even when nothing was kept to give: the message was about this session all the
        // same.
        return true;
    }
    case GST_MESSAGE_HAVE_CONTEXT: {
        GstContext* announced = nullptr;
        gst_message_parse_have_context(message, &announced);
        GstContextPtr context(announced);
        if (!context || std::strcmp(gst_context_get_context_type(context.get()), SessionContextType) != 0)
            return false;
        // Declared after context, so the lock is released before a surplus context is dropped.
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_context)
            m_context = std::move(context);
        return true;
    }
    default:
        return false;
    }
}
