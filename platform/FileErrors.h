#pragma once
// File errors with the messages the user sees in the error box.

#include <filesystem>
#include <stdexcept>
#include <string>

// A file that cannot be opened (missing, or held by another program of ours).
class EFOpenError : public std::runtime_error {
public:
    explicit EFOpenError(const std::filesystem::path& path)
        : std::runtime_error("不能打开文件 " + path.string()) {}
};

// A file that cannot be created or replaced.
class EFCreateError : public std::runtime_error {
public:
    explicit EFCreateError(const std::filesystem::path& path)
        : std::runtime_error("不能创建文件 " + path.string()) {}
};
