/*
 * Tests TRadioInfoStream on a temporary file of 247-byte records. A stream holds its file alone
 * while it exists, so tests close one, often by ending a block, before opening the next. Reads and
 * writes act at a current position and leave it there; appending moves it to the end, and a
 * successful search moves it to the record found. Record numbers start at 1, and calls that
 * transfer a record return 247, or 0 when there is none.
 */
#include "FileErrors.h"
#include "KeyU.h"
#include "RadioInfoU.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

using Mode = TRadioInfoStream::Mode;

// Fills in the fields a test does not care about, so that a record can be told by its name alone.
TRadioInfo Station(std::string name, std::string url = "http://radio/a.mp3", int type = 0)
{
    return {std::move(name), std::move(url), type, "http://guide/"};
}

class RecordFile : public ::testing::Test {
protected:
    // Only names the file; nothing exists there until a test creates it.
    std::filesystem::path FilePath() const { return Dir / "dtlb.dat"; }

    // A file holding the given names, in order.
    void Fill(std::initializer_list<const char*> names)
    {
        // Create makes the file even for an empty list. The stream closes on return, so the caller
        // can open the file.
        TRadioInfoStream stream(FilePath(), Mode::Create);
        for (const char* name : names)
            stream.AppendRecord(Station(name));
    }

    TempDir Dir;
};

} // namespace

TEST_F(RecordFile, RecordIsWrittenInItsPackedLayout)
{
    const TRadioInfo rec{"中国之声", "mms://a/b", 2, "http://c/"};
    {
        // The block closes the stream before the raw bytes are read.
        TRadioInfoStream stream(FilePath(), Mode::Create);
        EXPECT_EQ(247, stream.AppendRecord(rec));
    }
    const std::string bytes = ReadBytes(FilePath());
    ASSERT_EQ(247u, bytes.size());
    // The layout adds up as 1 + 40 for the name, 1 + 100 for the play address, 4 for the type and
    // 1 + 100 for the guide address: 247 bytes, with fields starting at 0, 41, 142 and 146.
    EXPECT_EQ(static_cast<char>(rec.Name.size()), bytes[0]);
    EXPECT_EQ(EncodeText(rec.Name), bytes.substr(1, rec.Name.size()));
    EXPECT_EQ(9, bytes[41]);
    // Matching a separate EncodeText of this field means that the key starts afresh at each text,
    // not at its offset in the record.
    EXPECT_EQ(EncodeText(rec.PlayUrl), bytes.substr(42, 9));
    // The number is stored low byte first. The explicit length 4 is needed because the literal
    // contains zero bytes.
    EXPECT_EQ(std::string("\x02\x00\x00\x00", 4), bytes.substr(142, 4)); // never scrambled
    EXPECT_EQ(9, bytes[146]);
    EXPECT_EQ(EncodeText(rec.PlayBillUrl), bytes.substr(147, 9));
    // The unused rest of a field is plain zeros, not scrambled ones.
    EXPECT_EQ(std::string(40 - rec.Name.size(), '\0'), bytes.substr(1 + rec.Name.size(), 40 - rec.Name.size()));
}

TEST_F(RecordFile, TextsAreCutToTheirFields)
{
    struct Case {
        std::size_t nameLength, urlLength, storedName, storedUrl;
    } cases[] = {{40, 100, 40, 100}, {41, 101, 40, 100}, {0, 0, 0, 0}, {255, 300, 40, 100}};
    for (const Case& c : cases) {
        // Create empties the file left by the case before, whose stream was closed at the end of
        // its turn.
        TRadioInfoStream stream(FilePath(), Mode::Create);
        stream.AppendRecord({std::string(c.nameLength, 'n'), std::string(c.urlLength, 'u'), -1, std::string(c.urlLength, 'b')});
        // Appending left the position at the end, where a read would return 0.
        stream.First();
        TRadioInfo back;
        ASSERT_EQ(247, stream.ReadRecord(back));
        EXPECT_EQ(std::string(c.storedName, 'n'), back.Name) << c.nameLength;
        EXPECT_EQ(std::string(c.storedUrl, 'u'), back.PlayUrl);
        EXPECT_EQ(std::string(c.storedUrl, 'b'), back.PlayBillUrl);
        EXPECT_EQ(-1, back.PlayType);
    }
}

TEST_F(RecordFile, LengthBytePastTheFieldReadsAsTheFieldCapacity)
{
    std::string bytes(247, '\0');
    // A length of 200 would reach past the 40-byte name into the fields behind it, so the reader
    // has to limit it to 40.
    bytes[0] = static_cast<char>(200);
    bytes.replace(1, 40, EncodeText(std::string(40, 'x')));
    WriteBytes(FilePath(), bytes);
    TRadioInfoStream stream(FilePath(), Mode::ReadOnly);
    TRadioInfo rec;
    ASSERT_EQ(247, stream.ReadRecord(rec));
    EXPECT_EQ(std::string(40, 'x'), rec.Name);
}

TEST_F(RecordFile, FindByNameTakesTheFirstExactMatch)
{
    // The temporary string lives until the call to Fill ends, so its c_str() stays valid long
    // enough.
    Fill({"Alpha", "Beta", "beta", "Beta", std::string(40, 'L').c_str()});
    TRadioInfoStream stream(FilePath(), Mode::ReadWrite);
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
        // Offset 494 is record 3. "Beta" is still found at record 2, not 4, so a search begins at
        // the start of the file; a miss puts the position back at 3.
        stream.Seek(2 * 247);
        TRadioInfo rec;
        EXPECT_EQ(c.result, stream.FindByName(c.name, rec)) << c.name;
        EXPECT_EQ(c.recNo, stream.RecNo()) << c.name;
        if (c.result) {
            EXPECT_EQ(c.name, rec.Name);
        }
    }
}

TEST_F(RecordFile, LongNameIsStoredCutAndFoundOnlyUnderTheCutName)
{
    const std::string longName(41, 'z');
    {
        TRadioInfoStream stream(FilePath(), Mode::Create);
        stream.AppendRecord(Station(longName));
    }
    TRadioInfoStream stream(FilePath(), Mode::ReadOnly);
    TRadioInfo rec;
    // The name searched for is not cut as the stored one was: 41 letters cannot equal the 40 in
    // the file.
    EXPECT_EQ(0, stream.FindByName(longName, rec));
    EXPECT_EQ(247, stream.FindByName(longName.substr(0, 40), rec));
}

TEST_F(RecordFile, EmptyFileHasNoRecordsAndFindsNothing)
{
    Fill({});
    TRadioInfoStream stream(FilePath(), Mode::ReadOnly);
    // Preset so that a failed search or read can be seen to leave the caller's record alone.
    TRadioInfo rec = Station("kept");
    EXPECT_EQ(0, stream.RecordCount());
    EXPECT_EQ(0, stream.FindByName("kept", rec));
    EXPECT_EQ("kept", rec.Name);
    EXPECT_EQ(0, stream.ReadRecord(rec));
    EXPECT_FALSE(stream.Prior());
}

TEST_F(RecordFile, NextAndPriorStopAtBothEnds)
{
    Fill({"one", "two", "three"});
    TRadioInfoStream stream(FilePath(), Mode::ReadOnly);
    // Last stands on the final record, not behind it, so Next has nowhere to go and the position
    // stays.
    stream.Last();
    EXPECT_EQ(3, stream.RecNo());
    EXPECT_FALSE(stream.Next());
    EXPECT_EQ(3, stream.RecNo());
    EXPECT_TRUE(stream.Prior());
    EXPECT_TRUE(stream.Prior());
    EXPECT_EQ(1, stream.RecNo());
    EXPECT_FALSE(stream.Prior());
    EXPECT_EQ(1, stream.RecNo());
    EXPECT_TRUE(stream.Next());
    EXPECT_EQ(2, stream.RecNo());
}

TEST_F(RecordFile, PartialTrailingRecordIsNeitherCountedNorReached)
{
    Fill({"one", "two"});
    // 2 * 247 + 100 = 594 bytes, which still makes two records: the count rounds down.
    WriteBytes(FilePath(), ReadBytes(FilePath()) + std::string(100, 'x'));
    TRadioInfoStream stream(FilePath(), Mode::ReadOnly);
    EXPECT_EQ(2, stream.RecordCount());
    stream.First();
    EXPECT_TRUE(stream.Next());
    EXPECT_FALSE(stream.Next());
    EXPECT_EQ(2, stream.RecNo());
    TRadioInfo rec;
    EXPECT_EQ(0, stream.FindByName(std::string(40, 'x'), rec));
}

TEST_F(RecordFile, WriteAndReadKeepThePosition)
{
    Fill({"one", "two", "three"});
    TRadioInfoStream stream(FilePath(), Mode::ReadWrite);
    // Offset 247 is the second record. The write overwrites it in place and stays there, so the
    // following read returns what was just written without another Seek.
    stream.Seek(247);
    EXPECT_EQ(247, stream.WriteRecord(Station("TWO", "rtsp://x/y.rm", 1)));
    EXPECT_EQ(2, stream.RecNo());
    TRadioInfo rec;
    EXPECT_EQ(247, stream.ReadRecord(rec));
    EXPECT_EQ(2, stream.RecNo());
    EXPECT_EQ(Station("TWO", "rtsp://x/y.rm", 1), rec);
    EXPECT_EQ(3, stream.RecordCount());
}

TEST_F(RecordFile, AppendLeavesThePositionAtTheEnd)
{
    Fill({"one", "two"});
    TRadioInfoStream stream(FilePath(), Mode::ReadWrite);
    stream.First();
    EXPECT_EQ(247, stream.AppendRecord(Station("three")));
    EXPECT_EQ(3, stream.RecordCount());
    // The end counts as one past the last record, here number 4 of 3.
    EXPECT_EQ(stream.RecordCount() + 1, stream.RecNo());
    TRadioInfo rec;
    EXPECT_EQ(0, stream.ReadRecord(rec)); // nothing to read at the end
    EXPECT_EQ(247, stream.FindByName("three", rec));
    EXPECT_EQ(3, stream.RecNo());
}

TEST_F(RecordFile, HeldFileCannotBeOpenedAgain)
{
    Fill({"one"});
    TRadioInfoStream holder(FilePath(), Mode::ReadWrite);
    // Even a reader is shut out while the file is held.
    for (Mode mode : {Mode::ReadOnly, Mode::ReadWrite}) {
        try {
            TRadioInfoStream second(FilePath(), mode);
            FAIL() << "a held file was opened twice";
        } catch (const EFOpenError& error) {
            EXPECT_EQ("不能打开文件 " + FilePath().string(), error.what());
        }
    }
    // Create must get hold of the file before emptying it; otherwise the refused call would
    // already have wiped the record.
    EXPECT_THROW(TRadioInfoStream(FilePath(), Mode::Create), EFCreateError);
    EXPECT_EQ(247u, ReadBytes(FilePath()).size()) << "a refused create must not truncate";
}

TEST_F(RecordFile, MissingFileAndImpossibleCreateGiveTheirMessages)
{
    try {
        TRadioInfoStream stream(FilePath(), Mode::ReadOnly);
        FAIL();
    } catch (const EFOpenError& error) {
        EXPECT_EQ("不能打开文件 " + FilePath().string(), error.what());
    }
    // Creating makes the file but not its folder, and the message names the full path.
    const auto nowhere = Dir / "missing-folder" / "dtlb.dat";
    try {
        TRadioInfoStream stream(nowhere, Mode::Create);
        FAIL();
    } catch (const EFCreateError& error) {
        EXPECT_EQ("不能创建文件 " + nowhere.string(), error.what());
    }
}

TEST_F(RecordFile, ReleasedFileOpensAgain)
{
    // The stream in the inner block lets go of the file when it is destroyed at the closing brace.
    Fill({"one"});
    { TRadioInfoStream first(FilePath(), Mode::ReadOnly); }
    EXPECT_NO_THROW(TRadioInfoStream(FilePath(), Mode::ReadOnly));
}
