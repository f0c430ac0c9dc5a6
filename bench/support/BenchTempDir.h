#pragma once
// A scratch folder for one benchmark run, removed with everything in it.
// It lives under the system temporary folder (TMPDIR), so the file system
// there decides what a flush to disk costs.

#include <filesystem>
#include <string_view>

class BenchTempDir {
public:
    BenchTempDir();
    ~BenchTempDir();
    BenchTempDir(const BenchTempDir&) = delete;
    BenchTempDir& operator=(const BenchTempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};
