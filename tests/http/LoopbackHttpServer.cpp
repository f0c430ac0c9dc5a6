/*
 * Answers HTTP requests from a table of prepared replies and records what was asked. Control runs
 * on signals: Listen starts the server, Accept takes over new sockets, ReadRequest gathers bytes
 * until the header is complete, and Answer looks up the path and sends the reply in the manner it
 * asks for. A connection gets at most one answer. This runs in the event loop of the server's
 * thread, so a client in that thread must keep events going while it waits.
 */
#include "LoopbackHttpServer.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <stdexcept>

HttpReply HttpReply::Ok(QByteArray body)
{
    HttpReply reply;
    reply.Body = std::move(body);
    return reply;
}

HttpReply HttpReply::Status302(QByteArray location)
{
    HttpReply reply = WithStatus(302, "Found", "moved");
    reply.Headers.append(qMakePair(QByteArray("Location"), std::move(location)));
    return reply;
}

HttpReply HttpReply::WithStatus(int status, QByteArray reason, QByteArray body)
{
    HttpReply reply;
    reply.Status = status;
    reply.Reason = std::move(reason);
    reply.Body = std::move(body);
    return reply;
}

// The first match wins; a missing header gives an empty array, as a header with an empty value
// does.
QByteArray HttpRequestSeen::Header(const QByteArray& name) const
{
    for (const auto& [key, value] : Headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

LoopbackHttpServer::LoopbackHttpServer()
    : FServer(std::make_unique<QTcpServer>())
{
    Listen();
}

LoopbackHttpServer::LoopbackHttpServer(const QSslCertificate& certificate, const QSslKey& key)
    : FTls(true)
{
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(configuration);
    FServer = std::move(server);
    Listen();
}

// Defined here because the header only forward-declares QTcpServer, and deleting FServer needs the
// complete type.
LoopbackHttpServer::~LoopbackHttpServer() = default;

void LoopbackHttpServer::Listen()
{
    // A QSslServer sends pendingConnectionAvailable after the TLS handshake, so Accept gets
    // sockets that are ready for HTTP in both modes.
    connect(FServer.get(), &QTcpServer::pendingConnectionAvailable, this, &LoopbackHttpServer::Accept);
    if (!FServer->listen(QHostAddress::LocalHost))
        throw std::runtime_error("the loopback server cannot listen");
}

QString LoopbackHttpServer::Url(const QString& path) const
{
    // The path is inserted last, so a percent sign with a digit in it is not taken for a place
    // marker.
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(FTls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(Port())
        .arg(path);
}

quint16 LoopbackHttpServer::Port() const
{
    return FServer->serverPort();
}

QList<QByteArray> LoopbackHttpServer::RequestedPaths() const
{
    QList<QByteArray> paths;
    for (const HttpRequestSeen& request : FRequests)
        paths << request.RequestLine.split(' ').value(1);
    return paths;
}

void LoopbackHttpServer::Accept()
{
    while (QTcpSocket* socket = FServer->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
        // Bytes that came before readyRead was connected would otherwise wait for a signal that
        // may not come again.
        if (socket->bytesAvailable() > 0)
            ReadRequest(socket);
    }
}

void LoopbackHttpServer::ReadRequest(QTcpSocket* socket)
{
    // The request so far is kept on the socket until its header is complete.
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    const qsizetype end = request.indexOf("\r\n\r\n");
    if (end < 0 || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);

    const QList<QByteArray> lines = request.left(end).split('\n');
    HttpRequestSeen seen;
    seen.RequestLine = lines.value(0).trimmed();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            seen.Headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    // Recorded before the lookup, so requests that get 404 or silence are in the list too.
    FRequests.append(seen);
    Answer(socket, seen.RequestLine.split(' ').value(1));
}

void LoopbackHttpServer::Answer(QTcpSocket* socket, const QByteArray& path)
{
    const auto route = FRoutes.find(path);
    const HttpReply reply = route != FRoutes.end() ? route->second : HttpReply::WithStatus(404, "Not Found", "no such file");
    if (reply.How == HttpReply::Delivery::Silent)
        return;

    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.Status) + ' ' + reply.Reason + "\r\n";
    // The full size is announced even when half the body is sent; that is how the client can tell
    // that the body is incomplete.
    head += "Content-Length: " + QByteArray::number(reply.Body.size()) + "\r\n";
    head += "Connection: close\r\n";
    for (const auto& [name, value] : reply.Headers)
        head += name + ": " + value + "\r\n";
    head += "\r\n";
    socket->write(head);

    switch (reply.How) {
    case HttpReply::Delivery::Whole:
        socket->write(reply.Body);
        socket->disconnectFromHost();
        break;
    case HttpReply::Delivery::Dropped:
        socket->write(reply.Body.left(reply.Body.size() / 2));
        // abort throws away unsent data, so the half body is first pushed to the system.
        socket->flush();
        socket->abort();
        break;
    case HttpReply::Delivery::Truncated:
        socket->write(reply.Body.left(reply.Body.size() / 2));
        socket->disconnectFromHost();
        break;
    case HttpReply::Delivery::Stalled:
        socket->write(reply.Body.left(reply.Body.size() / 2));
        socket->flush();
        break;
    case HttpReply::Delivery::Silent:
        break;
    case HttpReply::Delivery::Slow:
        SendSlowly(socket, reply.Body, reply.SlowPiece, reply.SlowInterval);
        break;
    }
}

void LoopbackHttpServer::SendSlowly(QTcpSocket* socket, const QByteArray& body, int piece, int interval)
{
    // The timer belongs to the socket: both go when the client hangs up.
    auto* timer = new QTimer(socket);
    // The count is shared because the timer slot runs after this function has returned.
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, body, piece, sent] {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            return;
        }
        // The last piece is cut to what is left: 2500 bytes in pieces of 1024 go out as 1024, 1024
        // and 452, and the count of 3072 then stops the timer.
        socket->write(body.mid(*sent, piece));
        *sent += piece;
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
        }
    });
    timer->start(interval);
}
