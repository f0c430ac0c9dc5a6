#include "BenchTempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

BenchTempDir::BenchTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ondalo-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    FPath = pattern;
}

BenchTempDir::~BenchTempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
}
