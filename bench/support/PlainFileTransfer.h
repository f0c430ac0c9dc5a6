#pragma once
// The fastest plain way to move a file's bytes, as the yardstick for the
// data-file code: no parsing, no records, no locks.

#include <cstdint>
#include <filesystem>
#include <string_view>

// Opens path, read()s it to the end through one 64 KiB buffer and closes it.
// Returns the byte count, plus a byte of each block so the reads are used.
std::uint64_t readFileSequentially(const std::filesystem::path& path);

// What a durable save does at the least: write()s bytes to a new file beside
// path, fsync()s and closes it, and rename()s it over path.
void writeFileDurably(const std::filesystem::path& path, std::string_view bytes);
