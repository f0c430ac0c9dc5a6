/*
 * Tests StationRecordFile, which keeps stations as 247-byte records, on files in a temporary
 * folder. An open object holds its file exclusively, so tests let one go out of scope before
 * opening the next. Plain reads and writes work at a byte position and leave it unchanged, the
 * numbered ones move it to their record, and appending moves it to the end. Transfers return 247,
 * or 0 when there is no such record, while a failing disk raises an exception. Leftover bytes
 * behind the last whole record are not counted, and an append first moves them to a second file.
 */
#include "common/FieldScrambler.h"
#include "common/StationRecordFile.h"
#include "platform/FileErrors.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iterator>

#include <sys/resource.h>

namespace {

using Mode = StationRecordFile::Mode;

// The fixed guide address and the defaults let tests tell records apart by name and compare whole
// records.
StationRecord station(std::string name, std::string url = "http://radio/a.mp3", int type = 0)
{
    return {std::move(name), std::move(url), type, "http://guide/"};
}

class StationRecordFileTest : public ::testing::Test {
protected:
    std::filesystem::path filePath() const { return tempDir / "dtlb.dat"; }

    // A file holding the given names, in order.
    void fill(std::initializer_list<const char*> names)
    {
        // An empty list still creates an empty file. The file is released on return, which the
        // tests need in order to open it.
        StationRecordFile stream(filePath(), Mode::Create);
        for (const char* name : names)
            stream.appendRecord(station(name));
    }

    TempDir tempDir;
};

} // namespace

TEST_F(StationRecordFileTest, RecordIsWrittenInItsPackedLayout)
{
    const StationRecord rec{"中国之声", "mms://a/b", 2, "http://c/"};
    {
        // Closed at the end of the block, before the raw bytes are inspected.
        StationRecordFile stream(filePath(), Mode::Create);
        EXPECT_EQ(247, stream.appendRecord(rec));
    }
    const std::string bytes = readBytes(filePath());
    ASSERT_EQ(247u, bytes.size());
    // Three texts, each a length byte and a fixed field, and one number: 41 + 101 + 4 + 101 = 247.
    // The name begins at 0, the play address at 41, the type at 142 and the guide address at 146.
    EXPECT_EQ(static_cast<char>(rec.name.size()), bytes[0]);
    EXPECT_EQ(encodeText(rec.name), bytes.substr(1, rec.name.size()));
    EXPECT_EQ(9, bytes[41]);
    // Encoding the address by itself gives the same bytes, so the key restarts with each field and
    // does not run on through the record.
    EXPECT_EQ(encodeText(rec.playUrl), bytes.substr(42, 9));
    // Low byte first; the length is passed because a plain literal would end at its first zero.
    EXPECT_EQ(std::string("\x02\x00\x00\x00", 4), bytes.substr(142, 4)); // never scrambled
    EXPECT_EQ(9, bytes[146]);
    EXPECT_EQ(encodeText(rec.playBillUrl), bytes.substr(147, 9));
    // Padding stays zero in the file, so the rest of the field carries no scrambled bytes.
    EXPECT_EQ(std::string(40 - rec.name.size(), '\0'), bytes.substr(1 + rec.name.size(), 40 - rec.name.size()));
}

TEST_F(StationRecordFileTest, TextsAreCutToTheirFields)
{
    struct Case {
        std::size_t nameLength, urlLength, storedName, storedUrl;
    } cases[] = {{40, 100, 40, 100}, {41, 101, 40, 100}, {0, 0, 0, 0}, {255, 300, 40, 100}};
    for (const Case& c : cases) {
        // Reopening with Create empties the file, so record 0 is always the current case's.
        StationRecordFile stream(filePath(), Mode::Create);
        stream.appendRecord({std::string(c.nameLength, 'n'), std::string(c.urlLength, 'u'), -1, std::string(c.urlLength, 'b')});
        StationRecord back;
        // Reading by number needs no seek, though the append has left the position at the end.
        ASSERT_EQ(247, stream.readRecordAt(0, back));
        EXPECT_EQ(std::string(c.storedName, 'n'), back.name) << c.nameLength;
        EXPECT_EQ(std::string(c.storedUrl, 'u'), back.playUrl);
        EXPECT_EQ(std::string(c.storedUrl, 'b'), back.playBillUrl);
        EXPECT_EQ(-1, back.playType);
    }
}

TEST_F(StationRecordFileTest, LengthBytePastTheFieldReadsAsTheFieldCapacity)
{
    std::string bytes(247, '\0');
    // The length byte claims 200 where the field holds 40. Taken as it stands, it would pull the
    // play address into the name.
    bytes[0] = static_cast<char>(200);
    bytes.replace(1, 40, encodeText(std::string(40, 'x')));
    writeBytes(filePath(), bytes);
    StationRecordFile stream(filePath(), Mode::ReadOnly);
    StationRecord rec;
    ASSERT_EQ(247, stream.readRecord(rec));
    EXPECT_EQ(std::string(40, 'x'), rec.name);
}

TEST_F(StationRecordFileTest, FindByNameTakesTheFirstExactMatch)
{
    fill({"Alpha", "Beta", "beta", "Beta", std::string(40, 'L').c_str()});
    StationRecordFile stream(filePath(), Mode::ReadWrite);
    struct Case {
        std::string name;
        int result;
        std::int64_t recNo; // after the search, from record 3
    } cases[] = {
        {"Beta", 247, 2},
        {"beta", 247, 3},
        {"BETA", 0, 3},           // case matters
        {"Beta ", 0, 3},          // nothing is trimmed
        {"Bet", 0, 3},            // lengths must match
        {std::string(40, 'L'), 247, 5},
        {std::string(41, 'L'), 0, 3}, // longer than the field: never found
        {"", 0, 3},
    };
    for (const Case& c : cases) {
        // Starts at the third record to show two things: "Beta" is found at record 2, so the
        // search covers the file from its start, and a miss leaves the position at 494.
        stream.seek(2 * 247);
        StationRecord rec;
        EXPECT_EQ(c.result, stream.findByName(c.name, rec)) << c.name;
        // Turns the byte position into a number counted from 1, as the table has it: 494 / 247 + 1
        // = 3.
        EXPECT_EQ(c.recNo, stream.position() / 247 + 1) << c.name;
        if (c.result) {
            EXPECT_EQ(c.name, rec.name);
        }
    }
}

TEST_F(StationRecordFileTest, LongNameIsStoredCutAndFoundOnlyUnderTheCutName)
{
    const std::string longName(41, 'z');
    {
        StationRecordFile stream(filePath(), Mode::Create);
        stream.appendRecord(station(longName));
    }
    StationRecordFile stream(filePath(), Mode::ReadOnly);
    StationRecord rec;
    // The search compares the full 41 letters and does not cut them to the field first.
    EXPECT_EQ(0, stream.findByName(longName, rec));
    EXPECT_EQ(247, stream.findByName(longName.substr(0, 40), rec));
}

TEST_F(StationRecordFileTest, EmptyFileHasNoRecordsAndFindsNothing)
{
    fill({});
    StationRecordFile stream(filePath(), Mode::ReadOnly);
    // Filled beforehand to show that none of the failed calls touches the caller's record.
    StationRecord rec = station("kept");
    EXPECT_EQ(0, stream.recordCount());
    EXPECT_EQ(0, stream.findByName("kept", rec));
    EXPECT_EQ("kept", rec.name);
    EXPECT_EQ(0, stream.readRecord(rec));
    EXPECT_EQ(0, stream.readRecordAt(0, rec));
    EXPECT_EQ("kept", rec.name);
}

TEST_F(StationRecordFileTest, ReadsAndWritesByRecordNumberWithinTheFile)
{
    fill({"one", "two", "three"});
    StationRecordFile stream(filePath(), Mode::ReadWrite);
    // Numbers count from 0, so 3 is just past the end. 1 << 30 is far outside, and its byte offset
    // of about 265 thousand million would not fit in 32 bits.
    const struct {
        std::int64_t number;
        int result;
        const char* name; // read there, "-" when nothing is
    } cases[] = {{0, 247, "one"}, {2, 247, "three"}, {1, 247, "two"}, {3, 0, "-"}, {-1, 0, "-"}, {1 << 30, 0, "-"}};
    for (const auto& c : cases) {
        // A known starting position makes an unmoved one recognizable.
        stream.seek(247);
        StationRecord rec = station("-");
        EXPECT_EQ(c.result, stream.readRecordAt(c.number, rec)) << c.number;
        EXPECT_EQ(c.name, rec.name) << c.number;
        EXPECT_EQ(c.result ? c.number * 247 : 247, stream.position()) << c.number << ": there, or unmoved";
        // Each valid number occurs once in the table, so this overwriting cannot disturb a later
        // case's read.
        EXPECT_EQ(c.result, stream.writeRecordAt(c.number, station("new"))) << c.number;
    }
    // Still 741 bytes: a write past the end is refused and does not extend the file, which is left
    // to appendRecord.
    EXPECT_EQ(3 * 247, stream.size()) << "nothing written outside the records";
    for (std::int64_t i = 0; i < 3; ++i) {
        StationRecord rec;
        EXPECT_EQ(247, stream.readRecordAt(i, rec));
        EXPECT_EQ(station("new"), rec) << i;
    }
}

TEST_F(StationRecordFileTest, PartialTrailingRecordIsNeitherCountedNorReached)
{
    fill({"one", "two"});
    // Gives 594 bytes, or two records and 100 bytes over; dividing by 247 drops the remainder.
    writeBytes(filePath(), readBytes(filePath()) + std::string(100, 'x'));
    StationRecordFile stream(filePath(), Mode::ReadOnly);
    EXPECT_EQ(2, stream.recordCount());
    StationRecord rec;
    EXPECT_EQ(247, stream.readRecordAt(1, rec));
    EXPECT_EQ(0, stream.readRecordAt(2, rec));
    // The failed read of record 2 has left the result of the read before it in place.
    EXPECT_EQ("two", rec.name);
    EXPECT_EQ(0, stream.findByName(std::string(40, 'x'), rec));
}

TEST_F(StationRecordFileTest, AppendAfterAPartialRecordKeepsTheStrayBytesAsideAndStartsAtTheBoundary)
{
    fill({"A", "B"});
    const std::string whole = readBytes(filePath());
    const std::string stray = "\x05stray bytes of a cut record";
    // The file is now 494 + 28 = 522 bytes. A record appended at 522 would be out of step with the
    // 247-byte grid and unreadable, so the append has to start at 494.
    writeBytes(filePath(), whole + stray);
    {
        StationRecordFile stream(filePath(), Mode::ReadWrite);
        stream.appendRecord(station("C"));
        // The second append finds a whole file; keptTail goes on naming the file made by the
        // first.
        stream.appendRecord(station("D"));
        auto kept = filePath();
        // On a path, += adds to the file name itself, giving "dtlb.dat.bad", where / would begin a
        // new component.
        kept += ".bad";
        EXPECT_EQ(stream.keptTail(), kept);
    }
    // 4 * 247 = 988: the stray bytes have left the main file, and the check below finds them
    // unchanged in the other one.
    EXPECT_EQ(readBytes(filePath()).size(), 4u * RecordLayout::Size) << "whole records only";
    auto kept = filePath();
    kept += ".bad";
    EXPECT_EQ(readBytes(kept), stray);
    StationRecordFile stream(filePath(), Mode::ReadOnly);
    for (const char* name : {"A", "B", "C", "D"}) {
        StationRecord found;
        EXPECT_EQ(RecordLayout::Size, stream.findByName(name, found)) << name;
        EXPECT_EQ(found, station(name));
    }
}

TEST_F(StationRecordFileTest, AppendToAWholeFileKeepsNothingAside)
{
    fill({"A"});
    StationRecordFile stream(filePath(), Mode::ReadWrite);
    stream.appendRecord(station("B"));
    EXPECT_TRUE(stream.keptTail().empty());
    // The empty braces make a default directory_iterator, which is the end marker. One entry means
    // the record file alone, with no file of stray bytes beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tempDir.path()), {}), 1);
}

TEST_F(StationRecordFileTest, WriteAndReadKeepThePosition)
{
    fill({"one", "two", "three"});
    StationRecordFile stream(filePath(), Mode::ReadWrite);
    // Picks the second record; since the write stays on it, the read that follows returns the new
    // content.
    stream.seek(247);
    EXPECT_EQ(247, stream.writeRecord(station("TWO", "rtsp://x/y.rm", 1)));
    EXPECT_EQ(247, stream.position());
    StationRecord rec;
    EXPECT_EQ(247, stream.readRecord(rec));
    EXPECT_EQ(247, stream.position());
    EXPECT_EQ(station("TWO", "rtsp://x/y.rm", 1), rec);
    EXPECT_EQ(3, stream.recordCount());
}

TEST_F(StationRecordFileTest, AppendLeavesThePositionAtTheEnd)
{
    fill({"one", "two"});
    StationRecordFile stream(filePath(), Mode::ReadWrite);
    stream.seek(0);
    EXPECT_EQ(247, stream.appendRecord(station("three")));
    EXPECT_EQ(3, stream.recordCount());
    // The position is just behind record 3, at 741, which is why the next read returns 0.
    EXPECT_EQ(stream.recordCount() * 247, stream.position());
    StationRecord rec;
    EXPECT_EQ(0, stream.readRecord(rec)); // nothing to read at the end
    EXPECT_EQ(247, stream.findByName("three", rec));
    // A successful search leaves the end and stands on the record found, ready for readRecord or
    // writeRecord.
    EXPECT_EQ(2 * 247, stream.position());
}

TEST_F(StationRecordFileTest, HeldFileCannotBeOpenedAgain)
{
    fill({"one"});
    StationRecordFile holder(filePath(), Mode::ReadWrite);
    // Holding excludes readers as well as writers.
    for (Mode mode : {Mode::ReadOnly, Mode::ReadWrite}) {
        try {
            StationRecordFile second(filePath(), mode);
            FAIL() << "a held file was opened twice";
        } catch (const FileOpenError& error) {
            EXPECT_EQ("不能打开文件 " + filePath().string(), error.what());
        }
    }
    // The create is refused before the file is emptied, so the holder's record is still there.
    EXPECT_THROW(StationRecordFile(filePath(), Mode::Create), FileCreateError);
    EXPECT_EQ(247u, readBytes(filePath()).size()) << "a refused create must not truncate";
}

TEST_F(StationRecordFileTest, MissingFileAndImpossibleCreateGiveTheirMessages)
{
    try {
        StationRecordFile stream(filePath(), Mode::ReadOnly);
        FAIL();
    } catch (const FileOpenError& error) {
        EXPECT_EQ("不能打开文件 " + filePath().string(), error.what());
    }
    // The folder is not created along with the file, so this cannot succeed.
    const auto nowhere = tempDir / "missing-folder" / "dtlb.dat";
    try {
        StationRecordFile stream(nowhere, Mode::Create);
        FAIL();
    } catch (const FileCreateError& error) {
        EXPECT_EQ("不能创建文件 " + nowhere.string(), error.what());
    }
}

TEST_F(StationRecordFileTest, ReleasedFileOpensAgain)
{
    fill({"one"});
    { StationRecordFile first(filePath(), Mode::ReadOnly); }
    EXPECT_NO_THROW(StationRecordFile(filePath(), Mode::ReadOnly));
}

TEST(StationRecordFileWrites, AFullDiskIsAWriteErrorNotAShortRecord)
{
    // A full disk, as root sees one too: no write goes past the file's size.
    // (A device such as /dev/full is no record file: it is refused on opening.)
    TempDir dir;
    const auto path = dir / "dtlb.dat";
    // Created before the limit is lowered, and still empty, so the first record already crosses
    // the limit.
    StationRecordFile full(path, StationRecordFile::Mode::Create);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process. Ignored, it lets the write call fail with an error that
    // the class can report.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards. With 100 bytes
    // allowed, a 247-byte write can store just its beginning, and such a short write has to count
    // as a failure.
    limit.rlim_cur = 100; // less than a record
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const StationRecord rec{"name", "http://x/", 0, ""};
    EXPECT_THROW(full.appendRecord(rec), FileWriteError);
    // Goes back to the start, so that overwriting is tried as well as appending.
    full.seek(0);
    try {
        full.writeRecord(rec);
        // Records the failure without returning, unlike FAIL, so the limit and the signal handler
        // are still restored. Both belong to the whole process and would otherwise affect later
        // tests.
        ADD_FAILURE() << "a refused write passed";
    } catch (const FileWriteError& error) {
        EXPECT_EQ("写 " + path.string() + " 失败", error.what());
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);
}
