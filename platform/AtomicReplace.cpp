#include "AtomicReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

bool WriteAll(int handle, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t n = ::write(handle, content.data(), content.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view content)
{
    std::string temp = path.string() + ".XXXXXX";
    const int handle = ::mkstemp(temp.data());
    if (handle < 0)
        return false;
    // Keep the permissions of the file we replace; a new one gets the usual 0644.
    struct stat old {};
    ::fchmod(handle, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    const bool written = WriteAll(handle, content) && ::fsync(handle) == 0;
    const bool closed = ::close(handle) == 0;
    if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}
