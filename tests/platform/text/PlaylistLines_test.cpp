// The line structure shared by the playlist readers: line ends of every
// kind, byte-order marks, PLS sections and their numbering, M3U comments and
// titles, and lines of any length.

#include "platform/text/PlaylistLines.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace PlaylistLines {

// Readable failures: gtest finds this beside the type.
void PrintTo(const Entry& entry, std::ostream* out)
{
    *out << '{' << entry.title << ", " << entry.address << '}';
}

} // namespace PlaylistLines

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string_view>;
using Entries = std::vector<PlaylistLines::Entry>;

// Each text is cut by split and the lines are compared by content, so the table fixes both where a
// cut falls and what is dropped: blank lines vanish, and blanks or control bytes around a line go
// with them.
TEST(PlaylistLines, SplitsAtEveryLineEnd)
{
    // One MiB of filler after the nine-character prefix gives a line of 1,048,585 bytes, so a
    // length limit or a fixed buffer in split would cut it and fail the last case.
    const std::string longLine = "http://a/" + std::string(1 << 20, 'x');
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"LF, CR LF and a lone CR", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
        {"blank lines and blanks around lines", "\n \t\r\n  a b \n\n\r\r\tc\t\n", {"a b", "c"}},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF#EXTM3U\nhttp://a", {"#EXTM3U", "http://a"}},
        {"a GB18030 byte-order mark", "\x84\x31\x95\x33http://a", {"http://a"}},
        {"a mark only at the start counts", "a\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
        {"a mark and nothing else", "\xEF\xBB\xBF", {}},
        {"control bytes trim like blanks", "\x01\x1F" "a\0\n"s, {"a"}},
        {"an over-long line stays whole", "#EXTM3U\n" + longLine + "\nhttp://b", {"#EXTM3U", longLine, "http://b"}},
    };
    for (const auto& c : cases) {
        // The lines are views, not copies, so the text they were cut from has to outlive them;
        // here c.text lasts as long as the table.
        const Lines lines = PlaylistLines::split(c.text);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines) << c.what;
    }
}

// Runs the three steps a PLS reader needs in order: split the text, find the section header, then
// collect the numbered keys behind it. A number yields an entry only if its File value is not
// empty, and the entries come out by ascending number, whatever the order of the lines.
TEST(PlaylistLines, ReadsPlsEntriesOfOneSection)
{
    const struct {
        const char* what;
        std::string text;
        Entries entries;
    } cases[] = {
        {"in the order of the numbers, titles joined to files",
         "[playlist]\nFile2=http://b\nTitle1=A\nFile1=http://a\nLength1=-1\nNumberOfEntries=2\nVersion=2",
         {{"A", "http://a"}, {"", "http://b"}}},
        {"numbering gaps", "[playlist]\nFile7=http://c\nFile3=http://b\nTitle7=C\nFile1=http://a",
         {{"", "http://a"}, {"", "http://b"}, {"C", "http://c"}}},
        {"the next section ends the list", "[playlist]\nFile1=http://a\n[other]\nFile2=http://b\nTitle1=X",
         {{"", "http://a"}}},
        {"stray lines before the header, keys in any case, blanks around keys",
         "junk\n\n[PlayList]\r\n  file1 = http://a \r\nTITLE1= A b \r\n", {{"A b", "http://a"}}},
        {"a number given twice keeps its last value", "[playlist]\nFile1=http://old\nFile1=http://new",
         {{"", "http://new"}}},
        {"a title without a file, an empty file", "[playlist]\nTitle1=A\nFile2=\nTitle2=B\nFile3=http://c",
         {{"", "http://c"}}},
        {"keys that are not numbered entries",
         "[playlist]\nFile=http://x\nFileA=http://x\nFile-1=http://x\nFile 1=http://x\nFile1\nFile99999999999=http://x",
         {}},
        {"an equals sign inside a value", "[playlist]\nFile1=http://a/?x=1\nTitle1=A=B", {{"A=B", "http://a/?x=1"}}},
    };
    for (const auto& c : cases) {
        const Lines lines = PlaylistLines::split(c.text);
        const std::optional<std::size_t> header = PlaylistLines::findSection(lines, "[playlist]");
        ASSERT_TRUE(header) << c.what;
        // Reading starts one past the header, because a section line ends the list and the header
        // itself is one.
        EXPECT_EQ(PlaylistLines::numberedEntries(lines, *header + 1), c.entries) << c.what;
    }
    // Near misses: a header has to match as a whole, so neither a longer name nor one with a blank
    // inside is taken for the section.
    EXPECT_FALSE(PlaylistLines::findSection(PlaylistLines::split("[playlists]\n[play list]\nFile1=x"), "[playlist]"));
}

TEST(PlaylistLines, ReadsM3uEntriesAndTitles)
{
    // An #EXTINF title waits for the next address and is used up by it. In the quoted case the
    // comma in "x,y" is passed over, the next one starts the title, and the one after that stays
    // part of it: "Title, more".
    const struct {
        const char* what;
        std::string text;
        Entries entries;
    } cases[] = {
        {"titles from #EXTINF", "#EXTM3U\n#EXTINF:-1,Radio A\nhttp://a\n#EXTINF:120, B \nhttp://b",
         {{"Radio A", "http://a"}, {"B", "http://b"}}},
        {"blank and comment lines skipped", "# one\n\n#EXTM3U\n#comment\nhttp://a\n  # two", {{"", "http://a"}}},
        {"a title belongs to one entry, the last #EXTINF counts",
         "#EXTINF:-1,A\n#EXTINF:-1,B\nhttp://a\nhttp://b", {{"B", "http://a"}, {"", "http://b"}}},
        {"commas inside quoted attributes", "#extinf:-1 tvg-name=\"x,y\",Title, more\nhttp://t",
         {{"Title, more", "http://t"}}},
        {"#EXTINF without a comma", "#EXTINF:-1\nhttp://a", {{"", "http://a"}}},
        {"any line that is no comment, address or not", "www.radio.cn:8000\nnot an address",
         {{"", "www.radio.cn:8000"}, {"", "not an address"}}},
        {"cut short after a title", "#EXTINF:-1,A\nhttp://a\n#EXTINF:-1,B", {{"A", "http://a"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaylistLines::m3uEntries(PlaylistLines::split(c.text)), c.entries) << c.what;
}

} // namespace
