#include "PlaylistReader.h"

#include "AsciiText.h"
#include "StationText.h"

#include <charconv>
#include <map>

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Gb18030Mark = "\x84\x31\x95\x33";

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

using AsciiText::startsWithIgnoringCase;

// The lines of text, trimmed, blank ones left out.
std::vector<std::string_view> textLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = trimBlanks(text.substr(0, end));
        if (!line.empty())
            lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The title of an "#EXTINF:" line: after the first comma outside quotes
// (attributes such as tvg-name="a,b" may come before it).
std::string_view extinfTitle(std::string_view line)
{
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ',' && !quoted)
            return trimBlanks(line.substr(i + 1));
    }
    return {};
}

std::vector<PlaylistEntry> readM3u(const std::vector<std::string_view>& lines, bool extended)
{
    std::vector<PlaylistEntry> entries;
    std::string_view title;
    for (const std::string_view line : lines) {
        if (line.front() == '#') {
            if (startsWithIgnoringCase(line, "#EXTINF:"))
                title = extinfTitle(line);
            continue;
        }
        if (!extended && !looksLikeAddress(line))
            throw PlaylistError(PlaylistError::Reason::NotAPlaylist);
        entries.push_back({std::string(title), std::string(line)});
        title = {};
    }
    return entries;
}

// The number after a key's name ("File12" -> 12); -1 when there is none.
int entryNumber(std::string_view key, std::string_view name)
{
    if (!startsWithIgnoringCase(key, name))
        return -1;
    const std::string_view digits = key.substr(name.size());
    int number = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || number < 0)
        return -1;
    return number;
}

std::vector<PlaylistEntry> readPls(const std::vector<std::string_view>& lines, std::size_t sectionLine)
{
    std::map<int, PlaylistEntry> numbered;
    for (std::size_t i = sectionLine + 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.front() == '[')
            break; // another section
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = trimBlanks(line.substr(0, equals));
        const std::string_view value = trimBlanks(line.substr(equals + 1));
        if (const int file = entryNumber(key, "File"); file >= 0)
            numbered[file].address = std::string(value);
        else if (const int title = entryNumber(key, "Title"); title >= 0)
            numbered[title].title = std::string(value);
    }
    std::vector<PlaylistEntry> entries;
    for (auto& [number, entry] : numbered)
        if (!entry.address.empty())
            entries.push_back(std::move(entry));
    return entries;
}

} // namespace

PlaylistError::PlaylistError(Reason reason)
    : std::runtime_error(reason == Reason::NotAPlaylist ? "not a playlist"
                         : reason == Reason::NoEntries ? "no entries"
                                                       : "too large"),
      m_reason(reason)
{
}

bool looksLikeAddress(std::string_view text)
{
    if (text.empty() || !isAsciiLetter(text.front()))
        return false;
    std::size_t i = 1;
    while (i < text.size()
           && (isAsciiLetter(text[i]) || (text[i] >= '0' && text[i] <= '9') || text[i] == '+' || text[i] == '-'
               || text[i] == '.'))
        ++i;
    return text.substr(i, 3) == "://" && text.size() > i + 3;
}

std::vector<PlaylistEntry> readPlaylist(std::string_view bytes)
{
    if (bytes.find('\0') != std::string_view::npos)
        throw PlaylistError(PlaylistError::Reason::NotAPlaylist);
    if (bytes.substr(0, Utf8Mark.size()) == Utf8Mark)
        bytes.remove_prefix(Utf8Mark.size());
    else if (bytes.substr(0, Gb18030Mark.size()) == Gb18030Mark)
        bytes.remove_prefix(Gb18030Mark.size());
    const std::vector<std::string_view> lines = textLines(bytes);
    if (lines.empty())
        throw PlaylistError(PlaylistError::Reason::NotAPlaylist);

    const bool extended = startsWithIgnoringCase(lines.front(), "#EXTM3U");
    std::size_t section = 0;
    while (section < lines.size() && !startsWithIgnoringCase(lines[section], "[playlist]"))
        ++section;
    // Stray lines before "[playlist]" do not hide a PLS file.
    const std::vector<PlaylistEntry> entries
        = !extended && section < lines.size() ? readPls(lines, section) : readM3u(lines, extended);
    if (entries.empty())
        throw PlaylistError(PlaylistError::Reason::NoEntries);
    return entries;
}
