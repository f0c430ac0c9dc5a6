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

    // Throws FileOpenError (ReadOnly, ReadWrite) or FileCreateError (Create,
    // Keep); SpecialFileError (ExclusiveFileChecks.h) for anything but a
    // regular file, which is never opened in a way that could block.
    // Wait::Yes blocks until the holder lets go instead of failing.
    ExclusiveFile(const std::filesystem::path& path, Mode mode, Wait wait = Wait::No);
    ~ExclusiveFile();
    ExclusiveFile(ExclusiveFile&& other) noexcept;
    ExclusiveFile& operator=(ExclusiveFile&&) = delete;
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    // Read and Write work at the current position and move it by what was
    // transferred; they return the byte count (short at the end of the file).
    std::size_t read(void* buffer, std::size_t count);
    [[nodiscard]] std::size_t write(const void* buffer, std::size_t count);
    std::int64_t position() const { return m_position; }
    void seek(std::int64_t position) { m_position = position; }
    std::int64_t size() const;
    // The whole content from the start.
    std::string readAll();
    const std::filesystem::path& path() const { return m_path; }

private:
    void refuseOpenedSpecialFile(const std::filesystem::path& path);

    std::filesystem::path m_path;
    int m_handle = -1;
    std::int64_t m_position = 0;
};
