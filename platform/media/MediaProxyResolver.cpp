/*
 * Decides, for the whole process, which proxy a GIO request goes through. install() registers a
 * GObject type on GIO's proxy extension point and makes GIO pick its default resolver there and
 * then; from that point GIO's lookups come in through the interface functions. They read one
 * shared Policy, which use() replaces whole under a lock, so a lookup under way keeps the policy
 * it began with. Lookups from GIO and direct questions through proxiesFor() meet in answer(),
 * where System goes on to the environment's proxies or else to the desktop's module.
 */
#include "platform/media/MediaProxyResolver.h"

#include "platform/LogCategories.h"
#include "platform/ThreadHandOff.h"
#include "platform/media/GLibHandles.h"

#include <gio/gio.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr const char* ExtensionName = "ondalo-media";
// Above every module GLib and glib-networking ship (the portal's is 100).
constexpr int ExtensionPriority = 1000;
const QString Direct = QStringLiteral("direct://");

struct Policy {
    MediaProxy proxy;
    // System: the environment's proxies when use() was called; null when it
    // named none.
    GObjectPtr<GProxyResolver> environment;
};

// Process-wide by nature: GIO has one default resolver per process and it
// cannot be told which stream a request belongs to.
std::mutex policyLock;
// Guarded by policyLock. The object it points to is const: a change publishes a new Policy and
// never edits the one that lookups may be reading.
std::shared_ptr<const Policy> currentPolicy;
std::atomic<bool> installed{false};
// Written in install() before the resolver type is registered, and not changed after, so
// desktopResolver() reads it without a lock.
QByteArray preferredModule; // named by GIO_USE_PROXY_RESOLVER at start

std::shared_ptr<const Policy> policy()
{
    std::lock_guard<std::mutex> guard(policyLock);
    return currentPolicy;
}

QByteArray environmentValue(const char* lower, const char* upper)
{
    // The lower-case name wins, and a blank value counts as unset: http_proxy="  " falls through
    // to HTTP_PROXY.
    QByteArray value = qgetenv(lower).trimmed();
    if (value.isEmpty())
        value = qgetenv(upper).trimmed();
    return value;
}

// "proxy:3128" is as common in these variables as "http://proxy:3128".
QByteArray asProxyUri(QByteArray value)
{
    if (!value.isEmpty() && !value.contains("://"))
        value.prepend("http://");
    return value;
}

// Null when neither variable names a proxy, which sends systemAnswer() on to the desktop's module.
// no_proxy alone is not enough to make a resolver.
GObjectPtr<GProxyResolver> environmentResolver()
{
    const QByteArray http = asProxyUri(environmentValue("http_proxy", "HTTP_PROXY"));
    const QByteArray https = asProxyUri(environmentValue("https_proxy", "HTTPS_PROXY"));
    if (http.isEmpty() && https.isEmpty())
        return {};
    // no_proxy's entries (names, .domains, addresses, ranges) are what
    // GSimpleProxyResolver's ignored hosts take; "*" exempts every host.
    std::vector<QByteArray> ignored;
    bool exemptAll = false;
    // "localhost, .lan,," gives localhost and .lan: entries are trimmed and empty ones dropped.
    for (const QByteArray& entry : environmentValue("no_proxy", "NO_PROXY").split(',')) {
        const QByteArray host = entry.trimmed();
        exemptAll = exemptAll || host == "*";
        if (!host.isEmpty())
            ignored.push_back(host);
    }
    // A null-terminated array of pointers into the strings of ignored, which therefore has to
    // outlive the call that makes the resolver.
    std::vector<gchar*> hosts;
    for (QByteArray& host : ignored)
        hosts.push_back(host.data());
    hosts.push_back(nullptr);
    // With "*" no scheme gets a proxy, so everything takes the direct default; the resolver still
    // exists, so the desktop's settings are not asked. Otherwise a scheme without a proxy of its
    // own goes direct: with http_proxy alone set, https requests use none.
    GObjectPtr<GProxyResolver> resolver(g_simple_proxy_resolver_new(exemptAll ? "direct://" : nullptr, hosts.data()));
    if (!exemptAll) {
        auto* simple = G_SIMPLE_PROXY_RESOLVER(resolver.get());
        if (!http.isEmpty())
            g_simple_proxy_resolver_set_uri_proxy(simple, "http", http.constData());
        if (!https.isEmpty())
            g_simple_proxy_resolver_set_uri_proxy(simple, "https", https.constData());
    }
    return resolver;
}

GType resolverType();

// The module GLib would have chosen without us: the desktop's settings.
GProxyResolver* desktopResolver()
{
    // Chosen at the first call and kept for the life of the process, a null result included.
    // Threads that arrive meanwhile wait for the choice.
    static const GObjectPtr<GProxyResolver> resolver = []() -> GObjectPtr<GProxyResolver> {
        GIOExtensionPoint* point = g_io_extension_point_lookup(G_PROXY_RESOLVER_EXTENSION_POINT_NAME);
        if (!point)
            return {};
        // The module the user named comes first, then GIO's list, highest priority first. The
        // named one may appear twice, which costs only a second try when it was not supported.
        std::vector<GIOExtension*> order;
        if (!preferredModule.isEmpty())
            if (GIOExtension* named = g_io_extension_point_get_extension_by_name(point, preferredModule.constData()))
                order.push_back(named);
        for (GList* item = g_io_extension_point_get_extensions(point); item; item = item->next)
            order.push_back(static_cast<GIOExtension*>(item->data));
        for (GIOExtension* extension : order) {
            const GType type = g_io_extension_get_type(extension);
            // Ours has the top priority and is always supported, so without this check System
            // would pick it and each lookup would call itself without end.
            if (type == resolverType())
                continue;
            GObjectPtr<GProxyResolver> candidate(static_cast<GProxyResolver*>(g_object_new(type, nullptr)));
            if (candidate && g_proxy_resolver_is_supported(candidate.get()))
                return candidate;
        }
        return {};
    }();
    return resolver.get();
}

QStringList toList(gchar** proxies)
{
    QStringList list;
    for (gchar** proxy = proxies; proxy && *proxy; ++proxy)
        list << QString::fromUtf8(*proxy);
    return list;
}

// Never empty: no resolver, a failed lookup and an empty result all mean a direct connection. A
// failure is logged, not passed on.
QStringList systemAnswer(GProxyResolver* environment, const QByteArray& uri)
{
    GProxyResolver* resolver = environment ? environment : desktopResolver();
    if (!resolver)
        return {Direct};
    GError* raw = nullptr;
    GStrvPtr proxies(g_proxy_resolver_lookup(resolver, uri.constData(), nullptr, &raw));
    GErrorPtr error(raw);
    if (error)
        qCWarning(playbackLog, "proxy lookup for %s: %s", uri.constData(), error->message);
    const QStringList list = toList(proxies.get());
    return list.isEmpty() ? QStringList{Direct} : list;
}

QStringList answer(const Policy& policy, const QByteArray& uri)
{
    switch (policy.proxy.mode) {
    case MediaProxy::Mode::Direct:
        return {Direct};
    case MediaProxy::Mode::Given: {
        const QString given = policy.proxy.uri();
        return given.isEmpty() ? QStringList() : QStringList{given};
    }
    case MediaProxy::Mode::System:
        break;
    }
    return systemAnswer(policy.environment.get(), uri);
}

// Returns a list the caller frees with g_strfreev, or null with error set; never both.
gchar** lookupForGio(const Policy& policy, const gchar* uri, GError** error)
{
    const QStringList proxies = answer(policy, QByteArray(uri));
    if (proxies.isEmpty()) {
        // Only an invalid Given proxy answers nothing: no request may go out.
        g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_PROXY_FAILED, "the given proxy is not valid");
        return nullptr;
    }
    // One slot more than the entries, left zero as the terminator: two proxies take three slots.
    gchar** list = g_new0(gchar*, proxies.size() + 1);
    for (qsizetype i = 0; i < proxies.size(); ++i)
        list[i] = g_strdup(proxies[i].toUtf8().constData());
    return list;
}

gboolean resolverIsSupported(GProxyResolver*)
{
    return TRUE;
}

gchar** resolverLookup(GProxyResolver*, const gchar* uri, GCancellable*, GError** error)
{
    // The temporary shared_ptr lives until the call returns, so use() may replace the policy
    // meanwhile without freeing this one.
    return lookupForGio(*policy(), uri, error);
}

// What the worker thread needs, copied because the caller's uri need not outlive the call.
struct AsyncLookup {
    QByteArray uri;
    std::shared_ptr<const Policy> policy; // the one in force when asked
};

void resolverLookupAsync(GProxyResolver* resolver, const gchar* uri, GCancellable* cancellable,
                         GAsyncReadyCallback callback, gpointer userData)
{
    GObjectPtr<GTask> task(g_task_new(resolver, cancellable, callback, userData));
    auto* asked = new AsyncLookup{QByteArray(uri), policy()};
    // GLib's worker pool takes the data, and its last reference may go in
    // any thread: both hand-offs are told (ThreadHandOff).
    g_task_set_task_data(task.get(), asked, [](gpointer data) {
        ThreadHandOff::received(data);
        delete static_cast<AsyncLookup*>(data);
    });
    ThreadHandOff::sent(asked);
    // The desktop's module may evaluate a PAC script: off the caller's thread.
    g_task_run_in_thread(task.get(), [](GTask* running, gpointer, gpointer data, GCancellable*) {
        ThreadHandOff::received(data);
        const auto* lookup = static_cast<const AsyncLookup*>(data);
        GError* error = nullptr;
        gchar** proxies = lookupForGio(*lookup->policy, lookup->uri.constData(), &error);
        // Has to come before the task returns: after that another thread may drop the last
        // reference and run the deleter above.
        ThreadHandOff::sent(data);
        if (proxies)
            g_task_return_pointer(running, proxies, reinterpret_cast<GDestroyNotify>(g_strfreev));
        else
            g_task_return_error(running, error);
    });
}

// Hands the list, or the error, from the worker's task to the caller, who then owns it.
gchar** resolverLookupFinish(GProxyResolver*, GAsyncResult* result, GError** error)
{
    return static_cast<gchar**>(g_task_propagate_pointer(G_TASK(result), error));
}

void initResolverInterface(gpointer table, gpointer)
{
    auto* iface = static_cast<GProxyResolverInterface*>(table);
    iface->is_supported = resolverIsSupported;
    iface->lookup = resolverLookup;
    iface->lookup_async = resolverLookupAsync;
    iface->lookup_finish = resolverLookupFinish;
}

// Registered once, since GObject refuses a second type of the same name. Instances add no fields
// to GObject: what they answer comes from the shared policy.
GType resolverType()
{
    static const GType type = [] {
        const GType made = g_type_register_static_simple(G_TYPE_OBJECT, "OndaloMediaProxyResolver",
                                                         sizeof(GObjectClass), nullptr, sizeof(GObject), nullptr,
                                                         GTypeFlags(0));
        const GInterfaceInfo resolverInterface{initResolverInterface, nullptr, nullptr};
        g_type_add_interface_static(made, G_TYPE_PROXY_RESOLVER, &resolverInterface);
        return made;
    }();
    return type;
}

} // namespace

void MediaProxyResolver::install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        {
            std::lock_guard<std::mutex> guard(policyLock);
            // Set before the type is registered, because resolverLookup() dereferences the policy
            // unchecked.
            currentPolicy = std::make_shared<const Policy>(Policy{MediaProxy::system(), environmentResolver()});
        }
        // A module named here would be chosen over ours; it becomes the one
        // that System asks instead.
        const QByteArray named = qgetenv("GIO_USE_PROXY_RESOLVER");
        if (!named.isEmpty() && named != ExtensionName) {
            preferredModule = named;
            qunsetenv("GIO_USE_PROXY_RESOLVER");
        }
        GIOExtensionPoint* point = g_io_extension_point_register(G_PROXY_RESOLVER_EXTENSION_POINT_NAME);
        g_io_extension_point_set_required_type(point, G_TYPE_PROXY_RESOLVER);
        g_io_extension_point_implement(G_PROXY_RESOLVER_EXTENSION_POINT_NAME, resolverType(), ExtensionName,
                                       ExtensionPriority);
        // Asking for the default makes GLib choose now, and it keeps that choice. Hence the order:
        // variable cleared and extension added first. If something asked earlier, the check finds
        // another type and installed stays false.
        installed = G_TYPE_CHECK_INSTANCE_TYPE(g_proxy_resolver_get_default(), resolverType());
        if (!installed)
            qCWarning(playbackLog, "the stream proxy setting cannot take effect: GLib chose its proxy resolver before us");
    });
}

bool MediaProxyResolver::isInstalled()
{
    return installed;
}

void MediaProxyResolver::use(const MediaProxy& proxy)
{
    // Built before the lock is taken, so lookups wait only for the pointer swap. System reads the
    // environment anew here; later changes to the variables count from the next use().
    auto next = std::make_shared<const Policy>(
        Policy{proxy, proxy.mode == MediaProxy::Mode::System ? environmentResolver() : GObjectPtr<GProxyResolver>()});
    std::lock_guard<std::mutex> guard(policyLock);
    currentPolicy = std::move(next);
}

// Answers for the proxy passed in, leaving the policy in force untouched. The lookup runs on the
// caller's thread and can block it while the desktop's module works.
QStringList MediaProxyResolver::proxiesFor(const MediaProxy& proxy, const QUrl& url)
{
    const Policy asked{proxy, proxy.mode == MediaProxy::Mode::System ? environmentResolver() : GObjectPtr<GProxyResolver>()};
    return answer(asked, url.toEncoded());
}

QStringList MediaProxyResolver::systemProxiesFor(const QUrl& url)
{
    return proxiesFor(MediaProxy::system(), url);
}
