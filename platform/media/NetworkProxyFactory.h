#pragma once
// Qt Network's proxy answers for a proxy choice, the same answers GStreamer's
// requests get from MediaProxyResolver, so that a request of ours and a
// stream take the same way.

#include "platform/media/MediaProxy.h"

#include <QNetworkProxyFactory>

class NetworkProxyFactory final : public QNetworkProxyFactory {
public:
    explicit NetworkProxyFactory(const MediaProxy& proxy) : m_proxy(proxy) {}

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;

private:
    MediaProxy m_proxy;
};
