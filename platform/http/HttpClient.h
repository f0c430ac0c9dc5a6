#pragma once
// A blocking HTTP GET for window programs. Get() waits in a nested event loop,
// so the windows keep repainting and answering clicks during a transfer, and a
// click handler may call Disconnect() to end it. Only http and https; https
// checks certificates. Redirects are not followed: only a 2xx reply succeeds.
// A transfer that receives nothing for the transfer timeout fails, so a
// server that accepts and then stays silent cannot hold it for ever.

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>

#include <chrono>

class QNetworkReply;
class QUrl;

class HttpClient : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DefaultTransferTimeout{30000};

    explicit HttpClient(QObject* parent = nullptr);

    // How long a transfer may go without receiving a byte, from the request
    // on; for the transfers started afterwards.
    void SetTransferTimeout(std::chrono::milliseconds timeout) { FTransferTimeout = timeout; }
    std::chrono::milliseconds TransferTimeout() const { return FTransferTimeout; }

    // The whole body of a 2xx reply; throws EHttpError otherwise.
    QByteArray Get(const QUrl& url);

    // Ends every transfer in progress; each Get() then throws. Later
    // transfers open new connections and work normally.
    void Disconnect();

Q_SIGNALS:
    // For each transfer that got a reply: WorkBegin with the announced body
    // length (0 when none was announced), Work with the bytes so far, WorkEnd.
    void WorkBegin(qint64 total);
    void Work(qint64 count);
    void WorkEnd();

private:
    QNetworkAccessManager FManager;
    QList<QNetworkReply*> FActive;
    QList<QNetworkReply*> FDisconnected; // of FActive, ended by Disconnect()
    std::chrono::milliseconds FTransferTimeout = DefaultTransferTimeout;
};
