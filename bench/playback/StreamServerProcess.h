#pragma once
// The loopback radio in a child process of its own, so that serving the
// stream costs the measured process nothing.

#include <QString>

#include <sys/types.h>

class StreamServerProcess {
public:
    // Forks before anything else starts threads; returns once the child
    // listens. The child never returns from here.
    StreamServerProcess(int argc, char* argv[]);
    ~StreamServerProcess(); // ends the child
    StreamServerProcess(const StreamServerProcess&) = delete;
    StreamServerProcess& operator=(const StreamServerProcess&) = delete;

    bool IsRunning() const { return FPort != 0; }
    QString Url(const QString& path) const;

private:
    pid_t FChild = -1;
    quint16 FPort = 0;
};
