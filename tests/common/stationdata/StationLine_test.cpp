// Station lines into the record file: fields, trims, cuts and play types of
// a new record, and what a line does to a stored record of the same name.

#include "common/stationdata/StationConversion.h"
#include "common/StationText.h"
#include "tests/common/stationdata/ConversionTestData.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets its own fixture, so its own folder and record file. Storing and reading open that
// file separately, which makes the checks look at what was written to disk and not at a state kept
// in memory.
class StationLineTest : public ::testing::Test {
protected:
    // The record file is local, so it is closed again before the caller reads it back. The
    // returned record is the function's own account of the result; the tests compare it and the
    // file contents separately.
    StationRecord store(const std::string& line)
    {
        // Keep leaves earlier records in place, so several calls in one test build on each other.
        // It also has to work when there is no file yet, as on the first call of a test.
        StationRecordFile records(appFolder / "dtlb.dat", StationRecordFile::Mode::Keep);
        return storeStationLine(line, records);
    }
    std::vector<StationRecord> storedRecords() const { return readRecords(appFolder / "dtlb.dat"); }

    TempDir appFolder;
};

// The string constructor can repeat one byte only, and a double-byte character needs both of its
// bytes repeated. Zero times gives an empty string.
std::string repeat(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

} // namespace

TEST_F(StationLineTest, NewStationLineBecomesARecord)
{
    // "中" is two bytes in the data code page, U+20000 four.
    const std::string zhong = gb("中"), four = gb("\U00020000");
    // The cut cases below count on these sizes: 25 double-byte characters are 50 bytes and keep 20
    // of them, 39 + 2 and 37 + 4 give 41 bytes and lose the last character, and 36 + 4 just fits.
    ASSERT_EQ(2u, zhong.size());
    ASSERT_EQ(4u, four.size());
    struct Case {
        const char* what;
        std::string line;
        // The order differs from the line's: a line gives the guide before the stream, the record
        // holds the stream first.
        StationRecord expected; // Name, playUrl (stream), playType, playBillUrl (guide)
    } cases[] = {
        {"four fields", "Name,guide,stream,2", {"Name", "stream", 2, "guide"}},
        {"indented, blanks around fields", "\t\t  Name \t, guide , stream ,\t1 ", {"Name", "stream", 1, "guide"}},
        {"name and one comma", "Name,", {"Name", "", 0, ""}},
        {"no stream address", "Name,guide", {"Name", "", 0, "guide"}},
        {"no play type", "Name,guide,stream", {"Name", "stream", 0, "guide"}},
        {"empty play type", "Name,guide,stream,", {"Name", "stream", 0, "guide"}},
        {"play type not a number", "Name,guide,stream,x", {"Name", "stream", 0, "guide"}},
        {"play type with a trailing letter", "Name,guide,stream,1a", {"Name", "stream", 0, "guide"}},
        {"fourth field holding a comma", "Name,guide,stream,1,2", {"Name", "stream", 0, "guide"}},
        {"empty name", ",guide,stream,1", {"", "stream", 1, "guide"}},
        {"40 and 100-byte cuts",
         std::string(45, 'n') + "," + std::string(120, 'g') + "," + std::string(101, 's') + ",1",
         {std::string(40, 'n'), std::string(100, 's'), 1, std::string(100, 'g')}},
        {"exactly 40 bytes", std::string(40, 'n') + ",g,s", {std::string(40, 'n'), "s", 0, "g"}},
        {"cut between double-byte characters", repeat(zhong, 25) + ",g,s", {repeat(zhong, 20), "s", 0, "g"}},
        {"cut before a character that would cross 40 bytes", std::string(39, 'n') + zhong + ",g,s",
         {std::string(39, 'n'), "s", 0, "g"}},
        {"cut before a four-byte character", std::string(37, 'n') + four + ",g,s", {std::string(37, 'n'), "s", 0, "g"}},
        {"a four-byte character that fits", std::string(36, 'n') + four + ",g,s",
         {std::string(36, 'n') + four, "s", 0, "g"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the many lines called "Name" would update the record of the case before,
        // and "Name," would keep its addresses instead of giving empty ones.
        std::filesystem::remove(appFolder / "dtlb.dat");
        EXPECT_EQ(c.expected, store(c.line));
        const std::vector<StationRecord> records = storedRecords();
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ(c.expected, records[0]);
    }
}

TEST_F(StationLineTest, LineUpdatesTheFirstRecordOfItsName)
{
    // The stored values differ from the new ones in the lines, so a kept address can be told from
    // a replaced one. The play type is not 0, so that its reset shows.
    const StationRecord stored{"Name", "stream0", 2, "guide0"};
    const StationRecord other{"Other", "o", 1, "og"};
    struct Case {
        const char* what;
        std::string line;
        StationRecord expected;
    } cases[] = {
        {"both addresses kept, play type reset", "Name,", {"Name", "stream0", 0, "guide0"}},
        {"new guide, stream kept", "Name,guide1", {"Name", "stream0", 0, "guide1"}},
        {"guide kept, new stream", "Name,,stream1,1", {"Name", "stream1", 1, "guide0"}},
        {"all new", "Name,guide1,stream1,1", {"Name", "stream1", 1, "guide1"}},
        {"blank addresses count as empty", "Name, \t, ,2", {"Name", "stream0", 2, "guide0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(appFolder / "dtlb.dat");
        {
            // The inner block closes the file before the line is stored through a second opening
            // of it.
            StationRecordFile records(appFolder / "dtlb.dat", StationRecordFile::Mode::Create);
            records.appendRecord(other);
            records.appendRecord(stored);
            records.appendRecord(stored); // a second record of the name stays as it is
        }
        EXPECT_EQ(c.expected, store(c.line));
        // The changed record stays in second place, with its neighbours untouched: the update
        // happens in place, and only on the first match.
        const std::vector<StationRecord> expected{other, c.expected, stored};
        EXPECT_EQ(expected, storedRecords());
    }
}

TEST_F(StationLineTest, NamesMatchExactly)
{
    store("Name,g,s,1");
    store("name,g2,s2,2");  // another letter case is another station
    store(" Name ,g3,,1");  // trimmed, it is the first one
    // The third line's empty stream keeps "s" while its guide replaces "g", and no third record is
    // added.
    const std::vector<StationRecord> expected{{"Name", "s", 1, "g3"}, {"name", "s2", 2, "g2"}};
    EXPECT_EQ(expected, storedRecords());
}

TEST(StationText, cutToCharacters)
{
    // The bytes are written out, so this test does not depend on the codec.
    const std::string zhong = "\xD6\xD0", four = "\x90\x30\x81\x30";
    // In "a" + four + "b" the long character ends at byte 5: a limit of 4 leaves "a" alone, a
    // limit of 5 keeps the whole character.
    struct Case {
        std::string text;
        std::size_t limit;
        std::string expected;
    } cases[] = {
        {"abc", 2, "ab"},
        {"abc", 5, "abc"},
        {"a" + zhong, 2, "a"},
        {"a" + zhong, 3, "a" + zhong},
        {"a" + four + "b", 4, "a"},
        {"a" + four + "b", 5, "a" + four},
        {"\x81" "a", 1, ""},       // "a" may be the second byte of a character
        {"\x81 ", 1, "\x81"},      // a lead byte before a byte that cannot follow it stands alone
        {"a\x81", 2, "a\x81"},     // so does one at the end
        {"\x81\x30" "a", 1, "\x81"}, // a four-byte start that does not go on
        {"", 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, cutToCharacters(c.text, c.limit)) << c.text << " / " << c.limit;
}
