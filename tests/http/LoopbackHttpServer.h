#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: each path answers with a
// fixed reply, delivered whole, slowly in small pieces, cut off or closed
// half way, or stalled half way or before it starts.
// Unknown paths get 404. Every request is recorded. With a certificate and
// key it speaks https.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <map>
#include <memory>

class QTcpServer;
class QTcpSocket;

struct HttpReply {
    enum class Delivery {
        Whole,     // headers and body at once
        Slow,      // the body in SlowPiece-byte pieces, one per SlowInterval ms
        Dropped,   // the announced length, half the body, then the connection is cut
        Truncated, // the announced length, half the body, then the connection is closed
        Stalled,   // the announced length, half the body, then silence on an open connection
        Silent,    // no answer at all, on an open connection
    };

    int Status = 200;
    QByteArray Reason = "OK";
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Body;
    Delivery How = Delivery::Whole;
    int SlowPiece = 1024;
    int SlowInterval = 20;

    static HttpReply Ok(QByteArray body);
    static HttpReply Status302(QByteArray location);
    static HttpReply WithStatus(int status, QByteArray reason, QByteArray body = {});
};

struct HttpRequestSeen {
    QByteArray RequestLine; // "GET /path HTTP/1.1"
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Header(const QByteArray& name) const;
};

class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    LoopbackHttpServer();
    // https with this identity.
    LoopbackHttpServer(const QSslCertificate& certificate, const QSslKey& key);
    ~LoopbackHttpServer() override;

    void Route(const QByteArray& path, HttpReply reply) { FRoutes[path] = std::move(reply); }
    // "http://127.0.0.1:port" + path (https when serving TLS).
    QString Url(const QString& path) const;
    quint16 Port() const;
    const QList<HttpRequestSeen>& Requests() const { return FRequests; }
    QList<QByteArray> RequestedPaths() const;

private:
    void Listen();
    void Accept();
    void ReadRequest(QTcpSocket* socket);
    void Answer(QTcpSocket* socket, const QByteArray& path);
    void SendSlowly(QTcpSocket* socket, const QByteArray& body, int piece, int interval);

    std::unique_ptr<QTcpServer> FServer;
    bool FTls = false;
    std::map<QByteArray, HttpReply> FRoutes;
    QList<HttpRequestSeen> FRequests;
};
