/*
 * Listens on a loopback port the kernel picks and serves connections on one thread until the
 * destructor raises m_stopping. That thread writes the counters and flags, and the test's thread
 * reads them as atomics. Socket waits are bounded, so the loops come back to look at m_stopping.
 */
#include "tests/player/directory/EndlessBodyServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// Waits for fd to be ready for events, up to milliseconds; false on a time-out.
bool waitReady(int fd, short events, int milliseconds)
{
    // A hang-up or an error on fd also gives true; the recv or send that follows reports it.
    pollfd ready{fd, events, 0};
    return ::poll(&ready, 1, milliseconds) > 0;
}

// A 64 KB chunk that starts as a PNG does, so the client sees a picture coming.
std::string bodyChunk()
{
    std::string piece(64 * 1024, 'x');
    piece.replace(0, 8, "\x89PNG\r\n\x1a\n", 8);
    char size[16];
    // 65536 bytes give the size line "10000\r\n", so the whole chunk is 7 + 65536 + 2 = 65545
    // bytes.
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    return size + piece + "\r\n";
}

} // namespace

EndlessBodyServer::EndlessBodyServer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so bind picks a free one and getsockname reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 8) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("EndlessBodyServer: cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

EndlessBodyServer::~EndlessBodyServer()
{
    m_stopping = true;
    // Joined before the listener is closed, since serve() still polls it.
    m_thread.join();
    ::close(m_listener);
}

QString EndlessBodyServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port) + path;
}

qint64 EndlessBodyServer::waitUntilStalledOrPast(qint64 limit) const
{
    while (!m_stalled && !m_closed && m_sent <= limit && !m_stopping)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return m_sent;
}

void EndlessBodyServer::serve()
{
    while (!m_stopping) {
        if (!waitReady(m_listener, POLLIN, 50))
            continue;
        const int connection = ::accept(m_listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        ++m_connections;
        // The flags tell of the newest connection, while m_sent adds up over all of them.
        m_stalled = false;
        m_closed = false;
        sendEndlessly(connection);
        ::close(connection);
        m_closed = true;
    }
}

void EndlessBodyServer::sendEndlessly(int connection)
{
    // The request's head, then the answer's.
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (m_stopping || !waitReady(connection, POLLIN, 50))
            continue;
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nTransfer-Encoding: chunked\r\n\r\n";
    if (::send(connection, head.data(), head.size(), MSG_NOSIGNAL) < 0)
        return;
    const std::string chunk = bodyChunk();
    std::size_t offset = 0;
    while (!m_stopping) {
        if (!waitReady(connection, POLLOUT, StallMs)) {
            m_stalled = true; // and goes on once the client reads again
            continue;
        }
        // There may be room for only part of the chunk: MSG_DONTWAIT sends that part instead of
        // blocking, and MSG_NOSIGNAL makes a hang-up an error, not a SIGPIPE.
        const ssize_t put = ::send(connection, chunk.data() + offset, chunk.size() - offset, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (put < 0)
            return; // the client hung up
        m_sent += put;
        // After 40000 of 65545 bytes the next send starts at 40000; the remaining 25545 bring
        // offset back to 0, so the chunk framing survives partial sends.
        offset = (offset + static_cast<std::size_t>(put)) % chunk.size();
    }
}
