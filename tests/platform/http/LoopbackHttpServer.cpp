#include "tests/platform/http/LoopbackHttpServer.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <stdexcept>

namespace {

// One chunk of the chunked coding, its size in hexadecimal: 1024 bytes are announced as 400. Empty
// data gives a size of 0 and an empty line, the chunk that ends a body.
QByteArray chunk(const QByteArray& data)
{
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}

} // namespace

HttpReply HttpReply::ok(QByteArray body)
{
    HttpReply reply;
    reply.body = std::move(body);
    return reply;
}

HttpReply HttpReply::status302(QByteArray location)
{
    HttpReply reply = withStatus(302, "Found", "moved");
    reply.headers.append(qMakePair(QByteArray("Location"), std::move(location)));
    return reply;
}

HttpReply HttpReply::withStatus(int status, QByteArray reason, QByteArray body)
{
    HttpReply reply;
    reply.status = status;
    reply.reason = std::move(reason);
    reply.body = std::move(body);
    return reply;
}

// Header names are compared without regard to case; the first match wins, and a missing header
// gives an empty array.
QByteArray HttpRequestSeen::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

LoopbackHttpServer::LoopbackHttpServer()
    : m_server(std::make_unique<QTcpServer>())
{
    listen();
}

LoopbackHttpServer::LoopbackHttpServer(const QSslCertificate& certificate, const QSslKey& key)
    : m_tls(true)
{
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    // The client is not asked for a certificate of its own; checking the server's is left to the
    // client.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(configuration);
    m_server = std::move(server);
    listen();
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

void LoopbackHttpServer::listen()
{
    // Connected before listening, so that no connection comes in unnoticed. No port is given, so
    // the system picks a free one, which url() then reports.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &LoopbackHttpServer::accept);
    if (!m_server->listen(QHostAddress::LocalHost))
        throw std::runtime_error("the loopback server cannot listen");
}

QString LoopbackHttpServer::url(const QString& path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port())
        .arg(path);
}

quint16 LoopbackHttpServer::port() const
{
    return m_server->serverPort();
}

QList<QByteArray> LoopbackHttpServer::requestedPaths() const
{
    QList<QByteArray> paths;
    // "GET /file HTTP/1.1" gives "/file". For a line without a second word value(1) gives an empty
    // array, where at(1) would be out of range.
    for (const HttpRequestSeen& request : m_requests)
        paths << request.requestLine.split(' ').value(1);
    return paths;
}

void LoopbackHttpServer::accept()
{
    // One signal may stand for several waiting connections, so all of them are taken.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        ++m_connections;
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // Bytes that came in before readyRead was connected may bring no further signal, so they
        // are read here.
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void LoopbackHttpServer::readRequest(QTcpSocket* socket)
{
    // The request so far is kept on the socket until its header is complete.
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    const qsizetype end = request.indexOf("\r\n\r\n");
    // A socket gets one answer: bytes after the first complete header are still collected but
    // start no second reply.
    if (end < 0 || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);

    // Splitting at the line feed leaves a carriage return on each line, which trimmed() takes off.
    const QList<QByteArray> lines = request.left(end).split('\n');
    HttpRequestSeen seen;
    seen.requestLine = lines.value(0).trimmed();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Lines without a colon, or with nothing before it, are skipped. Only the first colon
        // divides, so a value may hold more of them.
        if (colon > 0)
            seen.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    // Recorded before the signal and the answer, so whoever hears of the request, or gets the
    // reply, finds it in the list.
    m_requests.append(seen);
    Q_EMIT requestSeen();
    answer(socket, seen.requestLine.split(' ').value(1));
}

void LoopbackHttpServer::answer(QTcpSocket* socket, const QByteArray& path)
{
    // A route for the full path wins; failing that, "/list?a=1" is looked up as "/list" among the
    // query routes. Without either the reply is a 404.
    const HttpReply* routed = nullptr;
    if (const auto route = m_routes.find(path); route != m_routes.end())
        routed = &route->second;
    else if (const auto any = m_queryRoutes.find(path.left(path.indexOf('?'))); any != m_queryRoutes.end())
        routed = &any->second;
    const HttpReply reply = routed ? *routed : HttpReply::withStatus(404, "Not Found", "no such file");
    if (reply.how == HttpReply::Delivery::Silent)
        return;

    using Delivery = HttpReply::Delivery;
    // These three are framed by chunks. Of the rest, Unannounced gets no length at all, so closing
    // is its only end; the others announce the full body size even where half is sent, which is
    // what makes Truncated and Dropped fall short.
    const bool chunked = reply.how == Delivery::Chunked || reply.how == Delivery::ChunkedCut || reply.how == Delivery::Endless;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason + "\r\n";
    if (chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else if (reply.how != Delivery::Unannounced)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    head += "\r\n";
    socket->write(head);

    switch (reply.how) {
    case HttpReply::Delivery::Whole:
        socket->write(reply.body);
        socket->disconnectFromHost();
        break;
    case HttpReply::Delivery::Dropped:
        // Half the body is flushed before the abort, because abort discards what is still waiting
        // to be written.
        socket->write(reply.body.left(reply.body.size() / 2));
        socket->flush();
        socket->abort();
        break;
    case HttpReply::Delivery::Truncated:
        socket->write(reply.body.left(reply.body.size() / 2));
        socket->disconnectFromHost();
        break;
    case HttpReply::Delivery::Stalled:
        // The connection stays open after half the body, so the client sees neither an end nor an
        // error, only silence.
        socket->write(reply.body.left(reply.body.size() / 2));
        socket->flush();
        break;
    case HttpReply::Delivery::Silent:
        break;
    case HttpReply::Delivery::Slow:
        sendSlowly(socket, reply.body, reply.slowPiece, reply.slowInterval);
        break;
    case HttpReply::Delivery::Unannounced:
        socket->write(reply.body);
        socket->disconnectFromHost();
        break;
    case HttpReply::Delivery::Chunked:
    case HttpReply::Delivery::ChunkedCut: {
        // The cut form sends half the body in well-formed chunks and leaves out the closing empty
        // one, so the missing last chunk is the only sign of the cut.
        const bool cut = reply.how == HttpReply::Delivery::ChunkedCut;
        const QByteArray sent = cut ? reply.body.left(reply.body.size() / 2) : reply.body;
        for (qsizetype at = 0; at < sent.size(); at += reply.slowPiece)
            socket->write(chunk(sent.mid(at, reply.slowPiece)));
        if (!cut)
            socket->write(chunk({}));
        socket->disconnectFromHost();
        break;
    }
    case HttpReply::Delivery::Endless:
        sendEndlessly(socket, reply.body, reply.slowPiece, reply.slowInterval);
        break;
    }
}

void LoopbackHttpServer::sendEndlessly(QTcpSocket* socket, const QByteArray& body, int piece, int interval)
{
    // The body is doubled until it fills a piece, then trimmed to it: 16 bytes reach 16384 after
    // ten doublings. An empty body is replaced, as doubling it would never end.
    QByteArray pattern = body.isEmpty() ? QByteArray("x") : body;
    while (pattern.size() < piece)
        pattern += pattern;
    const QByteArray data = chunk(pattern.left(piece));
    auto* timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [socket, timer, data] {
        // The socket is deleted later than it disconnects, so the timer can still fire in between.
        if (socket->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            return;
        }
        // No faster than the client takes it: the server's own buffer stays small.
        if (socket->bytesToWrite() < 4 * data.size())
            socket->write(data);
    });
    timer->start(interval);
}

void LoopbackHttpServer::sendSlowly(QTcpSocket* socket, const QByteArray& body, int piece, int interval)
{
    // The timer belongs to the socket: both go when the client hangs up.
    auto* timer = new QTimer(socket);
    // The count has to last from one tick to the next; it is held by pointer because the lambda
    // cannot change its own captured copies.
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, body, piece, sent] {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            return;
        }
        socket->write(body.mid(*sent, piece));
        *sent += piece;
        // The last piece may be short, so the count can pass the body's size; hence not a test for
        // equality. disconnectFromHost still writes out what is waiting before it closes.
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
        }
    });
    timer->start(interval);
}
