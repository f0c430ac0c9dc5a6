#pragma once
// File errors with the messages the user sees in the error box.
//
// The error policy of both programs: typed exceptions below the windows,
// caught at the window or job boundary, the cause kept in what the user sees
// or in the log (LogCategories.h, one category per area); a bool or result
// that must not be ignored is [[nodiscard]]. An exception that escapes an
// event handler reaches the one application error box.

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>

// The cause a user can act on, after a message: a full disk or a used-up
// quota is said; any other error number adds nothing, as before.
inline std::string fileErrorCause(int error)
{
    return error == ENOSPC || error == EDQUOT ? "：磁盘已满" : "";
}

// A file that cannot be opened (missing, or held by another program of ours).
class FileOpenError : public std::runtime_error {
public:
    explicit FileOpenError(const std::filesystem::path& path)
        : std::runtime_error("不能打开文件 " + path.string()) {}
};

// A write that a file took only in part or not at all (a full disk).
class FileWriteError : public std::runtime_error {
public:
    // error: the errno of the failing call, 0 when not known.
    explicit FileWriteError(const std::filesystem::path& path, int error = 0)
        : std::runtime_error("写 " + path.string() + " 失败" + fileErrorCause(error)) {}
};

// A file that cannot be created or replaced.
class FileCreateError : public std::runtime_error {
public:
    // error: the errno of the failing call, 0 when not known.
    explicit FileCreateError(const std::filesystem::path& path, int error = 0)
        : std::runtime_error("不能创建文件 " + path.string() + fileErrorCause(error)) {}
};
