#include "platform/InstanceServer.h"

#include "platform/InstanceChannel.h"
#include "platform/LocalConnection.h"
#include "platform/LocalServer.h"
#include "platform/PrivateFolder.h"

#include <QFile>
#include <QMetaObject>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

InstanceServer::InstanceServer(QString dataFolder, QObject* parent)
    : QObject(parent), m_dataFolder(std::move(dataFolder)), m_server(new LocalServer(this))
{
    connect(m_server, &LocalServer::newConnection, this, [this](LocalConnection* connection) {
        connect(connection, &LocalConnection::readyRead, this, [this, connection] { readRequest(connection); });
    });
}

InstanceServer::~InstanceServer()
{
    release();
}

InstanceServer::Claim InstanceServer::claim()
{
    if (holdsLock())
        return Claim::First;
    const QByteArray path = QFile::encodeName(InstanceChannel::lockPath(m_dataFolder));
    const int handle = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (handle < 0)
        return Claim::Unavailable;
    int result;
    do
        result = ::flock(handle, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(handle);
        return taken ? Claim::Taken : Claim::Unavailable;
    }
    m_lockHandle = handle;
    return Claim::First;
}

bool InstanceServer::listen()
{
    if (!holdsLock())
        return false;
    try {
        return m_server->listen(InstanceChannel::socketPath(m_dataFolder));
    } catch (const PrivateFolderError&) {
        return false; // taken from us since the claim: nobody can reach us
    }
}

void InstanceServer::release()
{
    // The socket goes before the lock, so a start that takes the lock never
    // finds our socket still there.
    if (m_server->isListening())
        m_server->close();
    if (m_lockHandle >= 0) {
        ::close(m_lockHandle);
        m_lockHandle = -1;
    }
}

void InstanceServer::readRequest(LocalConnection* socket)
{
    // Taken only once whole: a request may come in pieces.
    const QByteArray& received = socket->received();
    std::optional<InstanceChannel::Request> request;
    try {
        if (received.size() > InstanceChannel::MaxRequestBytes)
            throw std::invalid_argument("request too long");
        request = InstanceChannel::decodeRequest(received);
    } catch (const std::invalid_argument&) {
        socket->abort();
        return;
    }
    if (!request)
        return;
    socket->readAll();
    socket->write(InstanceChannel::Answer);
    socket->flush();
    // A start that gave up waiting (this player was stopped) has told its
    // user so: its request is not carried out behind their back.
    if (!socket->isConnected() || socket->bytesToWrite() > 0) {
        socket->abort();
        return;
    }
    socket->disconnectFromServer();
    // Acted on from the event loop: the answer is out before the window acts.
    QMetaObject::invokeMethod(
        this, [this, request = *request] { Q_EMIT openRequested(request.arguments, request.activationToken); },
        Qt::QueuedConnection);
}
