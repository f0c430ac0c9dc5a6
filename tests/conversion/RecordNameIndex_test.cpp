// The index of record names answers as the record file's own search does,
// on sound files and on files a crash or another program left odd.

#include "RecordNameIndex.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TRadioInfo Named(std::string name)
{
    return TRadioInfo{std::move(name), "http://s/", 1, "http://g/"};
}

// The record FindByName finds, by 0-based number.
std::optional<std::int64_t> Searched(TRadioInfoStream& records, const std::string& name)
{
    TRadioInfo found;
    if (records.FindByName(name, found) == 0)
        return std::nullopt;
    return records.RecNo() - 1;
}

} // namespace

TEST(RecordNameIndex, FindsWhatTheFileSearchFinds)
{
    const std::string name40(40, 'n');
    // A record whose length byte claims more than the field holds: its first
    // 40 name bytes read as name40 but never match a search.
    std::string overlong = PackRecord(Named(name40));
    overlong[0] = static_cast<char>(45);
    const std::string file = PackRecord(Named("A")) + PackRecord(Named("B")) + PackRecord(Named("A"))
        + overlong + PackRecord(Named("")) + PackRecord(Named("a")) + PackRecord(Named(std::string("B\0x", 3)));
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
        WriteBytes(dir / "dtlb.dat", c.bytes);
        TRadioInfoStream records(dir / "dtlb.dat", TRadioInfoStream::Mode::ReadWrite);
        RecordNameIndex index(records);
        for (const std::string& name : queries) {
            SCOPED_TRACE("before appending: " + name);
            EXPECT_EQ(Searched(records, name), index.Find(name));
        }
        // Appended records, found or not as the search finds them; after a
        // torn record they straddle record boundaries.
        // A name too long for the field is stored cut to it.
        for (const std::string& name : {std::string("Late"), std::string("A"), std::string("Later"), std::string("Late"),
                                        std::string(45, 'q')}) {
            ASSERT_EQ(RecordLayout::Size, records.AppendRecord(Named(name)));
            index.Appended(Named(name));
        }
        for (const std::string& name : queries) {
            SCOPED_TRACE("after appending: " + name);
            EXPECT_EQ(Searched(records, name), index.Find(name));
        }
    }
}

TEST(RecordNameIndex, TheFirstRecordOfANameWinsAndReadingKeepsThePosition)
{
    TempDir dir;
    WriteBytes(dir / "dtlb.dat", PackRecord(Named("X")) + PackRecord(Named("Y")) + PackRecord(Named("X")));
    TRadioInfoStream records(dir / "dtlb.dat", TRadioInfoStream::Mode::ReadWrite);
    records.Seek(2 * RecordLayout::Size);
    RecordNameIndex index(records);
    EXPECT_EQ(2 * RecordLayout::Size, records.Position());
    EXPECT_EQ(std::optional<std::int64_t>(0), index.Find("X"));
    EXPECT_EQ(std::optional<std::int64_t>(1), index.Find("Y"));
    records.AppendRecord(Named("Y"));
    records.AppendRecord(Named("Z"));
    index.Update();
    EXPECT_EQ(std::optional<std::int64_t>(1), index.Find("Y"));
    EXPECT_EQ(std::optional<std::int64_t>(4), index.Find("Z"));
}
