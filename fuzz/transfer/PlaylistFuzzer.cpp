// A playlist file read as 导入电台… reads it, each title taken apart into
// groups and a name, and the entries written out again as 导出电台… does.
//
// Whatever the input: no crash; a list is either refused with a reason or
// gives entries with an address, trimmed, on one line each; written out and
// read again the entries come back the same (unless an address begins with
// "#", which an M3U line cannot hold); a title split, joined and split again
// gives the same parts.

#include "common/StationText.h"
#include "fuzz/common/FuzzSupport.h"
#include "player/transfer/PlaylistReader.h"
#include "player/transfer/PlaylistWriter.h"
#include "player/transfer/StationTitle.h"

namespace {

bool isOneTrimmedLine(std::string_view text)
{
    return text.find_first_of("\r\n") == std::string_view::npos && trimBlanks(text) == text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<PlaylistEntry> entries;
    try {
        entries = readPlaylist(inputBytes(data, size));
    } catch (const PlaylistError&) {
        return 0;
    }
    FUZZ_REQUIRE(!entries.empty());
    bool writable = true;
    for (const PlaylistEntry& entry : entries) {
        FUZZ_REQUIRE(!entry.address.empty());
        FUZZ_REQUIRE(isOneTrimmedLine(entry.address));
        FUZZ_REQUIRE(isOneTrimmedLine(entry.title));
        writable = writable && entry.address.front() != '#';

        const StationTitle parts = splitStationTitle(entry.title);
        const StationTitle again = splitStationTitle(joinStationTitle(parts));
        FUZZ_REQUIRE(again.groups == parts.groups);
        FUZZ_REQUIRE(again.name == parts.name);
    }
    if (writable)
        FUZZ_REQUIRE(readPlaylist(writeM3u(entries)) == entries);
    return 0;
}
