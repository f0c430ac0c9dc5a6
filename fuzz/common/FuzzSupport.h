#pragma once
// What every fuzzer here needs: a way to stop on a broken invariant, and a
// file to hand the input to code that only reads files.

#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <string_view>

// Prints what failed and aborts, so that libFuzzer keeps the input as a crash.
[[noreturn]] void invariantBroken(const char* condition, const char* file, int line);

#define FUZZ_REQUIRE(condition) \
    ((condition) ? static_cast<void>(0) : invariantBroken(#condition, __FILE__, __LINE__))

// The input as bytes.
inline std::string_view inputBytes(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// A file of this process's own in a fresh folder (in memory where there is
// /dev/shm), made on first use and removed with its folder at exit.
const std::filesystem::path& scratchFilePath();

// Replaces the scratch file's content with bytes.
void writeScratchFile(std::string_view bytes);
