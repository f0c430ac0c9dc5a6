/*
 * Accepts clients on a loopback port and gives each its own LoopbackProxyConnection, which does
 * the forwarding, looks up mapped hosts here and updates the counts.
 */
#include "tests/player/playback/support/LoopbackHttpProxy.h"

#include "tests/player/playback/support/LoopbackProxyConnection.h"

#include <QTcpSocket>

LoopbackHttpProxy::LoopbackHttpProxy(QObject* parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpProxy::onNewConnection);
    m_server.listen(QHostAddress::LocalHost, 0);
}

QString LoopbackHttpProxy::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void LoopbackHttpProxy::onNewConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection())
        new LoopbackProxyConnection(*this, socket); // owned by the socket
}
