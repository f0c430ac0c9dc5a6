#include "platform/media/FinishedRequestStreamGuard.h"

#include <gio/gio.h>

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace {

// The library's own names: the public request type, its "finished" signal,
// and the response stream type with its "message" property.
constexpr const char* LibraryName = "libsoup-3.0.so.0";
constexpr const char* RequestTypeFunction = "soup_message_get_type";
constexpr const char* ResponseStreamType = "SoupClientInputStream";

using CloseFunction = gboolean (*)(GInputStream*, GCancellable*, GError**);

// The class's own close, kept when the guard takes its place: the class
// lives for the whole process, and so does its guard.
std::atomic<CloseFunction> libraryClose{nullptr};

GQuark finishedMark()
{
    static const GQuark mark = g_quark_from_static_string("ondalo-request-finished");
    return mark;
}

gboolean closeUnlessFinished(GInputStream* stream, GCancellable* cancellable, GError** error)
{
    GObject* request = nullptr;
    g_object_get(stream, "message", &request, nullptr);
    const bool finished = request && g_object_get_qdata(request, finishedMark());
    if (request)
        g_object_unref(request);
    if (finished)
        return TRUE;
    const CloseFunction close = libraryClose.load();
    return close ? close(stream, cancellable, error) : TRUE;
}

// The response stream's type exists from the library's first response on,
// before any request with a response can finish: tried at each finish
// until it is there.
void guardResponseStreams()
{
    if (libraryClose.load())
        return; // guarded already: every later finish passes here
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    if (libraryClose.load())
        return;
    const GType type = g_type_from_name(ResponseStreamType);
    if (type == G_TYPE_INVALID)
        return;
    auto* streamClass = static_cast<GInputStreamClass*>(g_type_class_ref(type));
    if (!g_object_class_find_property(G_OBJECT_CLASS(streamClass), "message") || !streamClass->close_fn)
        return;
    libraryClose.store(streamClass->close_fn);
    // Other session threads may be reading the class's member as it is
    // replaced: one aligned pointer, stored whole.
    __atomic_store_n(&streamClass->close_fn, &closeUnlessFinished, __ATOMIC_RELEASE);
}

gboolean markFinished(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count > 0 && G_VALUE_HOLDS_OBJECT(&values[0])) {
        if (auto* request = static_cast<GObject*>(g_value_get_object(&values[0])))
            g_object_set_qdata(request, finishedMark(), GINT_TO_POINTER(1));
    }
    guardResponseStreams();
    return TRUE; // stays for every later request
}

void guardFinishedRequests()
{
    void* library = dlopen(LibraryName, RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return; // another version of the library, or none loaded
    auto requestType = reinterpret_cast<GType (*)()>(dlsym(library, RequestTypeFunction));
    // A type's signals exist once its class does; the class stays for the
    // life of the process, as the hook does.
    const guint finished = requestType && g_type_class_ref(requestType())
        ? g_signal_lookup("finished", requestType())
        : 0;
    if (finished != 0)
        g_signal_add_emission_hook(finished, 0, markFinished, nullptr, nullptr);
    dlclose(library); // the HTTP source's plugin keeps it loaded
}

} // namespace

void FinishedRequestStreamGuard::install()
{
    static std::once_flag once;
    std::call_once(once, guardFinishedRequests);
}
