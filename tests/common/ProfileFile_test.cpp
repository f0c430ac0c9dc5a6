/*
 * Checks, on real files in a temporary folder, how ProfileFile reads and changes an INI-style
 * settings file and how ProfileBatch gathers changes for one commit. The tests put exact bytes on
 * disk, go through the class, then compare both the values it returns and the bytes left behind. A
 * read has to reflect the file as it is at that moment, so objects sharing a path agree. A write
 * that fails or would pass ProfileFile::MaxFileBytes must raise its error and leave the file, or
 * its absence, as it was.
 */
#include "common/ProfileBatch.h"
#include "common/ProfileFile.h"
#include "platform/ExclusiveFileChecks.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so no settings carry over from one to the
// next. The fixture itself creates no file at iniPath(): a test that needs one writes it first,
// and the others rely on its absence.
class Settings : public ::testing::Test {
protected:
    std::filesystem::path iniPath() const { return tempDir / "Ondalo.ini"; }
    TempDir tempDir;
};

} // namespace

TEST_F(Settings, ReadsValuesWhateverTheCaseOfNames)
{
    // CR LF, LF and lone CR all end lines in this one text. A reader that knew only LF would take
    // "[lastopen]\r1=a\r" for a single line and miss the key.
    writeBytes(iniPath(), "[mainForm]\r\nmax=y\r\n Left = 12 \r\n[Other]\nTreeSelect=中国 之声\n[lastopen]\r1=a\r");
    const ProfileFile ini(iniPath());
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"mainForm", "max", "y"},
        {"MAINFORM", "MAX", "y"},
        {"mainform", "left", "12"},       // blanks around key and value dropped
        {"other", "treeselect", "中国 之声"},
        {"lastopen", "1", "a"},           // lone CR ends lines too
        {"lastopen", "2", "default"},     // absent key
        {"nosuch", "max", "default"},     // absent section
        {"Other", "max", "default"},      // key of another section
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ini.readString(c.section, c.key, "default")) << c.section << "/" << c.key;
}

TEST_F(Settings, MissingFileGivesDefaults)
{
    // Constructing the object neither needs the file nor creates it, as the exists() check right
    // after shows.
    const ProfileFile ini(iniPath());
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ("n", ini.readString("mainForm", "max", "n"));
    EXPECT_EQ(251, ini.readInteger("mainForm", "Left", 251));
}

// Reading stops at the first character that does not fit, so "-3.9" gives -3. Hexadecimal digits
// fill the 32 bits as they stand: "$FFFFFFFF" is -1, while "$100000000" needs a 33rd bit and gives
// the default. "0x" alone is 0 because its "0" already counts as a digit, whereas "$" alone has
// none. The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int
// literal.
TEST_F(Settings, IntegersAreReadAsWindowsReadsThem)
{
    // Blanks, a sign and digits, the rest ignored; hexadecimal after "0x" or
    // "$"; no digit or more than 32 bits gives the default (5).
    const std::pair<const char*, int> cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+8", 8},
        {"100px", 100},
        {"12 34", 12},
        {"-3.9", -3},
        {"0x1F", 31},
        {"0x1Fz", 31},
        {"$10", 16},
        {"$FFFFFFFF", -1},
        {"0x", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 5},
        {"-2147483649", 5},
        {"99999999999", 5},
        {"99999999999999999999999", 5},
        {"$100000000", 5},
        {"", 5},
        {"px", 5},
        {"-", 5},
        {"- 1", 5},
        {"--1", 5},
        {"$", 5},
        {"$G", 5},
    };
    // Each case gets its own key, k0, k1 and so on, in one section, so a single file serves them
    // all and the index leads back to the expected number.
    std::string file = "[s]\n";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        file += "k" + std::to_string(i) + "=" + cases[i].first + "\n";
    writeBytes(iniPath(), file);
    const ProfileFile ini(iniPath());
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].second, ini.readInteger("s", "k" + std::to_string(i), 5)) << "\"" << cases[i].first << "\"";
    EXPECT_EQ(5, ini.readInteger("s", "absent", 5));
}

TEST_F(Settings, AFileLargerThanTheCapIsNeitherReadNorWritten)
{
    // A settings file of many megabytes: read whole at every access, it made
    // start-up and closing take seconds.
    const std::string large = "[mainForm]\r\nLeft=10\r\n[junk]\r\n" + std::string(ProfileFile::MaxFileBytes, 'x') + "\r\n";
    // The three lines before the filler take 29 bytes and its line end 2, so the file is 31 bytes
    // over the cap.
    writeBytes(iniPath(), large);
    ProfileFile ini(iniPath());
    EXPECT_EQ(251, ini.readInteger("mainForm", "Left", 251)) << "every key gives its default";
    try {
        ini.writeInteger("mainForm", "Left", 20);
        ADD_FAILURE() << "written";
    } catch (const FileTooLargeError& error) {
        EXPECT_EQ(error.limit(), ProfileFile::MaxFileBytes);
        EXPECT_NE(std::string(error.what()).find(iniPath().string()), std::string::npos);
    }
    EXPECT_EQ(readBytes(iniPath()), large) << "kept byte for byte";

    // Cut to exactly the cap, the file counts as readable again. The same object now returns 10,
    // so it must not hold on to its earlier finding that the file was too large.
    writeBytes(iniPath(), large.substr(0, ProfileFile::MaxFileBytes));
    EXPECT_EQ(10, ini.readInteger("mainForm", "Left", 251)) << "up to the cap it is read";
}

TEST_F(Settings, AWriteThatWouldPassTheCapIsRefusedAndTheFileKept)
{
    // Whatever is written must be read back at the next start.
    const std::string head = "[mainForm]\r\nLeft=10\r\n[junk]\r\n";
    // The head is 29 bytes, the filler is the cap less 29 and less 20, and the last line end adds
    // 2: the file ends 18 bytes below the cap. A new line "Top=" plus CR LF costs 6 bytes, so 12
    // value bytes reach the cap exactly and 13 pass it by one. The new section with its two keys
    // needs 11 + 12 + 12 = 35 bytes.
    const std::string nearCap = head + std::string(ProfileFile::MaxFileBytes - head.size() - 20, 'x') + "\r\n";
    const struct {
        const char* what;
        std::vector<ProfileChange> changes;
        bool written;
    } cases[] = {
        {"a change of the same length", {{"mainForm", "Left", "20"}}, true},
        {"a key that fills the file to the cap", {{"mainForm", "Top", std::string(18 - 6, 'y')}}, true},
        {"a key one byte beyond", {{"mainForm", "Top", std::string(18 - 5, 'y')}}, false},
        {"several keys that pass it together", {{"UserUrl", "0", "http://a"}, {"UserUrl", "1", "http://b"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the same bytes; otherwise the room used by an earlier accepted
        // write would shift the 18-byte margin.
        writeBytes(iniPath(), nearCap);
        ProfileFile ini(iniPath());
        if (c.written) {
            ini.writeStrings(c.changes);
            EXPECT_LE(readBytes(iniPath()).size(), ProfileFile::MaxFileBytes);
            EXPECT_EQ(c.changes.back().value, ini.readString(c.changes.back().section, c.changes.back().key, ""));
            continue;
        }
        try {
            ini.writeStrings(c.changes);
            ADD_FAILURE() << "written";
        } catch (const SettingsTooLargeError& error) {
            EXPECT_NE(std::string(error.what()).find(iniPath().string()), std::string::npos);
            EXPECT_NE(std::string(error.what()).find(std::to_string(ProfileFile::MaxFileBytes)), std::string::npos);
        }
        EXPECT_EQ(readBytes(iniPath()), nearCap) << "kept byte for byte";
        EXPECT_EQ(10, ini.readInteger("mainForm", "Left", 251)) << "and still read";
    }
}

TEST_F(Settings, AFirstWriteBeyondTheCapLeavesNoFile)
{
    ProfileFile ini(iniPath());
    // The value alone is as long as the cap, so its section line and key push the text over it
    // even though there was no file before.
    EXPECT_THROW(ini.writeString("s", "k", std::string(ProfileFile::MaxFileBytes, 'v')), SettingsTooLargeError);
    EXPECT_FALSE(std::filesystem::exists(iniPath()));
}

// The limit counts bytes and applies to what a read returns: 3000 come back as 2047, and a value
// of exactly 2047 stays whole. The second write uses another key, so the first cannot affect it.
TEST_F(Settings, ValuesAreCutAt2047Bytes)
{
    ProfileFile ini(iniPath());
    ini.writeString("s", "long", std::string(3000, 'v'));
    EXPECT_EQ(std::string(2047, 'v'), ini.readString("s", "long", ""));
    ini.writeString("s", "exact", std::string(2047, 'w'));
    EXPECT_EQ(std::string(2047, 'w'), ini.readString("s", "exact", ""));
}

TEST_F(Settings, FirstWriteCreatesTheFile)
{
    ProfileFile ini(iniPath());
    ini.writeString("other", "TreeSelect", "");
    EXPECT_TRUE(ini.exists());
    // A new file gets CR LF after both the section line and the key line. An empty value still
    // writes its key, which is why the read below returns "" and not the default.
    EXPECT_EQ("[other]\r\nTreeSelect=\r\n", readBytes(iniPath()));
    EXPECT_EQ("", ini.readString("other", "TreeSelect", "absent")); // present, empty
}

TEST_F(Settings, WriteChangesOneKeyAndKeepsEveryOtherLine)
{
    // The text holds what a careless rewrite would lose: a comment, blanks around "=", a line
    // ended by LF only, an empty line, a line without "=" and a last line with no end.
    const std::string original =
        "; a comment\r\n"
        "[mainForm]\r\n"
        "Left=1\r\n"
        "Top = 2\n"
        "\r\n"
        "[update]\r\n"
        "SelectIndex=0\r\n"
        "junk line without equals\r\n"
        "[Ver]\r\n"
        "Ondalo=1.020301";
    // A changed line takes the caller's spelling of the key and loses its blanks but keeps its own
    // line end: "Top = 2\n" becomes "top=9\n". A new key goes straight after the section's last
    // key, before the empty line that follows. Where the last line had no end, CR LF is added
    // first, so the new text does not run into it.
    struct Case {
        const char *what, *section, *key, *value, *expected;
    } cases[] = {
        {"existing key, other case", "MAINFORM", "top", "9",
         "; a comment\r\n[mainForm]\r\nLeft=1\r\ntop=9\n\r\n[update]\r\nSelectIndex=0\r\njunk line without equals\r\n[Ver]\r\nOndalo=1.020301"},
        {"new key after the section's last key", "mainForm", "Width", "263",
         "; a comment\r\n[mainForm]\r\nLeft=1\r\nTop = 2\nWidth=263\r\n\r\n[update]\r\nSelectIndex=0\r\njunk line without equals\r\n[Ver]\r\nOndalo=1.020301"},
        {"new key in the last section", "Ver", "update", "1.1",
         "; a comment\r\n[mainForm]\r\nLeft=1\r\nTop = 2\n\r\n[update]\r\nSelectIndex=0\r\njunk line without equals\r\n[Ver]\r\nOndalo=1.020301\r\nupdate=1.1\r\n"},
        {"new section at the end", "lastopen", "1", "台", 
         "; a comment\r\n[mainForm]\r\nLeft=1\r\nTop = 2\n\r\n[update]\r\nSelectIndex=0\r\njunk line without equals\r\n[Ver]\r\nOndalo=1.020301\r\n[lastopen]\r\n1=台\r\n"},
    };
    for (const Case& c : cases) {
        writeBytes(iniPath(), original);
        ProfileFile ini(iniPath());
        ini.writeString(c.section, c.key, c.value);
        EXPECT_EQ(c.expected, readBytes(iniPath())) << c.what;
        EXPECT_EQ(c.value, ini.readString(c.section, c.key, "")) << c.what;
    }
}

// The reader is constructed before any write and is never told of one, so it can only pass by
// going back to the file. The last write comes from a third, temporary object and touches another
// section, which must leave SelectIndex at 2.
TEST_F(Settings, SecondReaderSeesTheLatestWrite)
{
    ProfileFile writer(iniPath());
    const ProfileFile reader(iniPath());
    writer.writeInteger("update", "SelectIndex", 1);
    EXPECT_EQ(1, reader.readInteger("update", "SelectIndex", 0));
    writer.writeInteger("update", "SelectIndex", 2);
    EXPECT_EQ(2, reader.readInteger("update", "SelectIndex", 0));
    ProfileFile(iniPath()).writeString("Ver", "dtlb.dat", "2002-03-01");
    EXPECT_EQ(2, reader.readInteger("update", "SelectIndex", 0));
    EXPECT_EQ("2002-03-01", reader.readString("Ver", "dtlb.dat", ""));
}

TEST_F(Settings, RefusedWriteRaisesItsMessageAndChangesNothing)
{
    // The parent folder does not exist, and a write must not create it: the error carries the full
    // path, and nothing appears there.
    const auto nowhere = tempDir / "missing-folder" / "Ondalo.ini";
    ProfileFile ini(nowhere);
    try {
        ini.writeString("mainForm", "max", "y");
        FAIL() << "a write into a missing folder succeeded";
    } catch (const SettingsWriteError& error) {
        EXPECT_EQ("写 " + nowhere.string() + " 失败", error.what());
    }
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST_F(Settings, BatchReadsItsPendingWritesAndReplacesTheFileOnce)
{
    writeBytes(iniPath(), "; kept\r\n[mainForm]\r\nLeft=1\r\n[lastopen]\r\n1=a\r\n");
    ProfileBatch batch{ProfileFile(iniPath())};
    // This write and the one to "mainForm"/"Left" below name the same key in different letter
    // case. They must count as one pending change, with the later value 41 replacing 40.
    batch.writeInteger("MAINFORM", "left", 40);
    batch.writeString("other", "TreeSelect", "A/B");
    batch.writeString("mainForm", "Left", "41");
    EXPECT_EQ("41", batch.readString("mainform", "LEFT", "")) << "the last pending write counts";
    EXPECT_EQ("a", batch.readString("lastopen", "1", "")) << "keys not written come from the file";
    EXPECT_EQ("<none>", batch.readString("lastopen", "2", "<none>"));
    EXPECT_EQ("; kept\r\n[mainForm]\r\nLeft=1\r\n[lastopen]\r\n1=a\r\n", readBytes(iniPath()))
        << "nothing is written before Commit";

    batch.commit();
    // Left is changed in its place on a single line, with the file's own spelling of the section,
    // and the unknown section is added at the end.
    EXPECT_EQ("; kept\r\n[mainForm]\r\nLeft=41\r\n[lastopen]\r\n1=a\r\n[other]\r\nTreeSelect=A/B\r\n", readBytes(iniPath()));
}

TEST_F(Settings, RefusedBatchChangesNothing)
{
    const auto nowhere = tempDir / "missing-folder" / "Ondalo.ini";
    ProfileBatch batch{ProfileFile(nowhere)};
    // Queuing a change does not touch the disk, so the missing folder only shows when commit() is
    // called.
    batch.writeString("mainForm", "Left", "2");
    EXPECT_THROW(batch.commit(), SettingsWriteError);
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}
