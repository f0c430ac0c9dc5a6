#pragma once
// A whole file's bytes in one read, for the small files the programs copy or
// take apart at once.

#include <filesystem>
#include <string>

// The file's bytes, exactly. Throws FileOpenError when the file cannot be
// opened or read to its end.
std::string readWholeFile(const std::filesystem::path& path);
