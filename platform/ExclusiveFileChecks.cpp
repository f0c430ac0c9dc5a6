/*
 * Sorts what a path names into kinds and turns away what is neither regular nor missing.
 * fileKindOf() looks at the name alone, so its answer can be outdated by the time of an open;
 * readRegularFile() therefore checks the opened descriptor again before it trusts type or size.
 * The error classes carry the path and details beside the finished message.
 */
#include "platform/ExclusiveFileChecks.h"

#include "platform/FileErrors.h"
#include "platform/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

FileKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Pipe;
    // Character and block devices share one kind, since both are refused alike.
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Other;
}

// The kind in the message's words; ErrorTexts.cpp knows each form.
std::string kindText(FileKind kind)
{
    switch (kind) {
    case FileKind::Folder: return "文件夹";
    case FileKind::Pipe: return "命名管道";
    case FileKind::Device: return "设备";
    case FileKind::Socket: return "套接字";
    default: return "特殊文件";
    }
}

} // namespace

FileKindOf fileKindOf(const std::filesystem::path& path)
{
    FileKindOf found;
    struct stat named {};
    // Any lstat failure, not just an absent name, leaves the default kind, Missing.
    if (::lstat(path.c_str(), &named) != 0)
        return found;
    // lstat sees the link itself; stat below follows it to the target, whose kind is the one
    // reported.
    found.throughLink = S_ISLNK(named.st_mode);
    struct stat target {};
    if (found.throughLink && ::stat(path.c_str(), &target) != 0)
        return found; // a dangling link names nothing yet
    found.kind = kindOfMode(found.throughLink ? target.st_mode : named.st_mode);
    return found;
}

SpecialFileError::SpecialFileError(const std::filesystem::path& path, FileKindOf found)
    : std::runtime_error("文件 " + path.string() + " 是" + kindText(found.kind) + "，不是普通文件，程序不读取也不替换它")
    , m_path(path)
    , m_found(found)
{
}

// The wording has to match its form in ErrorTexts.cpp, or the message is shown untranslated.
FileTooLargeError::FileTooLargeError(const std::filesystem::path& path, std::uintmax_t limit)
    : std::runtime_error("文件 " + path.string() + " 大于 " + std::to_string(limit) + " 字节，程序不读取也不改写它")
    , m_path(path)
    , m_limit(limit)
{
}

void refuseSpecialFile(const std::filesystem::path& path)
{
    const FileKindOf found = fileKindOf(path);
    // Missing passes, so that a caller may go on to create the file.
    if (found.kind != FileKind::Missing && found.kind != FileKind::Regular)
        throw SpecialFileError(path, found);
}

std::string readRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes)
{
    refuseSpecialFile(path);
    // Non-blocking, in case a pipe took the file's place since the check.
    const FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0)
        throw FileOpenError(path);
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0)
        throw FileOpenError(path);
    // A descriptor does not tell whether a link led to it, hence false.
    if (!S_ISREG(opened.st_mode))
        throw SpecialFileError(path, {kindOfMode(opened.st_mode), false});
    // A file of exactly maxBytes is accepted.
    if (static_cast<std::uintmax_t>(opened.st_size) > maxBytes)
        throw FileTooLargeError(path, maxBytes);
    // The buffer is sized once: bytes appended after the fstat are not read, so the limit holds
    // for a growing file too.
    std::string content(static_cast<std::size_t>(opened.st_size), '\0');
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::read(file.get(), content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileOpenError(path);
        // The file shrank since the fstat; the resize below drops the unread tail of zeros.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    content.resize(done);
    return content;
}
