#pragma once
// The banner list: a profile (INI) text from the advertisement server. Each
// key line names a page, its address being the section name followed by the
// key name, and its value the seconds the page is shown. Plain C++, no Qt,
// so that the reader can be fuzzed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace BannerList {

// The seconds taken for a key whose value cannot be read.
inline constexpr std::string_view DefaultSeconds = "600";
// The seconds taken when an entry's time is not a whole number.
inline constexpr int FallbackSeconds = 300;
// More pages than any banner rotates; keeps a hostile list from filling memory.
inline constexpr std::size_t MaxEntries = 1000;

// The entries "seconds,address" of every key, sections in file order and
// keys in their order within a section, with the profile semantics of the
// settings file: names match without regard to ASCII case, blanks around
// names and values are dropped, values are cut at 2047 bytes, and a name
// that appears twice reads as its first occurrence. At most MaxEntries.
std::vector<std::string> readEntries(std::string_view content);

// One entry taken apart at its first comma.
struct Page {
    int seconds = FallbackSeconds; // FallbackSeconds unless the text before the comma is a whole number >= 0
    std::string address;           // everything after the comma
};
Page pageOf(std::string_view entry);

// An http or https address with a host and no control character or blank:
// the only pages the banner goes to. "file:", "javascript:", "data:" and
// every other scheme come from a server we do not control and are refused.
bool isWebPageAddress(std::string_view address);

} // namespace BannerList
