#pragma once
// The loopback radio in a child process of its own, so that serving the
// stream costs the measured process nothing.

#include <QString>

#include <functional>

#include <sys/types.h>

class IcecastServer;

class StreamServerProcess {
public:
    // Forks before anything else starts threads; returns once the child
    // listens. The child never returns from here; it serves the loopback
    // radio's streams and whatever addStreams adds to them.
    StreamServerProcess(int argc, char* argv[], const std::function<void(IcecastServer&)>& addStreams = {});
    ~StreamServerProcess(); // ends the child
    StreamServerProcess(const StreamServerProcess&) = delete;
    StreamServerProcess& operator=(const StreamServerProcess&) = delete;

    bool isRunning() const { return m_port != 0; }
    QString url(const QString& path) const;

private:
    pid_t m_child = -1;
    quint16 m_port = 0;
};
