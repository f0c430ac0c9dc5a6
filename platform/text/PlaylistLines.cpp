/*
 * Cuts playlist text into lines and turns them into entries. The lines from split() feed the PLS
 * path, where findSection() locates a header and numberedEntries() pairs files with titles by
 * number, or the M3U path, where a title waits for the address after it. Nothing is copied: lines
 * and entries point into the caller's text, which must outlive them.
 */
#include "platform/text/PlaylistLines.h"

#include "platform/text/AsciiText.h"

#include <charconv>
#include <map>

namespace PlaylistLines {

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Gb18030Mark = "\x84\x31\x95\x33";

std::string_view trimmed(std::string_view text)
{
    return AsciiText::trim(text, AsciiText::isSpaceOrControl);
}

bool isSectionHeader(std::string_view line)
{
    // The size test goes first because front() and back() need a non-empty view.
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

} // namespace

std::vector<std::string_view> split(std::string_view text)
{
    if (text.substr(0, Utf8Mark.size()) == Utf8Mark)
        text.remove_prefix(Utf8Mark.size());
    else if (text.substr(0, Gb18030Mark.size()) == Gb18030Mark)
        text.remove_prefix(Gb18030Mark.size());
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        // CR LF needs no case of its own: the CR ends the line, and the LF then ends an empty one,
        // which is dropped here.
        if (const std::string_view line = trimmed(text.substr(0, end)); !line.empty())
            lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::optional<std::size_t> findSection(const std::vector<std::string_view>& lines, std::string_view header)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (AsciiText::equalsIgnoringCase(lines[i], header))
            return i;
    return std::nullopt;
}

std::optional<int> keyNumber(std::string_view line, std::string_view key)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = trimmed(line.substr(0, equals));
    if (!AsciiText::startsWithIgnoringCase(name, key))
        return std::nullopt;
    const std::string_view digits = name.substr(key.size());
    int number = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars accepts a minus sign and stops at the first non-digit, hence the tests of sign
    // and end: "File-1" and "File1x" are refused, as is a number too big for int.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || number < 0)
        return std::nullopt;
    return number;
}

std::vector<Entry> numberedEntries(const std::vector<std::string_view>& lines, std::size_t begin,
                                   std::string_view fileKey)
{
    // The map sorts by number and lets the title line come before or after its file line.
    std::map<int, Entry> numbered;
    // begin must lie past the section's own header, or the loop ends at once.
    for (std::size_t i = begin; i < lines.size() && !isSectionHeader(lines[i]); ++i) {
        const std::string_view line = lines[i];
        const auto value = [&line] { return trimmed(line.substr(line.find('=') + 1)); };
        if (const std::optional<int> file = keyNumber(line, fileKey))
            numbered[*file].address = value();
        else if (const std::optional<int> title = keyNumber(line, "Title"))
            numbered[*title].title = value();
    }
    std::vector<Entry> entries;
    for (const auto& [number, entry] : numbered)
        if (!entry.address.empty())
            entries.push_back(entry);
    return entries;
}

std::vector<Entry> m3uEntries(const std::vector<std::string_view>& lines)
{
    std::vector<Entry> entries;
    std::string_view title;
    for (const std::string_view line : lines) {
        // front() relies on split() leaving out blank lines.
        if (line.front() == '#') {
            if (AsciiText::startsWithIgnoringCase(line, "#EXTINF:"))
                title = extinfTitle(line);
            continue;
        }
        entries.push_back({title, line});
        // Without this, an address with no title line of its own would inherit the previous one's.
        title = {};
    }
    return entries;
}

std::string_view extinfTitle(std::string_view line)
{
    bool quoted = false;
    // A comma inside quotes is passed over, so one after a quote that never closes gives no title.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ',' && !quoted)
            return trimmed(line.substr(i + 1));
    }
    return {};
}

} // namespace PlaylistLines
