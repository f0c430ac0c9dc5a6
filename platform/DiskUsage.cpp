#include "platform/DiskUsage.h"

#include <sys/stat.h>

#include <algorithm>

std::uint64_t bytesOnDisk(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return 0;
    // st_blocks counts 512-byte units whatever the file system's block size.
    const auto blocks = static_cast<std::uint64_t>(status.st_blocks) * 512;
    return std::max(blocks, static_cast<std::uint64_t>(std::max<off_t>(status.st_size, 0)));
}
