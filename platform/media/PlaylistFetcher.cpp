#include "PlaylistFetcher.h"

#include "MediaProxyResolver.h"

#include <QFile>
#include <QMetaObject>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

MediaError translateNetworkError(const QNetworkReply& reply)
{
    using Kind = MediaError::Kind;
    switch (reply.error()) {
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentGoneError:
        return MediaError::of(Kind::NotFound);
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer timeout
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return MediaError::of(Kind::ConnectionFailed);
    default:
        return MediaError::of(Kind::Generic, reply.errorString());
    }
}

// Answers each request, redirects included, as the stream's own requests
// are answered, so that a playlist and its stream take the same way.
class StreamProxyFactory final : public QNetworkProxyFactory {
public:
    explicit StreamProxyFactory(const MediaProxy& proxy)
        : m_proxy(proxy)
    {
    }

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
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

private:
    MediaProxy m_proxy;
};

} // namespace

PlaylistFetcher::PlaylistFetcher(QObject* parent)
    : QObject(parent)
{
}

PlaylistFetcher::~PlaylistFetcher()
{
    abort();
}

void PlaylistFetcher::setProxy(const MediaProxy& proxy)
{
    m_proxy = proxy;
    if (m_network)
        m_network->setProxyFactory(new StreamProxyFactory(m_proxy)); // the manager owns it
}

void PlaylistFetcher::fetch(const QUrl& url)
{
    abort();
    m_body.clear();
    if (url.isLocalFile()) {
        // Reported from the event loop, as a network answer would be.
        const quint64 id = m_fetchId;
        QMetaObject::invokeMethod(
            this,
            [this, url, id] {
                if (id == m_fetchId)
                    readLocalFile(url);
            },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(TimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!m_network) {
        m_network = std::make_unique<QNetworkAccessManager>();
        m_network->setProxyFactory(new StreamProxyFactory(m_proxy)); // the manager owns it
    }
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &PlaylistFetcher::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &PlaylistFetcher::onFinished);
}

void PlaylistFetcher::abort()
{
    ++m_fetchId;
    QNetworkReply* reply = m_reply.data();
    m_reply.clear();
    if (!reply)
        return;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void PlaylistFetcher::onReadyRead()
{
    if (!m_reply)
        return;
    m_body += m_reply->read(MaxBytes - m_body.size());
    if (m_body.size() < MaxBytes)
        return;
    // Enough to tell a playlist from a stream; stop reading.
    const QUrl finalUrl = m_reply->url();
    abort();
    Q_EMIT fetched(m_body, finalUrl);
}

void PlaylistFetcher::onFinished()
{
    QNetworkReply* reply = m_reply.data();
    m_reply.clear();
    if (!reply)
        return;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        Q_EMIT failed(translateNetworkError(*reply));
        return;
    }
    m_body += reply->read(MaxBytes - m_body.size());
    Q_EMIT fetched(m_body, reply->url());
}

void PlaylistFetcher::readLocalFile(const QUrl& url)
{
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) {
        Q_EMIT failed(MediaError::of(MediaError::Kind::NotFound));
        return;
    }
    Q_EMIT fetched(file.read(MaxBytes), url);
}
