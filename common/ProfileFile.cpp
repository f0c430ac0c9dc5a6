#include "ProfileFile.h"

#include "AtomicReplace.h"
#include "ExclusiveFile.h"
#include "FileErrors.h"

#include <charconv>
#include <limits>
#include <optional>
#include <vector>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

// One line of the file with its own line end, kept as found.
struct Line {
    std::string_view Body;
    std::string_view End;
};

std::vector<Line> SplitLines(std::string_view content)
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
std::optional<std::string_view> SectionName(std::string_view body)
{
    body = Trim(body);
    if (body.empty() || body.front() != '[')
        return std::nullopt;
    const auto close = body.find(']');
    return Trim(body.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

// "key=value" gives key; a line without "=" is no key line.
std::optional<std::string_view> KeyName(std::string_view body)
{
    const auto equals = body.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return Trim(body.substr(0, equals));
}

std::optional<int> ParseInteger(std::string_view text)
{
    int base = 10;
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (negative) {
        // A second sign lets from_chars read the lowest long long
        // ("--9223372036854775808"), which has no negation: out of range anyway.
        if (value == std::numeric_limits<long long>::min())
            return std::nullopt;
        value = -value;
    }
    // Hexadecimal spells the 32-bit pattern, as "$FFFFFFFF" for -1.
    if (base == 16 && value > 0x7FFFFFFFLL && value <= 0xFFFFFFFFLL)
        value -= 0x100000000LL;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<std::string> ReadContent(const std::filesystem::path& path)
{
    try {
        ExclusiveFile file(path, ExclusiveFile::Mode::ReadOnly, ExclusiveFile::Wait::Yes);
        return file.ReadAll();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

namespace ProfileText {

bool Find(std::string_view content, std::string_view section, std::string_view key, std::string& value)
{
    bool inSection = false;
    for (const Line& line : SplitLines(content)) {
        if (const auto name = SectionName(line.Body)) {
            // The first section of that name is the one that counts.
            if (inSection)
                return false;
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto name = KeyName(line.Body); name && SameName(*name, key)) {
            value = std::string(Trim(line.Body.substr(line.Body.find('=') + 1)));
            return true;
        }
    }
    return false;
}

std::string Set(std::string_view content, std::string_view section, std::string_view key, std::string_view value)
{
    const std::vector<Line> lines = SplitLines(content);
    const std::string keyLine = std::string(key) + "=" + std::string(value);

    // Where the section starts, where its last key line is, and whether the key exists.
    std::optional<std::size_t> sectionLine, lastKeyLine, keyAt;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = SectionName(lines[i].Body)) {
            if (sectionLine)
                break;
            if (SameName(*name, section))
                sectionLine = i;
            continue;
        }
        if (!sectionLine || Trim(lines[i].Body).empty())
            continue;
        lastKeyLine = i;
        if (const auto name = KeyName(lines[i].Body); name && SameName(*name, key)) {
            keyAt = i;
            break;
        }
    }

    std::string result;
    result.reserve(content.size() + keyLine.size() + section.size() + 8);
    // A last line without a line end keeps it so unless something follows.
    auto append = [&result](const Line& line) {
        result.append(line.Body);
        result.append(line.End);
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
            append({keyLine, lines[i].End});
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
    : FPath(std::move(path))
{
}

bool ProfileFile::Exists() const
{
    std::error_code error;
    return std::filesystem::is_regular_file(FPath, error);
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    std::string value;
    const auto content = ReadContent(FPath);
    if (!content || !ProfileText::Find(*content, section, key, value))
        value = defaultValue;
    if (value.size() > MaxValueBytes)
        value.resize(MaxValueBytes);
    return value;
}

int ProfileFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    return ParseInteger(ReadString(section, key, "")).value_or(defaultValue);
}

void ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    WriteStrings({{std::string(section), std::string(key), std::string(value)}});
}

void ProfileFile::WriteStrings(const std::vector<ProfileChange>& changes)
{
    if (changes.empty())
        return;
    try {
        // Hold the file while it is read, changed and replaced, so that two
        // writers never lose each other's keys.
        std::error_code ignored;
        const bool existed = std::filesystem::exists(FPath, ignored);
        ExclusiveFile held(FPath, ExclusiveFile::Mode::Keep, ExclusiveFile::Wait::Yes);
        std::string updated = held.ReadAll();
        for (const ProfileChange& change : changes)
            updated = ProfileText::Set(updated, change.Section, change.Key, change.Value);
        if (!ReplaceFileAtomically(FPath, updated)) {
            if (!existed)
                std::filesystem::remove(FPath, ignored); // the hold's empty file
            throw EIniWriteError(FPath);
        }
    } catch (const EFCreateError&) {
        throw EIniWriteError(FPath);
    }
}

void ProfileFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}
