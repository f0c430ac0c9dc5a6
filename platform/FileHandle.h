#pragma once
// A handle of the C library (a file, a socket) that is closed on every way out.

#include <unistd.h>

class FileHandle {
public:
    explicit FileHandle(int handle) : m_handle(handle) {}
    ~FileHandle()
    {
        if (m_handle >= 0)
            ::close(m_handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Negative when there is none.
    int get() const { return m_handle; }
    // Hands the handle over to be closed by the caller (to see close() fail).
    int release()
    {
        const int handle = m_handle;
        m_handle = -1;
        return handle;
    }

private:
    int m_handle;
};
