#include "fuzz/common/FuzzSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// On a disk file system every input's file goes to the disk (ext4 starts
// writing back a file that was truncated and written again as it is closed),
// and fuzzing slows down with the disk's load; memory has nothing to write.
std::filesystem::path scratchRoot()
{
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error))
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (scratchRoot() / "ondalo-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        m_folder = pattern;
        m_file = m_folder / "input.dat";
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& file() const { return m_file; }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_file;
};

} // namespace

void invariantBroken(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::abort();
}

const std::filesystem::path& scratchFilePath()
{
    static const ScratchFolder folder;
    return folder.file();
}

void writeScratchFile(std::string_view bytes)
{
    const int handle = ::open(scratchFilePath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool written = handle >= 0;
    while (written && !bytes.empty()) {
        const ssize_t n = ::write(handle, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        if (written)
            bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (handle >= 0)
        ::close(handle);
    // A fuzzer that cannot set up its input tests nothing: better to stop.
    if (!written) {
        std::perror("cannot write the scratch file");
        std::abort();
    }
}
