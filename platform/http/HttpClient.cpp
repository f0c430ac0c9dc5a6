#include "HttpClient.h"

#include "HttpError.h"
#include "LogCategories.h"

#include <QByteArray>
#include <QEventLoop>
#include <QFile>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopedPointer>
#include <QSslCertificate>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <climits>

namespace {

// The default TLS settings, trusting also the certificates of the PEM file
// named by ONDALO_CA_CERTIFICATES, when it names one that can be read.
QSslConfiguration makeSslConfiguration()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    const QString path = qEnvironmentVariable("ONDALO_CA_CERTIFICATES");
    if (path.isEmpty())
        return configuration;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(httpLog, "ONDALO_CA_CERTIFICATES: cannot read %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return configuration;
    }
    const QList<QSslCertificate> extra = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (extra.isEmpty()) {
        qCWarning(httpLog, "ONDALO_CA_CERTIFICATES: no certificate in %s", qPrintable(path));
        return configuration;
    }
    // Setting the list ends Qt's loading of the system's certificates on
    // demand, so they are listed here too.
    QList<QSslCertificate> trusted = configuration.caCertificates();
    for (const QList<QSslCertificate>& more : {QSslConfiguration::systemCaCertificates(), extra}) {
        for (const QSslCertificate& certificate : more) {
            if (!trusted.contains(certificate))
                trusted.append(certificate);
        }
    }
    configuration.setCaCertificates(trusted);
    return configuration;
}

QNetworkRequest makeRequest(const QUrl& url, std::chrono::milliseconds transferTimeout,
                            const QSslConfiguration& sslConfiguration)
{
    QNetworkRequest request(url);
    request.setSslConfiguration(sslConfiguration);
    // No byte for this long, from the request on, ends the transfer; 0 would mean never.
    const auto timeout = std::clamp<std::chrono::milliseconds::rep>(transferTimeout.count(), 1, INT_MAX);
    request.setTransferTimeout(static_cast<int>(timeout));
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

bool isHttpUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

qint64 announcedLength(const QNetworkReply* reply)
{
    bool ok = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    return ok && length > 0 ? length : 0;
}

// Why a transfer was ended before it finished by itself.
enum class Cut { None, TooLarge, Deadline, Quit };

constexpr qint64 ReadBufferSize = 64 * 1024;

std::string secondsText(std::chrono::milliseconds duration)
{
    return QString::number(static_cast<double>(duration.count()) / 1000.0).toStdString();
}

std::string timeoutText(std::chrono::milliseconds timeout)
{
    return "no data received for " + secondsText(timeout) + " s: the transfer timed out";
}

// Whether the body that came is all the server meant to send. Qt fails a
// body shorter than its announced length, but takes the end of the
// connection as the end of a body announced neither way, and (Qt 6.4) of a
// chunked body whose last chunk never came: neither is known to be whole.
bool isWholeBody(const QNetworkReply* reply, int status, qint64 received, bool announcedLengthOnly)
{
    if (status == 204 || status == 304)
        return true; // never a body
    bool announced = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
    if (announced)
        return received == length;
    return !announcedLengthOnly;
}

std::string failureText(const QNetworkReply* reply)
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
    , m_sslConfiguration(makeSslConfiguration())
{
    // The updater goes straight to its server, whatever proxy the desktop sets.
    m_manager.setProxy(QNetworkProxy::NoProxy);
}

QByteArray HttpClient::get(const QUrl& url, const HttpTransferLimits& limits)
{
    if (!isHttpUrl(url))
        throw HttpError("not an http or https address: " + url.toString().toStdString());

    const std::chrono::milliseconds transferTimeout = m_transferTimeout;
    QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(m_manager.get(makeRequest(url, transferTimeout, m_sslConfiguration)));
    // The body is taken piece by piece, so Qt buffers no more than this
    // however much the server sends, and the limit is checked as it comes.
    reply->setReadBufferSize(ReadBufferSize);
    m_active.append(reply.data());

    Cut cut = Cut::None;
    auto cutShort = [&](Cut why) {
        if (cut == Cut::None && !reply->isFinished()) {
            cut = why;
            reply->abort();
        }
    };
    QByteArray body;
    auto takeBody = [&] {
        // One byte past the limit is enough to tell; read() sizes its buffer
        // to what it is asked for.
        body += reply->read(std::min(reply->bytesAvailable(), limits.maxBytes - body.size() + 1));
        if (body.size() > limits.maxBytes)
            cutShort(Cut::TooLarge);
    };
    bool begun = false;
    auto begin = [&] {
        if (!begun) {
            begun = true;
            Q_EMIT workBegin(announcedLength(reply.data()));
        }
        if (announcedLength(reply.data()) > limits.maxBytes)
            cutShort(Cut::TooLarge);
    };
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, [&] { cutShort(Cut::Deadline); });
    connect(reply.data(), &QNetworkReply::metaDataChanged, &loop, begin);
    connect(reply.data(), &QNetworkReply::readyRead, &loop, takeBody);
    connect(reply.data(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        begin();
        Q_EMIT work(received);
    });
    connect(reply.data(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        deadline.start(std::clamp<std::chrono::milliseconds>(limits.deadline, std::chrono::milliseconds(1),
                                                              std::chrono::milliseconds(INT_MAX)));
        loop.exec();
    }

    m_active.removeOne(reply.data());
    const bool disconnected = m_disconnected.removeAll(reply.data()) > 0;
    // The loop also ends when the application quits; the transfer ends with it.
    if (!reply->isFinished())
        cutShort(Cut::Quit);
    if (cut == Cut::None && reply->error() == QNetworkReply::NoError)
        takeBody();
    reply->disconnect(&loop);
    if (begun)
        Q_EMIT workEnd();

    if (cut == Cut::TooLarge)
        throw HttpError("the reply is larger than " + std::to_string(limits.maxBytes) + " bytes");
    if (cut == Cut::Deadline)
        throw HttpError("the transfer took longer than " + secondsText(limits.deadline) + " s");
    // Qt ends a transfer whose timeout passed as if it had been aborted.
    if (reply->error() == QNetworkReply::OperationCanceledError && !disconnected && cut == Cut::None)
        throw HttpError(timeoutText(transferTimeout));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        throw HttpError(failureText(reply.data()));
    if (!isWholeBody(reply.data(), status, body.size(), limits.announcedLengthOnly))
        throw HttpError("the server did not announce the body's length: it may have been cut short");
    return body;
}

void HttpClient::disconnect()
{
    // abort() finishes the reply at once, which removes it from m_active.
    const QList<QNetworkReply*> active = m_active;
    m_disconnected += active;
    for (QNetworkReply* reply : active)
        reply->abort();
}
