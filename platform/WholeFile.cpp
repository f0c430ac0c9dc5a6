#include "platform/WholeFile.h"

#include "platform/FileErrors.h"

#include <fstream>
#include <iterator>

std::string readWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A folder opens as a stream that reads nothing: not a file of no bytes.
    std::error_code error;
    if (!in || std::filesystem::is_directory(path, error))
        throw FileOpenError(path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw FileOpenError(path);
    return bytes;
}
