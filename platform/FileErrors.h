#pragma once
// File errors with the messages the user sees in the error box.

#include <filesystem>
#include <stdexcept>
#include <string>

// A file that cannot be opened (missing, or held by another program of ours).
class FileOpenError : public std::runtime_error {
public:
    explicit FileOpenError(const std::filesystem::path& path)
        : std::runtime_error("不能打开文件 " + path.string()) {}
};

// A file that cannot be created or replaced.
class FileCreateError : public std::runtime_error {
public:
    explicit FileCreateError(const std::filesystem::path& path)
        : std::runtime_error("不能创建文件 " + path.string()) {}
};
