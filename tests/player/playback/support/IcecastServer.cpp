/*
 * Keeps the streams and files a test registers by path, and gives each accepted socket its own
 * IcecastConnection, which reads these tables and counts requests in them. The work is driven by
 * Qt signals, so clients are answered only while the event loop runs.
 */
#include "tests/player/playback/support/IcecastServer.h"

#include "tests/player/playback/support/IcecastConnection.h"

#include <QTcpSocket>

IcecastServer::IcecastServer(QObject* parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &IcecastServer::onNewConnection);
    m_server.listen(QHostAddress::LocalHost, 0);
}

QString IcecastServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

int IcecastServer::totalRequests() const
{
    int total = 0;
    for (const int count : m_requests)
        total += count;
    return total;
}

void IcecastServer::addStream(const QString& path, const Stream& stream)
{
    m_streams.insert(path, stream);
}

void IcecastServer::setEnding(const QString& path, Stream::Ending ending, int afterMs)
{
    const auto stream = m_streams.find(path);
    // An unknown path is ignored; no stream is created for it.
    if (stream == m_streams.end())
        return;
    stream->ending = ending;
    stream->endAfterMs = afterMs;
}

void IcecastServer::addFile(const QString& path, const QByteArray& body, const QByteArray& contentType)
{
    m_files.insert(path, {body, contentType});
}

void IcecastServer::onNewConnection()
{
    // One signal may stand for several waiting clients, so the queue is emptied.
    while (QTcpSocket* socket = m_server.nextPendingConnection())
        new IcecastConnection(*this, socket); // owned by the socket
}
