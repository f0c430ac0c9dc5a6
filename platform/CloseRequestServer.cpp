#include "CloseRequestServer.h"

#include "CloseRequestChannel.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Only the user who runs the player may close it.
bool PeerIsSameUser(const QLocalSocket* socket)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

} // namespace

CloseRequestServer::CloseRequestServer(const QString& title, std::function<void()> handler, QObject* parent)
    : QObject(parent), FTitle(title), FHandler(std::move(handler)), FServer(new QLocalServer(this))
{
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, &CloseRequestServer::AcceptConnections);
}

CloseRequestServer::~CloseRequestServer()
{
    StopListening();
}

bool CloseRequestServer::Listen()
{
    const QString path = CloseRequestChannel::SocketPath(FTitle, QCoreApplication::applicationPid());
    QLocalServer::removeServer(path); // a leftover of a process that had our pid
    return FServer->listen(path);
}

void CloseRequestServer::StopListening()
{
    if (FServer->isListening())
        FServer->close(); // removes the socket file
}

bool CloseRequestServer::IsListening() const
{
    return FServer->isListening();
}

void CloseRequestServer::AcceptConnections()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsSameUser(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
    }
}

void CloseRequestServer::ReadRequest(QLocalSocket* socket)
{
    if (!socket->canReadLine())
        return;
    const QByteArray line = socket->readLine();
    if (line != CloseRequestChannel::Request) {
        socket->abort();
        return;
    }
    FHandler();
    if (socket->state() == QLocalSocket::ConnectedState) {
        socket->write(CloseRequestChannel::Answer);
        socket->flush();
        socket->disconnectFromServer();
    }
}
