/*
 * Turns stored proxy preferences into a MediaProxy, separately for the two components. The
 * overloads taking a store read it first and pass the document to those that decide, so a changed
 * setting takes effect at the next call.
 */
#include "player/services/proxy/ComponentProxies.h"

#include "platform/LogCategories.h"
#include "platform/registry/RegistryDocument.h"
#include "platform/registry/RegistryErrors.h"
#include "platform/registry/RegistryStore.h"
#include "player/services/proxy/ProxyChoice.h"
#include "player/services/proxy/ProxyRegistryKeys.h"

#include <QtGlobal>

namespace {

// Reads the key's default value, the one with the empty name. A missing value and one that is not
// text both give an empty string, so a flag then counts as not set.
std::string realText(const RegistryDocument& registry, const char* key)
{
    const auto value = registry.value(RegistryRoot::ClassesRoot, key, "");
    const auto text = value ? value->text() : std::nullopt;
    return text ? *text : std::string();
}

RegistryDocument readOrNothing(const RegistryStore& store)
{
    // An empty document leads both deciding functions to a direct connection, so a read error does
    // not stop a stream from opening.
    try {
        return store.read();
    } catch (const RegistryReadError& error) {
        qCWarning(proxyLog, "Proxy preferences not read, connecting directly: %s", error.what());
        return {};
    }
}

} // namespace

MediaProxy windowsMediaProxy(const RegistryDocument& registry)
{
    const ProxyChoice choice = readProxyChoice(registry).choice;
    // The style is compared as the raw stored number, so one that matches neither case falls to
    // the default.
    switch (choice.style) {
    case static_cast<std::uint32_t>(ProxyStyle::Given):
        return MediaProxy::given(QString::fromStdString(choice.address), choice.port);
    case static_cast<std::uint32_t>(ProxyStyle::Browser):
        return MediaProxy::system();
    default:
        return MediaProxy::direct();
    }
}

MediaProxy realAudioProxy(const RegistryDocument& registry)
{
    using namespace ProxyRegistryKeys;
    // The proxy flag is tested first and wins when both flags are "1".
    if (realText(registry, RealSupport) == "1") {
        bool isNumber = false;
        // Blanks around the number are tolerated: " 8080 " gives 8080, while "80a" gives -1.
        const qint64 port = QString::fromStdString(realText(registry, RealPort)).trimmed().toLongLong(&isNumber);
        // A port text that is no number is no port: the stream reports the proxy as unusable.
        return MediaProxy::given(QString::fromStdString(realText(registry, RealHost)), isNumber ? port : -1);
    }
    if (realText(registry, RealFromBrowser) == "1")
        return MediaProxy::system();
    return MediaProxy::direct();
}

MediaProxy windowsMediaProxy(const RegistryStore& store)
{
    return windowsMediaProxy(readOrNothing(store));
}

MediaProxy realAudioProxy(const RegistryStore& store)
{
    return realAudioProxy(readOrNothing(store));
}
