#include "platform/media/NetworkProxyFactory.h"

QList<QNetworkProxy> NetworkProxyFactory::queryProxy(const QNetworkProxyQuery& query)
{
    QList<QNetworkProxy> proxies;
    const QStringList answers = m_lookup ? m_lookup(m_proxy, query.url()) : QStringList();
    for (const QString& answer : answers) {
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
