#include "common/ProfileFile.h"

#include "platform/AtomicReplace.h"
#include "platform/ExclusiveFile.h"
#include "platform/ExclusiveFileChecks.h"
#include "platform/FileErrors.h"
#include "platform/text/AsciiText.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using AsciiText::trimSpacesAndTabs;

// Section and key names match as Windows matches them: ASCII letters in any case.
constexpr auto sameName = AsciiText::equalsIgnoringCase;

// One line of the file with its own line end, kept as found.
struct Line {
    std::string_view body;
    std::string_view end;
};

std::vector<Line> splitLines(std::string_view content)
{
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < content.size()) {
        std::size_t end = content.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = content.size();
        std::size_t next = end;
        if (next < content.size() && content[next] == '\r')
            ++next;
        if (next < content.size() && content[next] == '\n')
            ++next;
        lines.push_back({content.substr(pos, end - pos), content.substr(end, next - end)});
        pos = next;
    }
    return lines;
}

// "[name]" gives name; anything else is no section line.
std::optional<std::string_view> sectionName(std::string_view body)
{
    body = trimSpacesAndTabs(body);
    if (body.empty() || body.front() != '[')
        return std::nullopt;
    const auto close = body.find(']');
    return trimSpacesAndTabs(body.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

// "key=value" gives key; a line without "=" is no key line.
std::optional<std::string_view> keyName(std::string_view body)
{
    const auto equals = body.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return trimSpacesAndTabs(body.substr(0, equals));
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// A number as the Windows profile functions read it: blanks, a sign, then
// digits, whatever follows ignored ("100px" is 100); and, as this program
// always read them, hexadecimal after "0x" or "$". A value without a digit,
// or one beyond 32 bits, gives the caller's default: no program wrote it,
// and wrapping or clamping would put a window or a level at an extreme.
std::optional<int> parseInteger(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && digitValue(text[2]) < 16) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 1 && text.front() == '$' && digitValue(text[1]) < 16) {
        base = 16;
        text.remove_prefix(1);
    }
    long long value = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && digitValue(text[digits]) < base; ++digits) {
        value = value * base + digitValue(text[digits]);
        if (value > 0xFFFFFFFFLL)
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    // Hexadecimal spells the 32-bit pattern, as "$FFFFFFFF" for -1.
    if (base == 16 && value > 0x7FFFFFFFLL)
        value -= 0x100000000LL;
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<std::string> readContent(const std::filesystem::path& path)
{
    try {
        ExclusiveFile file(path, ExclusiveFile::Mode::ReadOnly, ExclusiveFile::Wait::Yes);
        if (static_cast<std::uintmax_t>(file.size()) > ProfileFile::MaxFileBytes)
            return std::nullopt; // kept as it is, never read
        return file.readAll();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

namespace ProfileText {

bool find(std::string_view content, std::string_view section, std::string_view key, std::string& value)
{
    bool inSection = false;
    for (const Line& line : splitLines(content)) {
        if (const auto name = sectionName(line.body)) {
            // The first section of that name is the one that counts.
            if (inSection)
                return false;
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto name = keyName(line.body); name && sameName(*name, key)) {
            value = std::string(trimSpacesAndTabs(line.body.substr(line.body.find('=') + 1)));
            return true;
        }
    }
    return false;
}

std::string set(std::string_view content, std::string_view section, std::string_view key, std::string_view value)
{
    const std::vector<Line> lines = splitLines(content);
    const std::string keyLine = std::string(key) + "=" + std::string(value);

    // Where the section starts, where its last key line is, and whether the key exists.
    std::optional<std::size_t> sectionLine, lastKeyLine, keyAt;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i].body)) {
            if (sectionLine)
                break;
            if (sameName(*name, section))
                sectionLine = i;
            continue;
        }
        if (!sectionLine || trimSpacesAndTabs(lines[i].body).empty())
            continue;
        lastKeyLine = i;
        if (const auto name = keyName(lines[i].body); name && sameName(*name, key)) {
            keyAt = i;
            break;
        }
    }

    std::string result;
    result.reserve(content.size() + keyLine.size() + section.size() + 8);
    // A last line without a line end keeps it so unless something follows.
    auto append = [&result](const Line& line) {
        result.append(line.body);
        result.append(line.end);
    };
    auto startLine = [&result]() {
        if (!result.empty() && result.back() != '\n' && result.back() != '\r')
            result += "\r\n";
    };
    if (!sectionLine) {
        for (const Line& line : lines)
            append(line);
        startLine();
        result += "[" + std::string(section) + "]\r\n" + keyLine + "\r\n";
        return result;
    }
    const std::size_t insertAfter = lastKeyLine.value_or(*sectionLine);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (keyAt && i == *keyAt) {
            append({keyLine, lines[i].end});
            continue;
        }
        append(lines[i]);
        if (!keyAt && i == insertAfter) {
            startLine();
            result += keyLine + "\r\n";
        }
    }
    return result;
}

} // namespace ProfileText

ProfileFile::ProfileFile(std::filesystem::path path)
    : m_path(std::move(path))
{
}

bool ProfileFile::exists() const
{
    std::error_code error;
    return std::filesystem::is_regular_file(m_path, error);
}


std::string ProfileFile::readString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    std::string value;
    const auto content = readContent(m_path);
    if (!content || !ProfileText::find(*content, section, key, value))
        value = defaultValue;
    if (value.size() > MaxValueBytes)
        value.resize(MaxValueBytes);
    return value;
}

int ProfileFile::readInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    return parseInteger(readString(section, key, "")).value_or(defaultValue);
}

void ProfileFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    writeStrings({{std::string(section), std::string(key), std::string(value)}});
}

void ProfileFile::writeStrings(const std::vector<ProfileChange>& changes)
{
    if (changes.empty())
        return;
    try {
        // Hold the file while it is read, changed and replaced, so that two
        // writers never lose each other's keys.
        std::error_code ignored;
        const bool existed = std::filesystem::exists(m_path, ignored);
        ExclusiveFile held(m_path, ExclusiveFile::Mode::Keep, ExclusiveFile::Wait::Yes);
        if (static_cast<std::uintmax_t>(held.size()) > MaxFileBytes)
            throw FileTooLargeError(m_path, MaxFileBytes);
        std::string updated = held.readAll();
        for (const ProfileChange& change : changes)
            updated = ProfileText::set(updated, change.section, change.key, change.value);
        // The reader refuses a larger file: the old one stays, whole.
        const bool tooLarge = updated.size() > MaxFileBytes;
        if (tooLarge || !replaceFileAtomically(m_path, updated)) {
            if (!existed)
                std::filesystem::remove(m_path, ignored); // the hold's empty file
            if (tooLarge)
                throw SettingsTooLargeError(m_path, MaxFileBytes);
            throw SettingsWriteError(m_path);
        }
    } catch (const FileCreateError&) {
        throw SettingsWriteError(m_path);
    }
}

void ProfileFile::writeInteger(std::string_view section, std::string_view key, int value)
{
    writeString(section, key, std::to_string(value));
}
