/*
 * Relays one GET request to a loopback server and the answer back. The header is gathered,
 * rewritten from absolute form to a plain path and sent over a second socket; after that bytes
 * flow only towards the client, until one side disconnects and ends the other. The second socket's
 * existence also marks the request as forwarded.
 */
#include "tests/player/playback/support/LoopbackProxyConnection.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>

LoopbackProxyConnection::LoopbackProxyConnection(LoopbackHttpProxy& proxy, QTcpSocket* client)
    : QObject(client)
    , m_proxy(proxy)
    , m_client(client)
{
    connect(m_client, &QTcpSocket::readyRead, this, &LoopbackProxyConnection::onClientReadyRead);
    connect(m_client, &QTcpSocket::disconnected, m_client, &QObject::deleteLater);
}

void LoopbackProxyConnection::onClientReadyRead()
{
    if (m_server) { // one request per connection: the answer ends it
        m_client->readAll();
        return;
    }
    m_request += m_client->readAll();
    const qsizetype end = m_request.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_request.size() > 64 * 1024)
            refuse("431 Request Header Fields Too Large");
        return;
    }
    forward(m_request.left(end));
}

void LoopbackProxyConnection::forward(const QByteArray& head)
{
    QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.takeFirst().trimmed().split(' ');
    const QUrl target(QString::fromLatin1(requestLine.value(1)));
    // Missing parts of the request line read as empty, so a malformed one ends here as well.
    if (requestLine.value(0) != "GET" || target.scheme() != QStringLiteral("http") || target.host().isEmpty()) {
        refuse("501 Not Implemented");
        return;
    }
    // An address with no path counts under the same entry as one ending in a slash.
    const QString path = target.path().isEmpty() ? QStringLiteral("/") : target.path();
    ++m_proxy.m_requests[path];
    ++m_proxy.m_total;

    const QString host = target.host().toLower();
    quint16 port = static_cast<quint16>(target.port(80));
    // Mapped names are looked up first and replace the port in the address, so a made-up name
    // never has to resolve.
    if (m_proxy.m_hosts.contains(host))
        port = m_proxy.m_hosts.value(host);
    else if (!QHostAddress(host).isLoopback() && host != QStringLiteral("localhost")) {
        refuse("502 Bad Gateway"); // tests talk to loopback servers only
        return;
    }

    QByteArray forwarded = "GET " + target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + ' '
        + requestLine.value(2, "HTTP/1.0") + "\r\n";
    // An address without a path leaves nothing, or only a query, after "GET "; the slash goes in
    // at offset 4, so "?id=1" becomes "/?id=1".
    if (!forwarded.startsWith("GET /"))
        forwarded.insert(4, '/');
    // These headers concern only the client's own connection; the close added below makes the
    // server end the connection after its answer.
    for (const QByteArray& line : lines) {
        const QByteArray name = line.left(line.indexOf(':')).trimmed().toLower();
        if (name != "connection" && name != "proxy-connection" && name != "keep-alive" && !line.trimmed().isEmpty())
            forwarded += line.trimmed() + "\r\n";
    }
    forwarded += "Connection: close\r\n\r\n";

    m_server = new QTcpSocket(this);
    connect(m_server, &QTcpSocket::connected, this, [this, forwarded] { m_server->write(forwarded); });
    connect(m_server, &QTcpSocket::readyRead, this, [this] {
        if (m_client->state() == QAbstractSocket::ConnectedState)
            m_client->write(m_server->readAll());
    });
    // disconnectFromHost first sends what is still queued, so the end of the answer is not lost.
    connect(m_server, &QTcpSocket::disconnected, m_client, &QTcpSocket::disconnectFromHost);
    connect(m_server, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            return; // the answer ended: handled by disconnected
        refuse("502 Bad Gateway");
    });
    // Without this, an endless stream would go on arriving after the client has left.
    connect(m_client, &QTcpSocket::disconnected, m_server, &QTcpSocket::abort);
    m_server->connectToHost(QHostAddress::LocalHost, port);
}

void LoopbackProxyConnection::refuse(const QByteArray& status)
{
    if (m_client->state() != QAbstractSocket::ConnectedState)
        return;
    m_client->write("HTTP/1.0 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    m_client->disconnectFromHost();
}
