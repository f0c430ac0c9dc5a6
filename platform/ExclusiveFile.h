#pragma once
// A data file opened without sharing: every program of ours takes an advisory
// exclusive lock, so a second open of a held file fails instead of racing.

#include <cstdint>
#include <filesystem>
#include <string>

class ExclusiveFile {
public:
    enum class Mode {
        ReadOnly,   // existing file, read only
        ReadWrite,  // existing file, read and write
        Create,     // new file, or an existing one truncated
        Keep,       // existing file kept as it is, or a new empty one
    };
    enum class Wait { No, Yes };

    // Throws EFOpenError (ReadOnly, ReadWrite) or EFCreateError (Create).
    // Wait::Yes blocks until the holder lets go instead of failing.
    ExclusiveFile(const std::filesystem::path& path, Mode mode, Wait wait = Wait::No);
    ~ExclusiveFile();
    ExclusiveFile(ExclusiveFile&& other) noexcept;
    ExclusiveFile& operator=(ExclusiveFile&&) = delete;
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    // Read and Write work at the current position and move it by what was
    // transferred; they return the byte count (short at the end of the file).
    std::size_t Read(void* buffer, std::size_t count);
    std::size_t Write(const void* buffer, std::size_t count);
    std::int64_t Position() const { return FPosition; }
    void Seek(std::int64_t position) { FPosition = position; }
    std::int64_t Size() const;
    // The whole content from the start.
    std::string ReadAll();
    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
    int FHandle = -1;
    std::int64_t FPosition = 0;
};
