#include "ExclusiveFile.h"

#include "FileErrors.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

int openFlags(ExclusiveFile::Mode mode)
{
    switch (mode) {
    case ExclusiveFile::Mode::ReadOnly: return O_RDONLY;
    case ExclusiveFile::Mode::ReadWrite: return O_RDWR;
    case ExclusiveFile::Mode::Create: return O_RDWR | O_CREAT;
    case ExclusiveFile::Mode::Keep: return O_RDWR | O_CREAT;
    }
    return O_RDONLY;
}

[[noreturn]] void fail(const std::filesystem::path& path, ExclusiveFile::Mode mode)
{
    if (mode == ExclusiveFile::Mode::Create || mode == ExclusiveFile::Mode::Keep)
        throw FileCreateError(path);
    throw FileOpenError(path);
}

// The lock belongs to the inode we opened; a writer that replaced the file
// by rename meanwhile leaves us holding a lock on a name that is gone.
bool stillNamedBy(int handle, const std::filesystem::path& path)
{
    struct stat opened {}, named {};
    if (fstat(handle, &opened) != 0 || stat(path.c_str(), &named) != 0)
        return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

ExclusiveFile::ExclusiveFile(const std::filesystem::path& path, Mode mode, Wait wait)
    : m_path(path)
{
    for (;;) {
        FHandle = ::open(path.c_str(), openFlags(mode) | O_CLOEXEC, 0644);
        if (FHandle < 0)
            fail(path, mode);
        const int lockFlags = LOCK_EX | (wait == Wait::Yes ? 0 : LOCK_NB);
        int locked;
        do {
            locked = ::flock(FHandle, lockFlags);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            ::close(FHandle);
            FHandle = -1;
            fail(path, mode);
        }
        if (stillNamedBy(FHandle, path))
            break;
        ::close(FHandle);
        FHandle = -1;
    }
    // Truncate only once the lock is ours, never under another holder.
    if (mode == Mode::Create && ::ftruncate(FHandle, 0) != 0) {
        ::close(FHandle);
        FHandle = -1;
        fail(path, mode);
    }
}

ExclusiveFile::~ExclusiveFile()
{
    if (FHandle >= 0)
        ::close(FHandle); // closing releases the lock
}

ExclusiveFile::ExclusiveFile(ExclusiveFile&& other) noexcept
    : m_path(std::move(other.m_path)), FHandle(other.FHandle), m_position(other.m_position)
{
    other.FHandle = -1;
}

std::size_t ExclusiveFile::read(void* buffer, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(FHandle, static_cast<char*>(buffer) + done, count - done,
                                  static_cast<off_t>(m_position + static_cast<std::int64_t>(done)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    m_position += static_cast<std::int64_t>(done);
    return done;
}

std::size_t ExclusiveFile::write(const void* buffer, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(FHandle, static_cast<const char*>(buffer) + done, count - done,
                                   static_cast<off_t>(m_position + static_cast<std::int64_t>(done)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    m_position += static_cast<std::int64_t>(done);
    return done;
}

std::int64_t ExclusiveFile::size() const
{
    struct stat info {};
    if (fstat(FHandle, &info) != 0)
        return 0;
    return static_cast<std::int64_t>(info.st_size);
}

std::string ExclusiveFile::readAll()
{
    std::string content(static_cast<std::size_t>(size()), '\0');
    seek(0);
    content.resize(read(content.data(), content.size()));
    return content;
}
