#pragma once
// The settings file: a profile (INI) file with the semantics both programs
// rely on. Section and key names match without regard to ASCII case, absent
// keys give the caller's default, values are cut at 2047 bytes, and every
// access opens and closes the file, so two programs see each other's writes.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A refused write: "写 <path> 失败".
class SettingsWriteError : public std::runtime_error {
public:
    explicit SettingsWriteError(const std::filesystem::path& path)
        : std::runtime_error("写 " + path.string() + " 失败") {}
};

// A write refused because the file would outgrow what the reader takes:
// "写 <path> 失败：写入后文件将大于 <limit> 字节，原文件保持不变".
class SettingsTooLargeError : public std::runtime_error {
public:
    SettingsTooLargeError(const std::filesystem::path& path, std::uintmax_t limit)
        : std::runtime_error("写 " + path.string() + " 失败：写入后文件将大于 " + std::to_string(limit)
                             + " 字节，原文件保持不变") {}
};

// One key set to one value, as a write of several keys at once carries it.
struct ProfileChange {
    std::string section;
    std::string key;
    std::string value;
};

class ProfileFile {
public:
    static constexpr std::size_t MaxValueBytes = 2047;
    // Settings files are a few kilobytes; a larger one is kept as it is,
    // neither read (every key gives its default) nor written, so that no
    // access reads megabytes.
    static constexpr std::uintmax_t MaxFileBytes = 4 * 1024 * 1024;

    // Whether value comes back whole from a read: a longer one comes back cut.
    static bool keepsWhole(std::string_view value) { return value.size() <= MaxValueBytes; }

    explicit ProfileFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return m_path; }
    bool exists() const;

    // Never fails: an absent or unreadable file gives the default.
    std::string readString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // Blanks, a sign and decimal digits (or hexadecimal after "0x" or "$"),
    // what follows ignored; the default without a digit or beyond 32 bits.
    int readInteger(std::string_view section, std::string_view key, int defaultValue) const;

    // Changes one key and keeps every other line byte for byte; the file is
    // created by the first write and replaced atomically. Throws
    // SettingsWriteError; SettingsTooLargeError, the file kept as it was,
    // when the new one would be larger than MaxFileBytes, which its next
    // read would refuse; FileTooLargeError and SpecialFileError
    // (ExclusiveFileChecks.h) for a file that is never written.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);
    // Makes every change, in order, in one atomic replace: a kill during the
    // write leaves the old file or the new one, never a part of the changes.
    void writeStrings(const std::vector<ProfileChange>& changes);

private:
    std::filesystem::path m_path;
};

// The pure text operations behind the class, for tests and fuzzing.
namespace ProfileText {
// Returns true and sets value when section/key is present in content.
bool find(std::string_view content, std::string_view section, std::string_view key, std::string& value);
// content with section/key set to value.
std::string set(std::string_view content, std::string_view section, std::string_view key, std::string_view value);
} // namespace ProfileText
