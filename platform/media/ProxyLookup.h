#pragma once
// How a proxy choice answers for an address, where GStreamer is not at hand.

#include "platform/media/MediaProxy.h"

#include <QStringList>
#include <QUrl>

#include <functional>

// The proxies to try for url under a proxy choice, in GIO's notation
// ("direct://", "http://host:port", "socks5://host:port"): the answers of
// MediaProxyResolver::proxiesFor, which lives with the media engines; none
// when they are not there (NetworkProxyFactory then answers by itself).
using ProxyLookup = std::function<QStringList(const MediaProxy& proxy, const QUrl& url)>;
