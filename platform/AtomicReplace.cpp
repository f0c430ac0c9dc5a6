#include "platform/AtomicReplace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

constexpr std::size_t RandomPartLength = 6;

bool lockExclusively(int handle, bool wait)
{
    int result;
    do
        result = ::flock(handle, LOCK_EX | (wait ? 0 : LOCK_NB));
    while (result != 0 && errno == EINTR);
    return result == 0;
}

// A new temporary file beside path, created and locked, or -1. Another
// program's clean-up may remove the file between its creation and the lock;
// then a fresh one is made.
int createLockedTempFile(const std::filesystem::path& path, std::string& name)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        name = path.string() + std::string(SaveFileMarker) + std::string(RandomPartLength, 'X');
        const int handle = ::mkostemp(name.data(), O_CLOEXEC);
        if (handle < 0)
            return -1;
        struct stat status {};
        if (lockExclusively(handle, true) && ::fstat(handle, &status) == 0 && status.st_nlink > 0)
            return handle;
        ::close(handle);
    }
    return -1;
}

bool isSaveFileName(const std::string& name)
{
    const auto marker = name.rfind(SaveFileMarker);
    return marker != std::string::npos && marker > 0
        && name.size() == marker + SaveFileMarker.size() + RandomPartLength;
}

} // namespace

bool writeAll(int handle, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t n = ::write(handle, content.data(), content.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC; // a regular file takes nothing more only when the disk is full
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool replaceFileAtomically(const std::filesystem::path& path, std::string_view content, bool executable)
{
    // A pipe, folder or device in the file's place stays: a regular file
    // taking its name would carry its permissions (0666 for a device).
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return false;
    std::string temp;
    const int handle = createLockedTempFile(path, temp);
    if (handle < 0)
        return false;
    // Keep the permissions of the file we replace; a new one gets the usual 0644.
    struct stat old {};
    mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (executable)
        mode |= (mode & 0444) >> 2; // execute for whoever may read
    ::fchmod(handle, mode);
    const bool written = writeAll(handle, content) && ::fsync(handle) == 0;
    const bool renamed = written && ::rename(temp.c_str(), path.c_str()) == 0;
    const int cause = errno; // the failing step's, for the caller's message
    if (!renamed)
        ::unlink(temp.c_str());
    // Closing lets go of the lock, only once the name is gone or taken over;
    // the content was flushed before the rename.
    ::close(handle);
    errno = cause;
    return renamed;
}

int removeStaleSaveFiles(const std::filesystem::path& folder)
{
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& path = it->path();
        if (!isSaveFileName(path.filename().string()))
            continue;
        const int handle = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (handle < 0)
            continue;
        struct stat status {};
        // A file still being written is locked by its writer: left alone.
        if (::fstat(handle, &status) == 0 && S_ISREG(status.st_mode) && lockExclusively(handle, false)
            && ::unlink(path.c_str()) == 0)
            ++removed;
        ::close(handle);
    }
    return removed;
}

std::filesystem::path unusedAsideName(const std::filesystem::path& path)
{
    std::error_code error;
    auto kept = path;
    kept += ".bad";
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(kept, error)); ++n) {
        kept = path;
        kept += ".bad" + std::to_string(n);
    }
    return kept;
}
