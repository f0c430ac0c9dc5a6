#pragma once
// The line structure of M3U and PLS playlists, shared by every reader of
// them: lines, the PLS "[playlist]" section and its numbered entries, M3U
// entries and their "#EXTINF" titles. Bytes in, views of those bytes out;
// what counts as an address, how many entries to take and what to say about
// a bad list stay with each reader. Plain C++, no Qt, so the fuzz build and
// the engine can use it alike.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace PlaylistLines {

// One entry: its title (empty when the list gives none) and its address,
// both trimmed and never empty for the address.
struct Entry {
    std::string_view title;
    std::string_view address;

    friend bool operator==(const Entry& a, const Entry& b) { return a.title == b.title && a.address == b.address; }
};

// The lines of text, split at LF, CR LF or a lone CR, each trimmed of
// spaces and control bytes, blank ones left out. A UTF-8 or GB18030
// byte-order mark at the start is skipped. No line is too long: limits
// are the caller's.
std::vector<std::string_view> split(std::string_view text);

// The index of the line that is the section header (such as "[playlist]",
// letters in any case), the first one when several are; nothing when none is.
std::optional<std::size_t> findSection(const std::vector<std::string_view>& lines, std::string_view header);

// N when line is "<key>N=…" (key in any letter case, blanks around the key
// allowed, N a non-negative decimal number); nothing otherwise.
std::optional<int> keyNumber(std::string_view line, std::string_view key);

// The "<fileKey>N=" and "TitleN=" lines from lines[begin] up to the next
// section header, as entries in the order of N (gaps are fine; a key given
// twice keeps its last value). A number without an address gives no entry.
std::vector<Entry> numberedEntries(const std::vector<std::string_view>& lines, std::size_t begin,
                                   std::string_view fileKey = "File");

// Every line that is not a comment ("#…"), with the title of the last
// "#EXTINF:" line before it since the previous entry.
std::vector<Entry> m3uEntries(const std::vector<std::string_view>& lines);

// The title of an "#EXTINF:" line: after the first comma outside quotes
// (attributes such as tvg-name="a,b" may come before it), trimmed.
std::string_view extinfTitle(std::string_view line);

} // namespace PlaylistLines
