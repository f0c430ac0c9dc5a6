#pragma once
// HTTP GET for window programs. A request starts and returns at once; its
// result comes back from the event loop, so the windows keep repainting and
// answering clicks during a transfer, and a click handler may call
// disconnect() to end it. Only http and https; https checks certificates.
// Redirects are not followed: only a 2xx reply succeeds.
// A transfer that receives nothing for the transfer timeout fails, so a
// server that accepts and then stays silent cannot hold it for ever; one
// whose body grows past its byte limit, or that outlasts its deadline, fails
// too. A body shorter than its announced length fails; one announced
// neither by length nor in chunks, or chunked, fails too when the limits
// ask for an announced length (see HttpTransferLimits).
//
// When the environment variable ONDALO_CA_CERTIFICATES names a PEM file, the
// certificates in it are trusted for https in addition to the system's; a
// file that cannot be read or holds no certificate is ignored with a warning.

#include "platform/http/HttpResult.h"
#include "platform/http/HttpTransferLimits.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslConfiguration>

#include <chrono>
#include <functional>

class QNetworkReply;
class QUrl;

class HttpClient : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DefaultTransferTimeout{30000};

    explicit HttpClient(QObject* parent = nullptr);

    // How long a transfer may go without receiving a byte, from the request
    // on; for the transfers started afterwards.
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }
    std::chrono::milliseconds transferTimeout() const { return m_transferTimeout; }

    // Starts a GET and returns at once. done runs once, later, from the event
    // loop of context's thread, with the whole body of a 2xx reply within
    // limits or the HttpError why not; it does not run when context is gone
    // by then.
    void get(const QUrl& url, const HttpTransferLimits& limits, QObject* context,
             std::function<void(const HttpResult&)> done);

    // Ends every transfer in progress; each fails with an HttpError. Later
    // transfers open new connections and work normally.
    void disconnect();

Q_SIGNALS:
    // For each transfer that got a reply: workBegin with the announced body
    // length (0 when none was announced), Work with the bytes so far, workEnd.
    void workBegin(qint64 total);
    void work(qint64 count);
    void workEnd();

private:
    friend class HttpTransfer;

    QNetworkAccessManager m_manager;
    QSslConfiguration m_sslConfiguration; // read at construction
    QList<QNetworkReply*> m_active;
    QList<QNetworkReply*> m_disconnected; // of m_active, ended by disconnect()
    std::chrono::milliseconds m_transferTimeout = DefaultTransferTimeout;
};
