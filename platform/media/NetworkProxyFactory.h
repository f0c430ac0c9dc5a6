#pragma once
// Qt Network's proxy answers for a proxy choice, the same answers GStreamer's
// requests get from MediaProxyResolver, so that a request of ours and a
// stream take the same way.

#include "platform/media/MediaProxy.h"
#include "platform/media/ProxyLookup.h"

#include <QNetworkProxyFactory>

class NetworkProxyFactory final : public QNetworkProxyFactory {
public:
    // Without a lookup nothing is usable, and every request fails.
    NetworkProxyFactory(const MediaProxy& proxy, ProxyLookup lookup) : m_proxy(proxy), m_lookup(std::move(lookup)) {}

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;

private:
    MediaProxy m_proxy;
    ProxyLookup m_lookup;
};
