// A station's groups and name in one playlist title, and back.

#include "player/transfer/PlaylistWriter.h"
#include "player/transfer/StationTitle.h"

#include <gtest/gtest.h>

namespace {

// One row pairs a title's text with the groups and name it stands for. The first test uses a row
// in both directions, the second from text to parts alone.
struct TitleCase {
    StationTitle parts;
    const char* text;
};

TEST(StationTitle, JoinsAndSplitsBackWhateverSlashesTheTextsHold)
{
    // In these rows a slash that touches a space or either end of its text is doubled, so " / " is
    // left to mean the separator. The group "摇滚 / 金属" becomes "摇滚 // 金属", "a//" becomes "a///",
    // and "//", with both slashes at an end, becomes "////". "AC/DC" stays as it is.
    const TitleCase cases[] = {
        {{{}, "CRI"}, "CRI"},
        {{{"全球电台", "摇滚 / 金属"}, "AC/DC"}, "全球电台 / 摇滚 // 金属 / AC/DC"},
        {{{}, "http://a//b"}, "http://a//b"},
        {{{"x"}, "a// b"}, "x / a/// b"},
        {{{"x"}, "a//"}, "x / a///"},
        {{{"x"}, "//a"}, "x / ///a"},
        {{{"a / b"}, "c"}, "a // b / c"},
        {{{"g/"}, "/n"}, "g// / //n"},
        {{{"g"}, "a /"}, "g / a //"},
        {{{"x"}, "//"}, "x / ////"},
        {{{"全球电台"}, "R&B"}, "全球电台 / R&B"},
    };
    for (const TitleCase& c : cases) {
        EXPECT_EQ(joinStationTitle(c.parts), c.text);
        const StationTitle split = splitStationTitle(c.text);
        EXPECT_EQ(split.groups, c.parts.groups) << c.text;
        EXPECT_EQ(split.name, c.parts.name) << c.text;
    }
}

TEST(StationTitle, ReadsTitlesOfOtherListsAsTheyStand)
{
    // These run one way, since several texts share the same parts: joining A and B gives "A / B",
    // without the extra blanks or the empty group of "A /  / B".
    const TitleCase cases[] = {
        {{{}, "Rock/Pop FM"}, "Rock/Pop FM"},
        {{{}, "http://a"}, "http://a"},
        {{{"A"}, "B"}, "  A  /  B  "},
        {{{"A"}, "B"}, "A /  / B"},
        {{{"A"}, "/ B"}, "A / / B"},
        {{{}, "a / b"}, "a // b"},
        {{{}, "B"}, " / B"},
        {{{"A"}, ""}, "A / "},
        {{{}, ""}, ""},
    };
    for (const TitleCase& c : cases) {
        const StationTitle split = splitStationTitle(c.text);
        EXPECT_EQ(split.groups, c.parts.groups) << c.text;
        EXPECT_EQ(split.name, c.parts.name) << c.text;
    }
}

TEST(PlaylistWriter, WritesWhatTheReaderReadsBack)
{
    const std::vector<PlaylistEntry> entries = {
        {"全球电台 / 新闻 / 中国之声", "http://cnr/1.m3u8"},
        {"line\r\nbreak", "http://a/?x=1,2"},
        {"", "mms://b"},
    };
    const std::string text = writeM3u(entries);
    EXPECT_EQ(text.substr(0, 8), "#EXTM3U\n");
    EXPECT_NE(text.find("#EXTINF:-1,全球电台 / 新闻 / 中国之声\nhttp://cnr/1.m3u8\n"), std::string::npos);
    std::vector<PlaylistEntry> expected = entries;
    // CR and LF each become one space, hence two here; a break left in the title would split its
    // #EXTINF line.
    expected[1].title = "line  break";
    EXPECT_EQ(readPlaylist(text), expected);
}

} // namespace
