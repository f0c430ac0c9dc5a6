#include "platform/http/HttpClient.h"

#include "platform/http/HttpError.h"
#include "platform/LogCategories.h"

#include <QByteArray>
#include <QFile>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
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
enum class Cut { None, TooLarge, Deadline };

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

// One GET in flight: takes the body as it comes, checks the limits, and
// hands the result to its caller from the event loop once the reply ends.
// It deletes itself then.
class HttpTransfer : public QObject {
public:
    HttpTransfer(HttpClient& client, const QUrl& url, const HttpTransferLimits& limits, QObject* context,
                 std::function<void(const HttpResult&)> done)
        : QObject(&client), m_client(client), m_limits(limits), m_transferTimeout(client.m_transferTimeout),
          m_context(context), m_done(std::move(done)),
          m_reply(client.m_manager.get(makeRequest(url, m_transferTimeout, client.m_sslConfiguration)))
    {
        // The body is taken piece by piece, so Qt buffers no more than this
        // however much the server sends, and the limit is checked as it comes.
        m_reply->setReadBufferSize(ReadBufferSize);
        m_client.m_active.append(m_reply.data());
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] { cutShort(Cut::Deadline); });
        connect(m_reply.data(), &QNetworkReply::metaDataChanged, this, &HttpTransfer::begin);
        connect(m_reply.data(), &QNetworkReply::readyRead, this, &HttpTransfer::takeBody);
        connect(m_reply.data(), &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
            begin();
            Q_EMIT m_client.work(received);
        });
        connect(m_reply.data(), &QNetworkReply::finished, this, &HttpTransfer::end);
        if (m_reply->isFinished()) {
            QMetaObject::invokeMethod(this, &HttpTransfer::end, Qt::QueuedConnection);
            return;
        }
        m_deadline.start(std::clamp<std::chrono::milliseconds>(limits.deadline, std::chrono::milliseconds(1),
                                                               std::chrono::milliseconds(INT_MAX)));
    }

private:
    void cutShort(Cut why)
    {
        if (m_cut == Cut::None && !m_reply->isFinished()) {
            m_cut = why;
            m_reply->abort();
        }
    }

    void takeBody()
    {
        // One byte past the limit is enough to tell; read() sizes its buffer
        // to what it is asked for.
        m_body += m_reply->read(std::min(m_reply->bytesAvailable(), m_limits.maxBytes - m_body.size() + 1));
        if (m_body.size() > m_limits.maxBytes)
            cutShort(Cut::TooLarge);
    }

    void begin()
    {
        if (!m_begun) {
            m_begun = true;
            Q_EMIT m_client.workBegin(announcedLength(m_reply.data()));
        }
        if (announcedLength(m_reply.data()) > m_limits.maxBytes)
            cutShort(Cut::TooLarge);
    }

    void end()
    {
        if (m_ended)
            return;
        m_ended = true;
        m_deadline.stop();
        m_client.m_active.removeOne(m_reply.data());
        const bool disconnected = m_client.m_disconnected.removeAll(m_reply.data()) > 0;
        if (m_cut == Cut::None && m_reply->error() == QNetworkReply::NoError)
            takeBody();
        m_reply->disconnect(this);
        if (m_begun)
            Q_EMIT m_client.workEnd();
        HttpResult result;
        try {
            result.body = checkedBody(disconnected);
        } catch (const HttpError&) {
            result.error = std::current_exception();
        }
        // Queued even when the reply ended inside a call (an abort in a click
        // handler): the caller goes on only once that handler is done. Qt
        // drops the call when the context is gone by then.
        if (m_context)
            QMetaObject::invokeMethod(m_context.data(), [done = std::move(m_done), result] { done(result); },
                                      Qt::QueuedConnection);
        deleteLater();
    }

    QByteArray checkedBody(bool disconnected) const
    {
        if (m_cut == Cut::TooLarge)
            throw HttpError("the reply is larger than " + std::to_string(m_limits.maxBytes) + " bytes");
        if (m_cut == Cut::Deadline)
            throw HttpError("the transfer took longer than " + secondsText(m_limits.deadline) + " s");
        // Qt ends a transfer whose timeout passed as if it had been aborted.
        if (m_reply->error() == QNetworkReply::OperationCanceledError && !disconnected)
            throw HttpError(timeoutText(m_transferTimeout));
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (m_reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
            throw HttpError(failureText(m_reply.data()));
        if (!isWholeBody(m_reply.data(), status, m_body.size(), m_limits.announcedLengthOnly))
            throw HttpError("the server did not announce the body's length: it may have been cut short");
        return m_body;
    }

    HttpClient& m_client;
    const HttpTransferLimits m_limits;
    const std::chrono::milliseconds m_transferTimeout;
    QPointer<QObject> m_context;
    std::function<void(const HttpResult&)> m_done;
    QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> m_reply;
    QTimer m_deadline;
    QByteArray m_body;
    Cut m_cut = Cut::None;
    bool m_begun = false;
    bool m_ended = false;
};

void HttpClient::get(const QUrl& url, const HttpTransferLimits& limits, QObject* context,
                     std::function<void(const HttpResult&)> done)
{
    if (isHttpUrl(url)) {
        new HttpTransfer(*this, url, limits, context, std::move(done));
        return;
    }
    HttpResult result;
    result.error = std::make_exception_ptr(HttpError("not an http or https address: " + url.toString().toStdString()));
    QMetaObject::invokeMethod(context, [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
}

void HttpClient::disconnect()
{
    // abort() finishes the reply at once, which removes it from m_active.
    const QList<QNetworkReply*> active = m_active;
    m_disconnected += active;
    for (QNetworkReply* reply : active)
        reply->abort();
}
