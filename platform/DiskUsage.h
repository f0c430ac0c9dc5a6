#pragma once
// How much of the disk a file takes: whole blocks, so that ten thousand
// small files count as what they cost, not as the bytes they hold.

#include <cstdint>
#include <filesystem>

// The bytes of the blocks path holds on its disk, never less than its
// length; 0 when it cannot be looked at (gone meanwhile).
std::uint64_t bytesOnDisk(const std::filesystem::path& path);
