// The playlist reader against the lists users have: extended and plain M3U,
// M3U8 with a byte-order mark, PLS, line ends of every kind, comments, lists
// cut short, and files that are no playlist at all.

#include "player/transfer/PlaylistReader.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// Feeds whole playlist texts to readPlaylist and compares the entries it returns, or the reason in
// the PlaylistError it throws, with tables of cases. Each row carries a short description that is
// printed on failure, since the rows run in one loop. A header decides how strict the reader is:
// after #EXTM3U a line without a scheme is still an address, but without a header one such line
// refuses the whole file. A list that is recognised and yields nothing is a separate error. The
// last test checks looksLikeAddress by itself.
struct ReadCase {
    const char* what;
    std::string input;
    std::vector<PlaylistEntry> expected;
};

TEST(PlaylistReader, ReadsTitlesAndAddresses)
{
    // An entry without a title gets an empty one. A title starts after the first comma outside
    // quotes and may hold more commas, so the comma in "x,y" is passed over. It serves the next
    // address alone, and a later #EXTINF replaces it. PLS keys are paired by number and returned
    // in that order, so file2 listed before File1 still comes second, and Title3 is dropped with
    // its empty file. A PLS value starts after the first equals sign, which keeps A=B whole.
    const ReadCase cases[] = {
        {"extended M3U", "#EXTM3U\n#EXTINF:-1,Radio A\nhttp://a/1\n#EXTINF:120,B\nhttp://b/2\n",
         {{"Radio A", "http://a/1"}, {"B", "http://b/2"}}},
        {"M3U without #EXTINF", "http://a/1\nhttps://b/2", {{"", "http://a/1"}, {"", "https://b/2"}}},
        {"M3U8 with a UTF-8 mark", "\xEF\xBB\xBF#EXTM3U\n#EXTINF:-1,\xE4\xB8\xAD\xE5\x9B\xBD\nhttp://cnr/1\n",
         {{"\xE4\xB8\xAD\xE5\x9B\xBD", "http://cnr/1"}}},
        {"a GB18030 mark", "\x84\x31\x95\x33http://a\n", {{"", "http://a"}}},
        {"CR LF, blank lines, comments", "#EXTM3U\r\n\r\n# a comment\r\n#EXTINF:-1,A\r\n\r\nhttp://a\r\n",
         {{"A", "http://a"}}},
        {"CR alone", "#EXTM3U\r#EXTINF:-1,A\rhttp://a\r", {{"A", "http://a"}}},
        {"blanks around lines", "  #EXTM3U \n\t#EXTINF:-1,  A b  \n  http://a  \n", {{"A b", "http://a"}}},
        {"commas inside attributes", "#EXTM3U\n#EXTINF:-1 tvg-name=\"x,y\" group-title=\"g\",Title, more\nhttp://t\n",
         {{"Title, more", "http://t"}}},
        {"#EXTINF without a comma", "#EXTM3U\n#EXTINF:-1\nhttp://a\n", {{"", "http://a"}}},
        {"the last #EXTINF counts", "#EXTM3U\n#EXTINF:-1,A\n#EXTINF:-1,B\nhttp://x\n", {{"B", "http://x"}}},
        {"a title belongs to one entry", "#EXTM3U\n#EXTINF:-1,A\nhttp://a\nhttp://b\n", {{"A", "http://a"}, {"", "http://b"}}},
        {"cut short after a title", "#EXTM3U\n#EXTINF:-1,A\nhttp://a\n#EXTINF:-1,B", {{"A", "http://a"}}},
        {"an address without a scheme in an extended list", "#EXTM3U\nwww.radio.cn:8000\n",
         {{"", "www.radio.cn:8000"}}},
        {"PLS", "[playlist]\nFile1=http://a\nTitle1=A\nLength1=-1\nFile2=http://b\nNumberOfEntries=2\nVersion=2\n",
         {{"A", "http://a"}, {"", "http://b"}}},
        {"PLS keys in any case and order, stray lines first, an empty file skipped",
         "junk line\n[Playlist]\r\nfile2 = http://b\r\nTITLE2=B\r\nFile1=http://a\r\nFile3=\r\nTitle3=C\r\n",
         {{"", "http://a"}, {"B", "http://b"}}},
        {"PLS cut short", "[playlist]\nFile1=http://a\nTit", {{"", "http://a"}}},
        {"PLS ends at the next section", "[playlist]\nFile1=http://a\n[other]\nFile2=http://b\n", {{"", "http://a"}}},
        {"a title with an equals sign", "[playlist]\nFile1=http://a/?x=1\nTitle1=A=B\n", {{"A=B", "http://a/?x=1"}}},
    };
    // The expectation does not stop the loop, so one run shows every row that differs.
    for (const ReadCase& c : cases)
        EXPECT_EQ(readPlaylist(c.input), c.expected) << c.what;
}

struct ErrorCase {
    const char* what;
    std::string input;
    PlaylistError::Reason reason;
};

TEST(PlaylistReader, TellsWhatIsWrongWithAFile)
{
    using Reason = PlaylistError::Reason;
    // Comments alone count as a list without entries, while blank lines alone are no playlist. The
    // rows holding NUL bytes need the s suffix, because a string made from a plain literal would
    // end at the first NUL and hide the byte being tested.
    const ErrorCase cases[] = {
        {"empty", "", Reason::NotAPlaylist},
        {"only blank lines", "\n\r\n  \t\n", Reason::NotAPlaylist},
        {"a mark and nothing else", "\xEF\xBB\xBF", Reason::NotAPlaylist},
        {"plain text", "hello world\nthis is text\n", Reason::NotAPlaylist},
        {"a picture", "\x89PNG\r\n\x1A\n", Reason::NotAPlaylist},
        {"a NUL byte", "#EXTM3U\nhttp://a\0\n"s, Reason::NotAPlaylist},
        {"UTF-16", "\xFF\xFE#\0E\0X\0"s, Reason::NotAPlaylist},
        {"an address list with one line that is none", "http://a\nnot an address\n", Reason::NotAPlaylist},
        {"a scheme and nothing after it", "http://\n", Reason::NotAPlaylist},
        {"only the header", "#EXTM3U\n", Reason::NoEntries},
        {"cut short before the first address", "#EXTM3U\n#EXTINF:-1,A", Reason::NoEntries},
        {"only comments", "# one\n# two\n", Reason::NoEntries},
        {"PLS without files", "[playlist]\nNumberOfEntries=0\nVersion=2\n", Reason::NoEntries},
        {"PLS with empty files only", "[playlist]\nFile1=\nTitle1=A\n", Reason::NoEntries},
    };
    for (const ErrorCase& c : cases) {
        try {
            readPlaylist(c.input);
            // This line is reached when nothing was thrown. It records a failure without throwing,
            // so the remaining rows still run.
            ADD_FAILURE() << c.what << ": read without an error";
        } catch (const PlaylistError& error) {
            // An exception of another type is not caught here and fails the test as a whole.
            EXPECT_EQ(error.reason(), c.reason) << c.what;
        }
    }
}

TEST(PlaylistReader, KnowsAnAddressByItsScheme)
{
    // A scheme has to start with a letter and be followed by a colon and two slashes. It may
    // contain a plus and be in capitals, but one starting with a digit is refused, and a drive
    // letter with a backslash is no scheme.
    const std::pair<const char*, bool> cases[] = {
        {"http://a", true}, {"mms://a/b", true}, {"rtsp+tcp://x", true}, {"HTTPS://A", true},
        {"www.a.cn", false}, {"http:/a", false}, {"://a", false}, {"1http://a", false}, {"C:\\radio.mp3", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(looksLikeAddress(text), expected) << text;
}

} // namespace
