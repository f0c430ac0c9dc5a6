/*
 * Turns profile text into "seconds,address" strings, takes such a string apart again, and tests
 * whether an address may be shown as a web page. Reading takes two passes: the first sorts the
 * lines into sections, the second walks the section lines in file order and builds the entries.
 * The three functions share no state, and readEntries does not check the addresses it builds.
 */
#include "player/services/banner/BannerList.h"

#include "platform/text/AsciiText.h"

#include <charconv>
#include <climits>
#include <optional>
#include <unordered_map>

namespace BannerList {

namespace {

constexpr std::size_t MaxValueBytes = 2047;

using AsciiText::isSpaceOrTab;
using AsciiText::trimSpacesAndTabs;

struct Key {
    std::string_view name;
    std::string_view value;
};

// The names and values are views into the content given to readEntries and hold only while that
// text does. Repeated keys stay in keys, while firstValues has one value per name.
struct Section {
    std::string_view name;
    std::vector<Key> keys;
    std::unordered_map<std::string, std::string_view> firstValues; // by lower-case key name
};

} // namespace

std::vector<std::string> readEntries(std::string_view content)
{
    // Every section line in file order, and where the first section of each name is.
    std::vector<Section> sections;
    std::vector<std::size_t> listed; // index of the first section of each section line's name
    std::unordered_map<std::string, std::size_t> firstSection;
    Section* current = nullptr;

    std::size_t pos = 0;
    while (pos < content.size()) {
        std::size_t end = content.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = content.size();
        const std::string_view line = content.substr(pos, end - pos);
        pos = end;
        // CR LF, a lone CR and a lone LF each end one line.
        if (pos < content.size() && content[pos] == '\r')
            ++pos;
        if (pos < content.size() && content[pos] == '\n')
            ++pos;

        const std::string_view body = trimSpacesAndTabs(line);
        if (!body.empty() && body.front() == '[') {
            const std::size_t close = body.find(']');
            const std::string_view name = trimSpacesAndTabs(body.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            const auto [found, added] = firstSection.emplace(AsciiText::toLower(name), sections.size());
            listed.push_back(found->second);
            if (added) {
                sections.push_back({name, {}, {}});
                // Growing the vector may move its sections, so the pointer is taken afresh after
                // each push.
                current = &sections.back();
            } else {
                current = nullptr; // a later section of a known name is never read
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!current || equals == std::string_view::npos)
            continue;
        // The first equals sign splits the line: "x?id=5=30" gives the name "x?id" and the value
        // "5=30".
        const std::string_view name = trimSpacesAndTabs(line.substr(0, equals));
        if (name.empty())
            continue;
        const std::string_view value = trimSpacesAndTabs(line.substr(equals + 1));
        current->keys.push_back({name, value});
        current->firstValues.emplace(AsciiText::toLower(name), value);
    }

    std::vector<std::string> entries;
    // A section named on two lines is listed twice, so the keys under its first line are given out
    // twice.
    for (const std::size_t index : listed) {
        const Section& section = sections[index];
        for (const Key& key : section.keys) {
            if (entries.size() == MaxEntries)
                return entries;
            // With "a=10" and then "a=20" in one section, both entries get 10. An empty value
            // stays empty here, and pageOf later makes it FallbackSeconds.
            const auto value = section.firstValues.find(AsciiText::toLower(key.name));
            std::string_view seconds = value != section.firstValues.end() ? value->second : DefaultSeconds;
            seconds = seconds.substr(0, MaxValueBytes);
            std::string entry;
            entry.reserve(seconds.size() + 1 + section.name.size() + key.name.size());
            entry.append(seconds).append(1, ',').append(section.name).append(key.name);
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

Page pageOf(std::string_view entry)
{
    Page page;
    const std::size_t comma = entry.find(',');
    const std::string_view time = entry.substr(0, comma);
    if (comma != std::string_view::npos)
        page.address = std::string(entry.substr(comma + 1));

    // std::from_chars accepts no plus sign, so one is dropped first; "+-5" still fails at the
    // check for a minus below.
    std::string_view digits = time;
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    long long seconds = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    // On overflow from_chars still moves end past all the digits but leaves seconds at 0, so the
    // error is tested before the value is used.
    const bool whole = !digits.empty() && end == digits.data() + digits.size()
        && (error == std::errc() || error == std::errc::result_out_of_range);
    if (whole && digits.front() != '-') {
        // A time too long for a timer is as good as for ever.
        page.seconds = error == std::errc::result_out_of_range || seconds > INT_MAX ? INT_MAX : static_cast<int>(seconds);
    }
    return page;
}

bool isWebPageAddress(std::string_view address)
{
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        // Browsers read a backslash in a web address as a slash, which would end the host at
        // another place than the search below finds.
        if (byte <= 0x20 || byte == 0x7F || c == '\\')
            return false;
    }
    std::string_view rest;
    const std::string lower = AsciiText::toLower(address.substr(0, 8));
    if (lower.rfind("http://", 0) == 0)
        rest = address.substr(7);
    else if (lower.rfind("https://", 0) == 0)
        rest = address.substr(8);
    else
        return false;
    // The authority ends at the path, the query or the fragment; the host
    // follows any user information and comes before any port.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // The last "@" counts: in "a@b@c" the host is "c".
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        // A bracketed IPv6 host has colons of its own, so it is handled before the port is cut
        // off; "[]" is refused as empty.
        return close != std::string_view::npos && close > 1;
    }
    host = host.substr(0, host.find(':'));
    return !host.empty();
}

} // namespace BannerList
