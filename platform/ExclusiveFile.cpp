/*
 * Opens a file and holds an flock on it for the object's life. The constructor checks the name,
 * opens it, checks what was opened, takes the lock and confirms that the name still leads to the
 * locked inode, starting over if not. Only then may it truncate. Reads and writes go through pread
 * and pwrite at m_position, so the descriptor's own offset plays no part.
 */
#include "platform/ExclusiveFile.h"

#include "platform/ExclusiveFileChecks.h"
#include "platform/FileErrors.h"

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
    // Same flags as Create: O_TRUNC is left out of both, and the constructor truncates for Create
    // once it holds the lock.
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
    // An inode number is unique only within its device, so both must match.
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

void ExclusiveFile::refuseOpenedSpecialFile(const std::filesystem::path& path)
{
    // A special file that took the name between the check and the open.
    struct stat opened {};
    if (::fstat(m_handle, &opened) == 0 && S_ISREG(opened.st_mode))
        return;
    ::close(m_handle);
    // A throwing constructor runs no destructor, so each failure path closes the handle itself.
    m_handle = -1;
    // Throws with the exact kind if the special file is still there; the line after covers a name
    // that has changed again or a failed fstat.
    refuseSpecialFile(path);
    throw FileOpenError(path);
}

ExclusiveFile::ExclusiveFile(const std::filesystem::path& path, Mode mode, Wait wait)
    : m_path(path)
{
    for (;;) {
        // Never a pipe or a device: opening one may wait for ever.
        refuseSpecialFile(path);
        // O_NONBLOCK keeps the open from hanging on a pipe that appeared after the check.
        // O_CLOEXEC keeps the descriptor, and the lock tied to it, out of programs started later.
        m_handle = ::open(path.c_str(), openFlags(mode) | O_CLOEXEC | O_NONBLOCK, 0644);
        if (m_handle < 0)
            fail(path, mode);
        refuseOpenedSpecialFile(path);
        const int lockFlags = LOCK_EX | (wait == Wait::Yes ? 0 : LOCK_NB);
        int locked;
        do {
            // A signal can interrupt a waiting flock; that is no failure, so it is tried again.
            locked = ::flock(m_handle, lockFlags);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            ::close(m_handle);
            m_handle = -1;
            fail(path, mode);
        }
        // With Wait::Yes the previous holder may have renamed a new file into place while we
        // waited; the next round opens and locks that one.
        if (stillNamedBy(m_handle, path))
            break;
        ::close(m_handle);
        m_handle = -1;
    }
    // Truncate only once the lock is ours, never under another holder.
    if (mode == Mode::Create && ::ftruncate(m_handle, 0) != 0) {
        ::close(m_handle);
        m_handle = -1;
        fail(path, mode);
    }
}

ExclusiveFile::~ExclusiveFile()
{
    if (m_handle >= 0)
        ::close(m_handle); // closing releases the lock
}

ExclusiveFile::ExclusiveFile(ExclusiveFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_handle(other.m_handle), m_position(other.m_position)
{
    // Leaves one owner, so the moved-from destructor does not close the handle and drop the lock.
    other.m_handle = -1;
}

std::size_t ExclusiveFile::read(void* buffer, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(m_handle, static_cast<char*>(buffer) + done, count - done,
                                  static_cast<off_t>(m_position + static_cast<std::int64_t>(done)));
        if (n < 0 && errno == EINTR)
            continue;
        // An error ends the loop like the end of the file. Asking for 10 bytes at position 95 of
        // 100 gets 5, then 0: the result is 5 and the position 100.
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
        const ssize_t n = ::pwrite(m_handle, static_cast<const char*>(buffer) + done, count - done,
                                   static_cast<off_t>(m_position + static_cast<std::int64_t>(done)));
        if (n < 0 && errno == EINTR)
            continue;
        // A failed write, on a full disk for example, shows only as a count below the one asked
        // for.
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
    if (fstat(m_handle, &info) != 0)
        return 0;
    return static_cast<std::int64_t>(info.st_size);
}

std::string ExclusiveFile::readAll()
{
    std::string content(static_cast<std::size_t>(size()), '\0');
    seek(0);
    // Cut to what was read, in case the file shrank after size() or a read failed.
    content.resize(read(content.data(), content.size()));
    return content;
}
