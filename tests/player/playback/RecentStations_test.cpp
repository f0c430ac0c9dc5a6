/*
 * Checks the list of recent stations, in memory and in the settings file. Loading turns the keys
 * of the lastopen section into numbered entries, adding puts a station on top and renumbers, and
 * saving goes through a ProfileBatch that has to be committed before the file is read back. Names
 * are held as bytes in the file's encoding, while menu captions are Unicode text. Tests that need
 * a file make it in a temporary directory of their own.
 */
#include "platform/Gb18030Codec.h"
#include "player/playback/RecentStations.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Flattens entries to texts such as "3:b", so that one comparison covers order, numbers and names
// together.
std::vector<std::string> names(const RecentStations& recent)
{
    std::vector<std::string> names;
    for (const auto& entry : recent.entries())
        names.push_back(std::to_string(entry.number) + ":" + entry.name);
    return names;
}

} // namespace

TEST(RecentStations, StripMenuNumberSkipsTheFirstBlankAndTheCharacterAfterIt)
{
    // In "&3  中国之声" the first blank is at index 2, so the name starts at index 4; later blanks, as
    // in "Radio One", stay. With no blank the cut still takes one character, and when the blank
    // comes last nothing is left.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("&3  中国之声"), QStringLiteral("中国之声")},
        {QStringLiteral("&1  Radio One"), QStringLiteral("Radio One")},
        {QStringLiteral("NoBlank"), QStringLiteral("oBlank")},
        {QStringLiteral("&2 "), QString()},
    };
    for (const auto& [caption, name] : cases)
        EXPECT_EQ(name, stripMenuNumber(caption)) << caption.toStdString();
}

TEST(RecentStations, LoadSkipsBlankKeysAndKeepsTheirNumbers)
{
    TempDir dir;
    // Key 1 loses the blanks around its value, key 2 holds nothing but blanks, and key 9 lies past
    // the eight that are read.
    writeBytes(dir / "Ondalo.ini", "[lastopen]\r\n1= a \r\n2=   \r\n3=b\r\n8=h\r\n9=ignored\r\n");
    RecentStations recent;
    recent.load(ProfileFile(dir / "Ondalo.ini"));
    EXPECT_EQ((std::vector<std::string>{"1:a", "3:b", "8:h"}), names(recent));
    // The caption shows the number of the entry, 3, and not its place in the list, which is
    // second.
    EXPECT_EQ(QStringLiteral("&3  b"), RecentStations::caption(recent.entries()[1]));

    // The next added station renumbers the list.
    recent.add("c");
    EXPECT_EQ((std::vector<std::string>{"1:c", "2:a", "3:b", "4:h"}), names(recent));
}

TEST(RecentStations, AddMovesOrInsertsAndKeepsEight)
{
    RecentStations recent;
    for (const char* name : {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8"})
        recent.add(name);
    // Each add goes on top, so the last one added comes first.
    EXPECT_EQ((std::vector<std::string>{"1:s8", "2:s7", "3:s6", "4:s5", "5:s4", "6:s3", "7:s2", "8:s1"}), names(recent));
    recent.add("s9"); // a ninth drops the bottom one
    EXPECT_EQ((std::vector<std::string>{"1:s9", "2:s8", "3:s7", "4:s6", "5:s5", "6:s4", "7:s3", "8:s2"}), names(recent));
    // The entry keeps the spelling it had, "s5", and the list stays at eight because nothing new
    // came in.
    recent.add("S5"); // already there, whatever the letter case: moved, not doubled
    EXPECT_EQ((std::vector<std::string>{"1:s5", "2:s9", "3:s8", "4:s7", "5:s6", "6:s4", "7:s3", "8:s2"}), names(recent));
}

TEST(RecentStations, ANameLongerThanASettingsValueIsNotListed)
{
    const struct {
        std::size_t bytes;
        // 2047 bytes is the longest name that is listed; one byte more and the name is left out.
        bool listed;
    } cases[] = {{2047, true}, {2048, false}, {1024 * 1024, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        TempDir dir;
        RecentStations recent;
        recent.add("s1");
        recent.add(std::string(c.bytes, 'n'));
        {
            // The block ends the batch before the file is loaded again.
            ProfileBatch batch{ProfileFile(dir / "Ondalo.ini")};
            recent.save(batch);
            batch.commit();
        }
        RecentStations loaded;
        loaded.load(ProfileFile(dir / "Ondalo.ini"));
        const std::vector<std::string> expected = c.listed
            ? std::vector<std::string>{"1:" + std::string(c.bytes, 'n'), "2:s1"}
            : std::vector<std::string>{"1:s1"};
        // The list in memory is compared as well: a name that is too long must be missing there
        // too, not just from the file.
        EXPECT_EQ(expected, names(recent));
        EXPECT_EQ(expected, names(loaded)) << "what is listed comes back whole";
    }
}

TEST(RecentStations, CaptionShowsAnAmpersandInANameAsItIs)
{
    // In a menu text a single ampersand marks the shortcut key, so the one in the name is doubled
    // to be shown, while the one before the number stays single.
    EXPECT_EQ(QStringLiteral("&1  R&&B"), RecentStations::caption({1, "R&B"}));
}

TEST(RecentStations, SaveWritesKeysOneToNAndLeavesNoDoubles)
{
    TempDir dir;
    writeBytes(dir / "Ondalo.ini", "[lastopen]\r\n1=a\r\n3=b\r\n");
    ProfileFile ini(dir / "Ondalo.ini");
    RecentStations recent;
    recent.load(ini);
    ProfileBatch batch(ini);
    recent.save(batch);
    batch.commit();
    // Key 3 would still name b, listed again at the next start: emptied.
    const std::pair<const char*, const char*> expected[] = {{"1", "a"}, {"2", "b"}, {"3", ""}, {"4", "<absent>"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(value, ini.readString("lastopen", key, "<absent>")) << key;
    RecentStations again;
    again.load(ini);
    EXPECT_EQ((std::vector<std::string>{"1:a", "2:b"}), names(again));

}

TEST(RecentStations, NoSettingsFileGivesNoItemsAndTheListStartsAtKeyOne)
{
    TempDir dir;
    ProfileFile ini(dir / "Ondalo.ini");
    RecentStations recent;
    // A missing file is no error: the list is just empty, and the save below creates the file.
    recent.load(ini);
    EXPECT_TRUE(recent.entries().empty());
    recent.add(Gb18030Codec::fromUnicode(QStringLiteral("中国之声")));
    ProfileBatch batch(ini);
    recent.save(batch);
    batch.commit();
    EXPECT_EQ(Gb18030Codec::fromUnicode(QStringLiteral("中国之声")), ini.readString("lastopen", "1", ""));
}
