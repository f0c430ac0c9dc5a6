#include "platform/media/NetworkProxyFactory.h"

namespace {

// A proxy without an address: it fails every request, where an empty
// answer would let Qt go direct.
QList<QNetworkProxy> refuseEveryRequest()
{
    return {QNetworkProxy(QNetworkProxy::HttpProxy)};
}

} // namespace

QList<QNetworkProxy> NetworkProxyFactory::queryProxy(const QNetworkProxyQuery& query)
{
    // An invalid Given proxy lets no request out, whatever the lookup says.
    if (!m_proxy.isValid())
        return refuseEveryRequest();
    const QStringList answers = m_lookup ? m_lookup(m_proxy, query.url()) : QStringList();
    if (answers.isEmpty())
        return ownAnswer(query);
    QList<QNetworkProxy> proxies;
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
    // Only kinds Qt cannot use: going direct would pass by what the lookup chose.
    return proxies.isEmpty() ? refuseEveryRequest() : proxies;
}

QList<QNetworkProxy> NetworkProxyFactory::ownAnswer(const QNetworkProxyQuery& query) const
{
    switch (m_proxy.mode) {
    case MediaProxy::Mode::Direct:
        return {QNetworkProxy(QNetworkProxy::NoProxy)};
    case MediaProxy::Mode::Given: {
        const QUrl given(m_proxy.uri());
        return {QNetworkProxy(QNetworkProxy::HttpProxy, given.host(), static_cast<quint16>(given.port()))};
    }
    case MediaProxy::Mode::System:
        break;
    }
    return systemProxyForQuery(query);
}
