/*
 * Reads a file in blocks or replaces one through a temporary sibling with bare POSIX calls,
 * retrying interrupted reads and writes and throwing a runtime_error with the path on other
 * failures.
 */
#include "bench/support/PlainFileTransfer.h"

#include "platform/FileHandle.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path)
{
    throw std::runtime_error(what + " " + path.string());
}

} // namespace

std::uint64_t readFileSequentially(const std::filesystem::path& path)
{
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        fail("cannot open", path);
    std::vector<char> buffer(64 * 1024);
    std::uint64_t total = 0;
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("cannot read", path);
        if (n == 0)
            return total;
        // The unsigned cast keeps bytes above 127 from lowering the sum: a full block starting
        // with 'A' adds 65536 + 65 = 65601.
        total += static_cast<std::uint64_t>(n) + static_cast<unsigned char>(buffer[0]);
    }
}

void writeFileDurably(const std::filesystem::path& path, std::string_view bytes)
{
    const std::filesystem::path temp = path.string() + ".new";
    FileHandle file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.get() < 0)
        fail("cannot create", temp);
    while (!bytes.empty()) {
        const ssize_t n = ::write(file.get(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("cannot write", temp);
        // A write may take fewer bytes than asked, so the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    // Flushing before the rename keeps the final name from pointing at data not yet on disk.
    if (::fsync(file.get()) != 0)
        fail("cannot flush", temp);
    if (::close(file.release()) != 0)
        fail("cannot close", temp);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        fail("cannot rename", temp);
}
