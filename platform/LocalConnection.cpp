/*
 * Moves bytes between a non-blocking socket and two buffers, woken by a notifier for each
 * direction. Arrivals gather in m_received until the owner takes them, and m_unsent holds what the
 * socket has not yet accepted. A peer that closes, a failed send, the silence timer and the
 * owner's own calls all finish in end(), which sets the handle to -1; the other methods go by that
 * value.
 */
#include "platform/LocalConnection.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {
constexpr qsizetype ReadChunk = 16 * 1024;
}

LocalConnection::LocalConnection(int handle, QObject* parent)
    : QObject(parent)
    , m_handle(handle)
    , m_readNotifier(new QSocketNotifier(handle, QSocketNotifier::Read, this))
    , m_writeNotifier(new QSocketNotifier(handle, QSocketNotifier::Write, this))
{
    // A socket with room counts as writable all the time, so this stays off until flush() finds
    // the socket full; otherwise it would wake the event loop without pause.
    m_writeNotifier->setEnabled(false);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &LocalConnection::onReadable);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &LocalConnection::onWritable);
}

LocalConnection::~LocalConnection()
{
    if (m_handle >= 0)
        ::close(m_handle);
}

QByteArray LocalConnection::readAll()
{
    return std::exchange(m_received, QByteArray());
}

QByteArray LocalConnection::readLine()
{
    const qsizetype end = m_received.indexOf('\n');
    // From "ab\ncd" the first call takes "ab\n" and the next takes the unfinished "cd";
    // canReadLine() tells the two apart.
    if (end < 0)
        return readAll();
    const QByteArray line = m_received.left(end + 1);
    m_received.remove(0, end + 1);
    return line;
}

void LocalConnection::write(const QByteArray& data)
{
    if (m_handle < 0)
        return;
    m_unsent += data;
    flush();
}

void LocalConnection::flush()
{
    while (m_handle >= 0 && !m_unsent.isEmpty()) {
        const ssize_t sent = ::send(m_handle, m_unsent.constData(), static_cast<size_t>(m_unsent.size()), MSG_NOSIGNAL);
        if (sent > 0) {
            m_unsent.remove(0, sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            m_writeNotifier->setEnabled(true);
            return;
        }
        end(); // the peer is gone
        return;
    }
    m_writeNotifier->setEnabled(false);
    if (m_closeWhenSent)
        end();
}

void LocalConnection::disconnectFromServer()
{
    m_closeWhenSent = true;
    flush();
}

void LocalConnection::abort()
{
    m_unsent.clear();
    end();
}

void LocalConnection::endWhenSilentFor(std::chrono::milliseconds limit)
{
    if (!m_silenceTimer) {
        m_silenceTimer = new QTimer(this);
        m_silenceTimer->setSingleShot(true);
        connect(m_silenceTimer, &QTimer::timeout, this, &LocalConnection::abort);
    }
    m_silenceTimer->start(limit);
}

void LocalConnection::keepWhileSilent()
{
    if (m_silenceTimer)
        m_silenceTimer->stop();
}

void LocalConnection::onReadable()
{
    bool arrived = false;
    bool ended = false;
    for (;;) {
        char chunk[ReadChunk];
        const ssize_t count = ::recv(m_handle, chunk, sizeof chunk, 0);
        if (count > 0) {
            m_received.append(chunk, count);
            arrived = true;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // Zero means the peer has finished sending; EAGAIN only means that the socket is drained
        // for now.
        ended = count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    if (ended) {
        // Nothing more comes; what did come is still read first.
        m_readNotifier->setEnabled(false);
    }
    // Only a running timer is started again, so data arriving after keepWhileSilent() does not
    // bring the limit back.
    if (arrived && m_silenceTimer && m_silenceTimer->isActive())
        m_silenceTimer->start();
    // Comes before end(), so slots can take the last bytes while still connected. A slot may
    // itself abort; end() below then returns at once.
    if (arrived)
        Q_EMIT readyRead();
    if (ended)
        end();
}

void LocalConnection::onWritable()
{
    flush();
}

void LocalConnection::end()
{
    if (m_handle < 0)
        return;
    // The notifiers go off before the close, as the system may give the same handle number to
    // another file.
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    keepWhileSilent();
    ::close(m_handle);
    m_handle = -1;
    Q_EMIT disconnected();
}
