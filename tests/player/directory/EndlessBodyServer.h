#pragma once
// An HTTP server on 127.0.0.1 with a thread of its own, so that it goes on
// sending while the client's event loop is held up (a long paint): each
// connection, one after the other, gets a chunked body that never ends, as
// fast as the client's socket takes it. It counts what it sent, and marks a
// connection stalled once the client has taken nothing for StallMs (it
// stopped reading) and closed once the client hung up.

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <thread>

class EndlessBodyServer {
public:
    static constexpr int StallMs = 1000;

    EndlessBodyServer();
    ~EndlessBodyServer();
    EndlessBodyServer(const EndlessBodyServer&) = delete;
    EndlessBodyServer& operator=(const EndlessBodyServer&) = delete;

    // "http://127.0.0.1:port" + path.
    QString url(const QString& path) const;
    qint64 bytesSent() const { return m_sent; }
    int connections() const { return m_connections; }
    bool lastConnectionClosed() const { return m_closed; }
    // Blocks, running no event loop, until the connection being served is
    // stalled or closed or the bytes sent pass limit; returns the bytes sent.
    qint64 waitUntilStalledOrPast(qint64 limit) const;

private:
    void serve();
    void sendEndlessly(int connection);

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<qint64> m_sent{0};
    std::atomic<int> m_connections{0};
    std::atomic<bool> m_stalled{false};
    std::atomic<bool> m_closed{false};
    std::thread m_thread; // last: it starts once the rest is set
};
