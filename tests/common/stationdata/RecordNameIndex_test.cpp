// The index of record names answers as the record file's own search does,
// on sound files and on files a crash or another program left odd.

#include "common/stationdata/RecordNameIndex.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

StationRecord named(std::string name)
{
    return StationRecord{std::move(name), "http://s/", 1, "http://g/"};
}

// The record findByName finds, by 0-based number.
std::optional<std::int64_t> searched(StationRecordFile& records, const std::string& name)
{
    StationRecord found;
    if (records.findByName(name, found) == 0)
        return std::nullopt;
    return records.position() / RecordLayout::Size;
}

} // namespace

TEST(RecordNameIndex, FindsWhatTheFileSearchFinds)
{
    const std::string name40(40, 'n');
    // A record whose length byte claims more than the field holds: its first
    // 40 name bytes read as name40 but never match a search.
    std::string overlong = packRecord(named(name40));
    overlong[0] = static_cast<char>(45);
    const std::string file = packRecord(named("A")) + packRecord(named("B")) + packRecord(named("A"))
        + overlong + packRecord(named("")) + packRecord(named("a")) + packRecord(named(std::string("B\0x", 3)));
    const std::vector<std::string> queries{"A", "B", "a", "C", "", name40, name40 + "n", std::string("B\0x", 3),
                                           "Late", "Later", std::string(40, 'q'), std::string(45, 'q')};
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"whole records", file},
        {"a torn record at the end", file + std::string(100, '\x05')},
        {"an empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeBytes(dir / "dtlb.dat", c.bytes);
        StationRecordFile records(dir / "dtlb.dat", StationRecordFile::Mode::ReadWrite);
        RecordNameIndex index(records);
        for (const std::string& name : queries) {
            SCOPED_TRACE("before appending: " + name);
            EXPECT_EQ(searched(records, name), index.find(name));
        }
        // Appended records, found or not as the search finds them; after a
        // torn record they straddle record boundaries.
        // A name too long for the field is stored cut to it.
        for (const std::string& name : {std::string("Late"), std::string("A"), std::string("Later"), std::string("Late"),
                                        std::string(45, 'q')}) {
            ASSERT_EQ(RecordLayout::Size, records.appendRecord(named(name)));
            index.appended(named(name));
        }
        for (const std::string& name : queries) {
            SCOPED_TRACE("after appending: " + name);
            EXPECT_EQ(searched(records, name), index.find(name));
        }
    }
}

TEST(RecordNameIndex, TheFirstRecordOfANameWinsAndReadingKeepsThePosition)
{
    TempDir dir;
    writeBytes(dir / "dtlb.dat", packRecord(named("X")) + packRecord(named("Y")) + packRecord(named("X")));
    StationRecordFile records(dir / "dtlb.dat", StationRecordFile::Mode::ReadWrite);
    records.seek(2 * RecordLayout::Size);
    RecordNameIndex index(records);
    EXPECT_EQ(2 * RecordLayout::Size, records.position());
    EXPECT_EQ(std::optional<std::int64_t>(0), index.find("X"));
    EXPECT_EQ(std::optional<std::int64_t>(1), index.find("Y"));
    records.appendRecord(named("Y"));
    records.appendRecord(named("Z"));
    index.update();
    EXPECT_EQ(std::optional<std::int64_t>(1), index.find("Y"));
    EXPECT_EQ(std::optional<std::int64_t>(4), index.find("Z"));
}
