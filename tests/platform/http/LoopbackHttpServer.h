#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: each path answers with a
// fixed reply, delivered whole, slowly in small pieces, cut off or closed
// half way, or stalled half way or before it starts; without a length or in
// chunks, whole or cut; or without end.
// Unknown paths get 404. Every request is recorded. With a certificate and
// key it speaks https.
//
// A path may also be routed whatever its query; every accepted connection is
// counted, whether or not a request arrives on it.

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
        Slow,      // the body in slowPiece-byte pieces, one per slowInterval ms
        Dropped,   // the announced length, half the body, then the connection is cut
        Truncated, // the announced length, half the body, then the connection is closed
        Stalled,   // the announced length, half the body, then silence on an open connection
        Silent,    // no answer at all, on an open connection
        Unannounced, // no length, the body, then the connection is closed
        Chunked,     // chunked in slowPiece-byte chunks, ended by the last chunk
        ChunkedCut,  // chunked, half the body, then the connection is closed
        Endless,     // chunked, slowPiece bytes of the body repeated every slowInterval ms, without end
    };

    int status = 200;
    QByteArray reason = "OK";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Delivery how = Delivery::Whole;
    int slowPiece = 1024;
    int slowInterval = 20;

    static HttpReply ok(QByteArray body);
    static HttpReply status302(QByteArray location);
    static HttpReply withStatus(int status, QByteArray reason, QByteArray body = {});
};

struct HttpRequestSeen {
    QByteArray requestLine; // "GET /path HTTP/1.1"
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray header(const QByteArray& name) const;
};

class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    LoopbackHttpServer();
    // https with this identity.
    LoopbackHttpServer(const QSslCertificate& certificate, const QSslKey& key);
    ~LoopbackHttpServer() override;

    void route(const QByteArray& path, HttpReply reply) { m_routes[path] = std::move(reply); }
    // path with any query ("/a.php?x=1"), unless that exact target has a route.
    void routeAnyQuery(const QByteArray& path, HttpReply reply) { m_queryRoutes[path] = std::move(reply); }
    // "http://127.0.0.1:port" + path (https when serving TLS).
    QString url(const QString& path) const;
    quint16 port() const;
    const QList<HttpRequestSeen>& requests() const { return m_requests; }
    QList<QByteArray> requestedPaths() const;
    int connectionCount() const { return m_connections; }

Q_SIGNALS:
    // A request's header has arrived and is recorded; sent before the answer.
    void requestSeen();

private:
    void listen();
    void accept();
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& path);
    void sendSlowly(QTcpSocket* socket, const QByteArray& body, int piece, int interval);
    void sendEndlessly(QTcpSocket* socket, const QByteArray& body, int piece, int interval);

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    std::map<QByteArray, HttpReply> m_routes;
    std::map<QByteArray, HttpReply> m_queryRoutes;
    int m_connections = 0;
    QList<HttpRequestSeen> m_requests;
};
