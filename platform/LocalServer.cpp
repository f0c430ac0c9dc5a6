#include "platform/LocalServer.h"

#include "platform/LocalConnection.h"
#include "platform/PeerCredentials.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
constexpr int Backlog = 50;
}

LocalServer::LocalServer(QObject* parent) : QObject(parent), m_resumeTimer(new QTimer(this))
{
    m_resumeTimer->setSingleShot(true);
    m_resumeTimer->setInterval(OutOfHandlesPause);
    connect(m_resumeTimer, &QTimer::timeout, this, [this] {
        if (m_notifier)
            m_notifier->setEnabled(true);
    });
}

LocalServer::~LocalServer()
{
    close();
}

bool LocalServer::listen(const QString& path)
{
    close();
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for its closing zero, which the zeroed address supplies: with a
    // 108-byte sun_path, 107 bytes fit and 108 are refused.
    if (name.isEmpty() || static_cast<size_t>(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    const int handle = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (handle < 0)
        return false;
    ::unlink(name.constData()); // a socket left by a process that is gone
    // Only the user may connect; the folder is the user's alone as well, so
    // the moment between bind and chmod exposes nothing.
    if (::bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(handle);
        return false;
    }
    if (::chmod(name.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(handle, Backlog) != 0) {
        ::unlink(name.constData());
        ::close(handle);
        return false;
    }
    // Set only once every step has succeeded, so after a failure isListening() is false and
    // close() has nothing to undo.
    m_handle = handle;
    m_path = name;
    m_notifier = new QSocketNotifier(handle, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LocalServer::acceptConnections);
    return true;
}

void LocalServer::close()
{
    if (m_handle < 0)
        return;
    m_resumeTimer->stop();
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_handle);
    m_handle = -1;
    ::unlink(m_path.constData());
    m_path.clear();
}

int LocalServer::connectionCount() const
{
    int open = 0;
    for (const LocalConnection* connection : findChildren<LocalConnection*>(Qt::FindDirectChildrenOnly))
        open += connection->isConnected() ? 1 : 0;
    return open;
}

void LocalServer::acceptConnections()
{
    // A round at a time: a client that connects without end does not keep
    // the event loop here.
    for (int round = 0; round < MaxConnections && m_handle >= 0; ++round) {
        const int handle = ::accept4(m_handle, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (handle < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            // Out of handles: the waiting connection would wake us again at
            // once, and for as long as the handles lack. Paused rather than
            // taken and closed with a spare handle kept for it: the handles
            // are short elsewhere in the process (ours are capped), so what
            // waits is served once they are back, and no handle is held
            // idle for the case.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                m_notifier->setEnabled(false);
                m_resumeTimer->start();
            }
            return; // else none waits (EAGAIN)
        }
        if (!peerIsSameUser(handle) || connectionCount() >= MaxConnections) {
            ::close(handle);
            continue;
        }
        auto* connection = new LocalConnection(handle, this);
        connect(connection, &LocalConnection::disconnected, connection, &QObject::deleteLater);
        connection->endWhenSilentFor(SilenceLimit);
        Q_EMIT newConnection(connection);
    }
}
