#include "HttpClient.h"

#include "HttpError.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopedPointer>
#include <QUrl>

namespace {

QNetworkRequest MakeRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setRawHeader("Accept", "text/html, */*");
    request.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    // Without this Qt asks for gzip, and progress would count compressed bytes
    // against the announced length of the compressed body.
    request.setRawHeader("Accept-Encoding", "identity");
    return request;
}

bool IsHttpUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

qint64 AnnouncedLength(const QNetworkReply* reply)
{
    bool ok = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    return ok && length > 0 ? length : 0;
}

std::string FailureText(const QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0 && reply->error() != QNetworkReply::OperationCanceledError) {
        const QByteArray reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
        return "HTTP/1.1 " + std::to_string(status) + ' ' + reason.toStdString();
    }
    return reply->errorString().toStdString();
}

} // namespace

HttpClient::HttpClient(QObject* parent)
    : QObject(parent)
{
    // The updater goes straight to its server, whatever proxy the desktop sets.
    FManager.setProxy(QNetworkProxy::NoProxy);
}

QByteArray HttpClient::Get(const QUrl& url)
{
    if (!IsHttpUrl(url))
        throw EHttpError("not an http or https address: " + url.toString().toStdString());

    QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(FManager.get(MakeRequest(url)));
    FActive.append(reply.data());

    bool begun = false;
    auto begin = [&] {
        if (!begun) {
            begun = true;
            Q_EMIT WorkBegin(AnnouncedLength(reply.data()));
        }
    };
    QEventLoop loop;
    connect(reply.data(), &QNetworkReply::metaDataChanged, &loop, begin);
    connect(reply.data(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        begin();
        Q_EMIT Work(received);
    });
    connect(reply.data(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();

    FActive.removeOne(reply.data());
    // The loop also ends when the application quits; the transfer ends with it.
    if (!reply->isFinished())
        reply->abort();
    reply->disconnect(&loop);
    if (begun)
        Q_EMIT WorkEnd();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        throw EHttpError(FailureText(reply.data()));
    return reply->readAll();
}

void HttpClient::Disconnect()
{
    // abort() finishes the reply at once, which removes it from FActive.
    const QList<QNetworkReply*> active = FActive;
    for (QNetworkReply* reply : active)
        reply->abort();
}
