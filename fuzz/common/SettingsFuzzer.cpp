// The settings file as found on disk, and a key to read and write in it.
// Input: section, key and value (libFuzzer's length-prefix-free strings, see
// FuzzedDataProvider::ConsumeRandomLengthString), then the file content.

#include "common/ProfileFile.h"
#include "fuzz/common/FuzzSupport.h"
#include "platform/text/AsciiText.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

namespace {

using AsciiText::trimSpacesAndTabs;
constexpr auto sameName = AsciiText::equalsIgnoringCase;

bool hasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Names and a value that the written line "[section]" or "key=value" can hold
// so that it reads back as itself; anything else may split or change lines.
bool readsBackAsWritten(std::string_view section, std::string_view key, std::string_view value)
{
    const bool sectionFits = !hasLineBreak(section) && section.find(']') == std::string_view::npos && trimSpacesAndTabs(section) == section;
    const bool keyFits = !hasLineBreak(key) && key.find('=') == std::string_view::npos && trimSpacesAndTabs(key) == key
        && (key.empty() || key.front() != '[');
    const bool valueFits = !hasLineBreak(value) && trimSpacesAndTabs(value) == value;
    return sectionFits && keyFits && valueFits;
}

// A decimal that surely fits an int: an optional minus and up to nine digits.
bool isSmallDecimal(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

struct Entry {
    std::string section;
    std::string key;
};

// Section and key names that appear in content, as candidates to look up.
// Found by a rough reading of its own: Find decides what they really hold.
std::vector<Entry> namedEntries(std::string_view content)
{
    std::vector<Entry> entries;
    std::string section;
    std::size_t pos = 0;
    while (pos < content.size() && entries.size() < 32) {
        std::size_t end = content.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = content.size();
        const std::string_view line = trimSpacesAndTabs(content.substr(pos, end - pos));
        pos = end + 1;
        if (!line.empty() && line.front() == '[') {
            section = std::string(trimSpacesAndTabs(line.substr(1, line.find(']') == std::string_view::npos ? std::string_view::npos : line.find(']') - 1)));
        } else if (const auto equals = line.find('='); equals != std::string_view::npos) {
            entries.push_back({section, std::string(trimSpacesAndTabs(line.substr(0, equals)))});
        }
    }
    return entries;
}

// Reading through the file gives what Find gives, cut to the longest value,
// or the default.
void checkFileReads(std::string_view content, std::string_view section, std::string_view key)
{
    writeScratchFile(content);
    const ProfileFile profile(scratchFilePath());
    std::string found;
    const bool present = ProfileText::find(content, section, key, found);
    const std::string expected = present ? found.substr(0, ProfileFile::MaxValueBytes) : std::string("none");
    FUZZ_REQUIRE(profile.readString(section, key, "none") == expected);
    profile.readInteger(section, key, -1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(64);
    const std::string key = input.ConsumeRandomLengthString(64);
    const std::string value = input.ConsumeRandomLengthString(256);
    const std::string content = input.ConsumeRemainingBytesAsString();

    checkFileReads(content, section, key);
    const std::string updated = ProfileText::set(content, section, key, value);
    // Read back through the file, the value is parsed as an integer too.
    checkFileReads(updated, section, key);
    if (!readsBackAsWritten(section, key, value))
        return 0;

    // The key now holds the value, and setting it again changes nothing.
    std::string found;
    FUZZ_REQUIRE(ProfileText::find(updated, section, key, found));
    FUZZ_REQUIRE(found == value);
    FUZZ_REQUIRE(ProfileText::set(updated, section, key, value) == updated);

    if (isSmallDecimal(value))
        FUZZ_REQUIRE(ProfileFile(scratchFilePath()).readInteger(section, key, 0) == std::stoi(value));

    // Every other key keeps what it held.
    for (const Entry& entry : namedEntries(content)) {
        if (sameName(entry.section, section) && sameName(entry.key, key))
            continue;
        std::string before, after;
        if (!ProfileText::find(content, entry.section, entry.key, before))
            continue;
        FUZZ_REQUIRE(ProfileText::find(updated, entry.section, entry.key, after));
        FUZZ_REQUIRE(after == before);
    }
    return 0;
}
