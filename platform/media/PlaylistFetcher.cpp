#include "PlaylistFetcher.h"

#include <QFile>
#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

MediaError TranslateNetworkError(const QNetworkReply& reply)
{
    using Kind = MediaError::Kind;
    switch (reply.error()) {
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentGoneError:
        return MediaError::Of(Kind::NotFound);
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer timeout
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return MediaError::Of(Kind::ConnectionFailed);
    default:
        return MediaError::Of(Kind::Generic, reply.errorString());
    }
}

} // namespace

PlaylistFetcher::PlaylistFetcher(QObject* parent)
    : QObject(parent)
{
}

PlaylistFetcher::~PlaylistFetcher()
{
    Abort();
}

void PlaylistFetcher::Fetch(const QUrl& url)
{
    Abort();
    FBody.clear();
    if (url.isLocalFile()) {
        // Reported from the event loop, as a network answer would be.
        const quint64 id = FFetchId;
        QMetaObject::invokeMethod(
            this,
            [this, url, id] {
                if (id == FFetchId)
                    ReadLocalFile(url);
            },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(TimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!FNetwork)
        FNetwork = std::make_unique<QNetworkAccessManager>();
    FReply = FNetwork->get(request);
    connect(FReply, &QNetworkReply::readyRead, this, &PlaylistFetcher::OnReadyRead);
    connect(FReply, &QNetworkReply::finished, this, &PlaylistFetcher::OnFinished);
}

void PlaylistFetcher::Abort()
{
    ++FFetchId;
    QNetworkReply* reply = FReply.data();
    FReply.clear();
    if (!reply)
        return;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void PlaylistFetcher::OnReadyRead()
{
    if (!FReply)
        return;
    FBody += FReply->read(MaxBytes - FBody.size());
    if (FBody.size() < MaxBytes)
        return;
    // Enough to tell a playlist from a stream; stop reading.
    const QUrl finalUrl = FReply->url();
    Abort();
    Q_EMIT Fetched(FBody, finalUrl);
}

void PlaylistFetcher::OnFinished()
{
    QNetworkReply* reply = FReply.data();
    FReply.clear();
    if (!reply)
        return;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        Q_EMIT Failed(TranslateNetworkError(*reply));
        return;
    }
    FBody += reply->read(MaxBytes - FBody.size());
    Q_EMIT Fetched(FBody, reply->url());
}

void PlaylistFetcher::ReadLocalFile(const QUrl& url)
{
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) {
        Q_EMIT Failed(MediaError::Of(MediaError::Kind::NotFound));
        return;
    }
    Q_EMIT Fetched(file.read(MaxBytes), url);
}
