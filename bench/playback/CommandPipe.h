#pragma once
// Lines of commands from a named pipe, for the benchmark's helper programs
// that a script drives with `echo ... > FIFO`. Opened for reading and
// writing, so that a writer closing it is no end of input.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <string>

class CommandPipe {
public:
    explicit CommandPipe(const char* path) : m_handle(::open(path, O_RDWR | O_CLOEXEC))
    {
        if (m_handle < 0)
            std::perror(path);
    }
    ~CommandPipe()
    {
        if (m_handle >= 0)
            ::close(m_handle);
    }
    CommandPipe(const CommandPipe&) = delete;
    CommandPipe& operator=(const CommandPipe&) = delete;

    bool isOpen() const { return m_handle >= 0; }

    // Waits up to timeoutMs (-1: for ever) for input, then hands each whole
    // line to onLine. False once the pipe fails.
    template <typename OnLine>
    bool readLines(int timeoutMs, OnLine onLine)
    {
        pollfd ready{m_handle, POLLIN, 0};
        if (::poll(&ready, 1, timeoutMs) > 0) {
            char bytes[4096];
            const ssize_t n = ::read(m_handle, bytes, sizeof bytes);
            if (n <= 0)
                return false;
            m_pending.append(bytes, static_cast<std::size_t>(n));
        }
        for (std::size_t end; (end = m_pending.find('\n')) != std::string::npos; m_pending.erase(0, end + 1))
            onLine(m_pending.substr(0, end));
        return true;
    }

private:
    int m_handle;
    std::string m_pending;
};
