#pragma once
// A blocking HTTP GET for window programs. Get() waits in a nested event loop,
// so the windows keep repainting and answering clicks during a transfer, and a
// click handler may call Disconnect() to end it. Only http and https; https
// checks certificates. Redirects are not followed: only a 2xx reply succeeds.

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>

class QNetworkReply;
class QUrl;

class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(QObject* parent = nullptr);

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
};
