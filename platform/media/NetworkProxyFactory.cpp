#include "platform/media/NetworkProxyFactory.h"

#include "platform/media/MediaProxyResolver.h"

QList<QNetworkProxy> NetworkProxyFactory::queryProxy(const QNetworkProxyQuery& query)
{
    QList<QNetworkProxy> proxies;
    for (const QString& answer : MediaProxyResolver::proxiesFor(m_proxy, query.url())) {
        const QUrl proxy(answer);
        const QString scheme = proxy.scheme().toLower();
        if (scheme == QStringLiteral("direct"))
            proxies << QNetworkProxy(QNetworkProxy::NoProxy);
        else if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"))
            proxies << QNetworkProxy(QNetworkProxy::HttpProxy, proxy.host(), static_cast<quint16>(proxy.port(8080)));
        else if (scheme.startsWith(QStringLiteral("socks")))
            proxies << QNetworkProxy(QNetworkProxy::Socks5Proxy, proxy.host(), static_cast<quint16>(proxy.port(1080)));
    }
    // Nothing Qt can use: a proxy without an address fails the request,
    // where an empty answer would let Qt go direct.
    if (proxies.isEmpty())
        proxies << QNetworkProxy(QNetworkProxy::HttpProxy);
    return proxies;
}
