/*
 * Makes a uniquely named folder on construction and deletes the whole tree on destruction.
 */
#include "BenchTempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

BenchTempDir::BenchTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ondalo-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

BenchTempDir::~BenchTempDir()
{
    // Taking an error_code keeps file system errors from throwing here.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}
