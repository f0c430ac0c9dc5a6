#pragma once
// The things other than a regular file that a data file's name can turn out
// to be, made for a test, and a description that tells whether one is still
// there as it was made.

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

struct SpecialFileCase {
    const char* what;
    void (*make)(const std::filesystem::path& path);
};

inline const std::vector<SpecialFileCase>& specialFileCases()
{
    static const std::vector<SpecialFileCase> cases{
        {"a named pipe", [](const std::filesystem::path& path) { ::mkfifo(path.c_str(), 0600); }},
        {"a folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
        {"a link to /dev/zero", [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/zero", path); }},
        {"a link to a named pipe",
         [](const std::filesystem::path& path) {
             auto pipe = path;
             pipe += ".pipe";
             ::mkfifo(pipe.c_str(), 0600);
             std::filesystem::create_symlink(pipe, path);
         }},
    };
    return cases;
}

// "pipe", "folder", "link to /dev/zero"…, or "regular file" once replaced.
inline std::string describeFile(const std::filesystem::path& path)
{
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    if (std::filesystem::is_symlink(status))
        return "link to " + std::filesystem::read_symlink(path, error).string();
    if (std::filesystem::is_fifo(status))
        return "pipe";
    if (std::filesystem::is_directory(status))
        return "folder";
    if (std::filesystem::is_regular_file(status))
        return "regular file";
    return "nothing";
}
