#include "platform/CloseRequestServer.h"

#include "platform/CloseRequestChannel.h"
#include "platform/LocalConnection.h"
#include "platform/LocalServer.h"
#include "platform/LogCategories.h"
#include "platform/PrivateFolder.h"

#include <QCoreApplication>
#include <QPointer>

CloseRequestServer::CloseRequestServer(const QString& title, std::function<void()> handler, QObject* parent)
    : QObject(parent), m_title(title), m_handler(std::move(handler)), m_server(new LocalServer(this))
{
    // Only the user who runs the player may close it: the server lets no one else through.
    connect(m_server, &LocalServer::newConnection, this, [this](LocalConnection* connection) {
        connect(connection, &LocalConnection::readyRead, this, [this, connection] { readRequest(connection); });
    });
}

CloseRequestServer::~CloseRequestServer()
{
    stopListening();
}

bool CloseRequestServer::listen()
{
    // Replaces a leftover of a process that had our pid.
    try {
        return m_server->listen(CloseRequestChannel::socketPath(m_title, QCoreApplication::applicationPid()));
    } catch (const PrivateFolderError& error) {
        qCWarning(playerLog, "%s", error.what());
        return false;
    }
}

void CloseRequestServer::stopListening()
{
    m_server->close(); // removes the socket file
}

bool CloseRequestServer::isListening() const
{
    return m_server->isListening();
}

void CloseRequestServer::readRequest(LocalConnection* socket)
{
    if (!socket->canReadLine())
        return;
    const QByteArray line = socket->readLine();
    if (line != CloseRequestChannel::Request) {
        socket->abort();
        return;
    }
    // The closing sequence may ask the user first: the requester waits for
    // its answer however long that takes.
    socket->keepWhileSilent();
    // The requester may go meanwhile, and its connection with it.
    const QPointer<LocalConnection> requester(socket);
    m_handler();
    if (requester && socket->isConnected()) {
        socket->write(CloseRequestChannel::Answer);
        socket->disconnectFromServer();
    }
}
