// The record file merge of a program upgrade.

#include "updater/RecordMerge.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The file object is closed when this returns. That matters here, because a record file still held
// open makes the merge fail, as the last test shows.
void writeRecords(const fs::path& path, const std::vector<StationRecord>& records)
{
    StationRecordFile file(path, StationRecordFile::Mode::Create);
    for (const StationRecord& rec : records)
        file.appendRecord(rec);
}

// Reads by position rather than by name, so the order of the records and repeated names both show
// in the result.
std::vector<StationRecord> readRecords(const fs::path& path)
{
    std::vector<StationRecord> records;
    StationRecordFile file(path, StationRecordFile::Mode::ReadOnly);
    for (std::int64_t i = 0; i < file.recordCount(); ++i) {
        StationRecord rec;
        file.readRecordAt(i, rec);
        records.push_back(rec);
    }
    return records;
}

} // namespace

// A source record takes the place of the first target record with its name, address and guide
// included, and keeps that position; a name not found goes to the end. Source records apply one
// after another, so a second "N" finds the "N" just appended and replaces it.
TEST(RecordMerge, ReplacesRecordsOfTheSameNameWholeAndAppendsTheRest)
{
    struct Case {
        const char* what;
        std::vector<StationRecord> target; // nothing: no target file
        std::vector<StationRecord> source;
        std::vector<StationRecord> merged;
    } cases[] = {
        {"user's own kept, same name replaced with its addresses, new appended",
         {{"Mine", "mms://mine", 1, "g"}, {"A", "old", 1, "old guide"}},
         {{"A", "new", 2, ""}, {"B", "b", 0, "bg"}},
         {{"Mine", "mms://mine", 1, "g"}, {"A", "new", 2, ""}, {"B", "b", 0, "bg"}}},
        {"the first record of a name is the one replaced",
         {{"A", "1", 1, ""}, {"A", "2", 1, ""}},
         {{"A", "3", 2, ""}},
         {{"A", "3", 2, ""}, {"A", "2", 1, ""}}},
        {"a name the source repeats replaces what it appended", {}, {{"N", "1", 1, ""}, {"N", "2", 2, ""}},
         {{"N", "2", 2, ""}}},
        {"an empty source changes nothing", {{"A", "1", 1, ""}}, {}, {{"A", "1", 1, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case keeps the count of files below exact.
        TempDir dir;
        writeRecords(dir / "source.dat", c.source);
        if (!c.target.empty())
            writeRecords(dir / "dtlb.dat", c.target);

        ASSERT_TRUE(mergeRecordFile(dir / "source.dat", dir / "dtlb.dat"));

        EXPECT_EQ(c.merged, readRecords(dir / "dtlb.dat"));
        // The two entries are source.dat and dtlb.dat. The count also holds where there was no
        // target before, since the merge then creates it.
        EXPECT_EQ(2, std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()))
            << "no work file left";
    }
}

TEST(RecordMerge, KeepsTheTargetsPermissions)
{
    TempDir dir;
    writeRecords(dir / "source.dat", {{"A", "a", 1, ""}});
    writeRecords(dir / "dtlb.dat", {{"B", "b", 1, ""}});
    // Narrowed to the owner after the file is written and before the merge, so the mode checked
    // below is one the merge had to carry over.
    fs::permissions(dir / "dtlb.dat", fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_TRUE(mergeRecordFile(dir / "source.dat", dir / "dtlb.dat"));

    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write,
              fs::status(dir / "dtlb.dat").permissions() & fs::perms::mask);
}

// Each row makes the merge fail for another reason; it must then return false and leave the old
// records as they were.
TEST(RecordMerge, AFailedMergeLeavesTheTargetByteForByte)
{
    struct Case {
        const char* what;
        bool holdTarget;
        bool sourceIsFolder;
    } cases[] = {
        {"target held by another program", true, false},
        {"source cannot be opened", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeRecords(dir / "dtlb.dat", {{"Mine", "m", 1, ""}, {"A", "a", 1, ""}});
        const std::string before = readBytes(dir / "dtlb.dat");
        // A folder under the source's name exists but cannot be opened as a record file.
        if (c.sourceIsFolder)
            fs::create_directory(dir / "source.dat");
        else
            writeRecords(dir / "source.dat", {{"A", "new", 2, ""}, {"B", "b", 1, ""}});
        // Declared outside the condition so that the target stays open during the merge.
        std::unique_ptr<StationRecordFile> holder;
        if (c.holdTarget)
            holder = std::make_unique<StationRecordFile>(dir / "dtlb.dat", StationRecordFile::Mode::ReadOnly);

        EXPECT_FALSE(mergeRecordFile(dir / "source.dat", dir / "dtlb.dat"));

        // Lets go of the target before its bytes are read back for the comparison.
        holder.reset();
        EXPECT_EQ(before, readBytes(dir / "dtlb.dat"));
    }
}
