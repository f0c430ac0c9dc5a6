/*
 * Accepts loopback connections and gives each socket an IcecastConnection of its own, while
 * streams and files registered by path wait in two tables.
 */
#include "IcecastServer.h"

#include "IcecastConnection.h"

#include <QTcpSocket>

IcecastServer::IcecastServer(QObject* parent)
    : QObject(parent)
{
    connect(&FServer, &QTcpServer::newConnection, this, &IcecastServer::OnNewConnection);
    FServer.listen(QHostAddress::LocalHost, 0);
}

QString IcecastServer::Url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path);
}

void IcecastServer::AddStream(const QString& path, const Stream& stream)
{
    FStreams.insert(path, stream);
}

void IcecastServer::AddFile(const QString& path, const QByteArray& body, const QByteArray& contentType)
{
    FFiles.insert(path, {body, contentType});
}

void IcecastServer::OnNewConnection()
{
    // One newConnection signal can stand for several waiting sockets, so the loop empties the
    // queue.
    while (QTcpSocket* socket = FServer.nextPendingConnection())
        new IcecastConnection(*this, socket); // owned by the socket
}
