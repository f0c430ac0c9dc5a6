/*
 * Collects the body of one playlist fetch at a time and ends it with a fetched or failed signal. A
 * network fetch gathers its bytes in m_body through onReadyRead and closes in onFinished, or
 * earlier once the limit is reached. A local file skips both handlers and is read from a queued
 * call, which m_fetchId ties to the fetch that asked for it.
 */
#include "platform/media/PlaylistFetcher.h"

#include "platform/media/MediaProxyResolver.h"
#include "platform/media/NetworkProxyFactory.h"

#include <QFile>
#include <QMetaObject>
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
    // Before the first fetch there is no manager to tell; fetch() then builds its factory from the
    // m_proxy stored here.
    if (m_network)
        m_network->setProxyFactory(new NetworkProxyFactory(m_proxy, &MediaProxyResolver::proxiesFor)); // the manager owns it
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
        m_network->setProxyFactory(new NetworkProxyFactory(m_proxy, &MediaProxyResolver::proxiesFor)); // the manager owns it
    }
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &PlaylistFetcher::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &PlaylistFetcher::onFinished);
}

void PlaylistFetcher::abort()
{
    // Counted even when there is no reply: a queued local read has none to cancel, and only the
    // changed number stops it.
    ++m_fetchId;
    QNetworkReply* reply = m_reply.data();
    m_reply.clear();
    if (!reply)
        return;
    // Must come before the reply's abort(), which emits finished at once and would otherwise call
    // onFinished.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void PlaylistFetcher::onReadyRead()
{
    if (!m_reply)
        return;
    // m_body never grows past the limit: with 60000 bytes held, at most 5536 more are read.
    m_body += m_reply->read(MaxBytes - m_body.size());
    if (m_body.size() < MaxBytes)
        return;
    // Enough to tell a playlist from a stream; stop reading.
    const QUrl finalUrl = m_reply->url();
    // Clears m_reply, so the address is taken first; m_body is left as it is for the signal.
    abort();
    Q_EMIT fetched(m_body, finalUrl);
}

void PlaylistFetcher::onFinished()
{
    QNetworkReply* reply = m_reply.data();
    // Cleared before the signals, so that a slot starting a new fetch finds no old reply to abort.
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
    // An empty file still counts as fetched, with an empty body.
    Q_EMIT fetched(file.read(MaxBytes), url);
}
