#pragma once
// Qt Network's proxy answers for a proxy choice, the same answers GStreamer's
// requests get from MediaProxyResolver, so that a request of ours and a
// stream take the same way. Without a lookup, or when it answers nothing
// (the media engine module that holds it is missing), the choice is taken
// as Qt reads it: direct, the given proxy, or the desktop's settings.

#include "platform/media/MediaProxy.h"
#include "platform/media/ProxyLookup.h"

#include <QNetworkProxyFactory>

class NetworkProxyFactory final : public QNetworkProxyFactory {
public:
    NetworkProxyFactory(const MediaProxy& proxy, ProxyLookup lookup) : m_proxy(proxy), m_lookup(std::move(lookup)) {}

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;

private:
    QList<QNetworkProxy> ownAnswer(const QNetworkProxyQuery& query) const;

    MediaProxy m_proxy;
    ProxyLookup m_lookup;
};
