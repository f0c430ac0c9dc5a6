#include "platform/CloseRequestServer.h"

#include "platform/CloseRequestChannel.h"
#include "platform/PeerCredentials.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>


CloseRequestServer::CloseRequestServer(const QString& title, std::function<void()> handler, QObject* parent)
    : QObject(parent), m_title(title), m_handler(std::move(handler)), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CloseRequestServer::acceptConnections);
}

CloseRequestServer::~CloseRequestServer()
{
    stopListening();
}

bool CloseRequestServer::listen()
{
    const QString path = CloseRequestChannel::socketPath(m_title, QCoreApplication::applicationPid());
    QLocalServer::removeServer(path); // a leftover of a process that had our pid
    return m_server->listen(path);
}

void CloseRequestServer::stopListening()
{
    if (m_server->isListening())
        m_server->close(); // removes the socket file
}

bool CloseRequestServer::isListening() const
{
    return m_server->isListening();
}

void CloseRequestServer::acceptConnections()
{
    // Only the user who runs the player may close it.
    while (QLocalSocket* socket = nextSameUserConnection(*m_server))
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
}

void CloseRequestServer::readRequest(QLocalSocket* socket)
{
    if (!socket->canReadLine())
        return;
    const QByteArray line = socket->readLine();
    if (line != CloseRequestChannel::Request) {
        socket->abort();
        return;
    }
    m_handler();
    if (socket->state() == QLocalSocket::ConnectedState) {
        socket->write(CloseRequestChannel::Answer);
        socket->flush();
        socket->disconnectFromServer();
    }
}
