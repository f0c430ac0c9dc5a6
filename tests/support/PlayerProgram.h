#pragma once
// The player's program as a test copies it into an application folder of
// its own: the program and the library it shares with its modules, which
// it finds beside itself only.

#include <filesystem>

inline constexpr const char* PlayerProgramFiles[] = {"Ondalo", "libondalo_shared.so"};

inline void copyPlayerProgram(const std::filesystem::path& fromFolder, const std::filesystem::path& toFolder)
{
    for (const char* name : PlayerProgramFiles)
        std::filesystem::copy_file(fromFolder / name, toFolder / name);
}
