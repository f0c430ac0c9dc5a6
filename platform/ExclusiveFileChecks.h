#pragma once
// Checks before a data file is opened. Our data files are regular files; a
// named pipe, a folder, a device or a socket in their place (or a link to
// one) is never opened for reading, which could block the program for good,
// and never replaced by a regular file, which would take over the special
// file's permissions. A link to a regular file is followed, as it always was:
// users keep data files elsewhere through links.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

enum class FileKind { Missing, Regular, Folder, Pipe, Device, Socket, Other };

struct FileKindOf {
    FileKind kind = FileKind::Missing;
    bool throughLink = false; // the name is a link to it
};

// What path names, links followed; never opens it.
FileKindOf fileKindOf(const std::filesystem::path& path);

// A special file where a data file belongs:
// "文件 <path> 是命名管道，不是普通文件，程序不读取也不替换它" (文件夹, 设备, 套接字, 特殊文件).
class SpecialFileError : public std::runtime_error {
public:
    SpecialFileError(const std::filesystem::path& path, FileKindOf found);
    const std::filesystem::path& path() const { return m_path; }
    FileKindOf found() const { return m_found; }

private:
    std::filesystem::path m_path;
    FileKindOf m_found;
};

// A data file larger than its reader takes: "文件 <path> 大于 <limit> 字节，程序不读取也不改写它".
class FileTooLargeError : public std::runtime_error {
public:
    FileTooLargeError(const std::filesystem::path& path, std::uintmax_t limit);
    const std::filesystem::path& path() const { return m_path; }
    std::uintmax_t limit() const { return m_limit; }

private:
    std::filesystem::path m_path;
    std::uintmax_t m_limit;
};

// Throws SpecialFileError unless path names a regular file or nothing.
void refuseSpecialFile(const std::filesystem::path& path);

// The whole content of the regular file path, opened without blocking.
// Throws SpecialFileError, FileTooLargeError (more than maxBytes) or
// FileOpenError (missing or unreadable).
std::string readRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes);
