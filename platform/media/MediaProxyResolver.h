#pragma once
// The proxy choice of the stream being opened, for every HTTP request that
// GStreamer makes for it. GStreamer's HTTP clients (souphttpsrc and the HLS
// demuxers' own downloaders) have no common setting, but all of them ask
// GLib's default proxy resolver, which is one per process; so this resolver
// is registered with GIO as that default and answers by the proxy of the
// stream opened last. The player has one engine; a second engine in the
// same process shares the choice of whichever opened last.

#include "platform/media/MediaProxy.h"

#include <QStringList>
#include <QUrl>

class MediaProxyResolver {
public:
    // Makes this resolver GLib's default. Once per process, before the
    // first network use (the engine's first open, which also installs
    // SoupSourceProxyHook).
    static void install();
    // True when install() made this resolver GLib's default.
    static bool isInstalled();

    // Later lookups answer for proxy; System takes the environment as it is now.
    static void use(const MediaProxy& proxy);

    // The proxies to try for url, in GIO's notation: "direct://",
    // "http://host:port", "socks5://host:port". A Given proxy that is not
    // valid answers nothing (no request may go out at all).
    static QStringList proxiesFor(const MediaProxy& proxy, const QUrl& url);
    // The desktop's choice: http_proxy, https_proxy and no_proxy when the
    // environment names a proxy, else GLib's next resolver module
    // (the desktop's settings), else a direct connection.
    static QStringList systemProxiesFor(const QUrl& url);
};
