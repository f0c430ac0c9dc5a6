// The ASCII helpers every text reader shares: only ASCII letters fold and
// only the bytes asked for trim, whatever the locale; bytes of GB18030 and
// UTF-8 characters (all at 0x80 and above) are left alone.

#include "platform/text/AsciiText.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

// "中" in GB18030, "é" in UTF-8, and a NUL.
const std::string Chinese = "\xD6\xD0";
const std::string Accented = "\xC3\xA9";

} // namespace

TEST(AsciiText, TrimsOnlyWhatItIsAskedTo)
{
    const struct {
        const char* what;
        std::string text;
        std::string spacesAndTabs;
        std::string spacesAndControls;
    } cases[] = {
        {"blanks", " \tA b\t ", "A b", "A b"},
        {"line ends and a NUL", std::string("\r\nA\0\r", 5), std::string("\r\nA\0\r", 5), "A"},
        {"characters at the ends", Chinese + " ", Chinese, Chinese},
        {"a lone non-breaking byte", "\xA0" "A\xA0", "\xA0" "A\xA0", "\xA0" "A\xA0"},
        {"nothing left", " \t ", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.spacesAndTabs, AsciiText::trimSpacesAndTabs(c.text));
        EXPECT_EQ(c.spacesAndControls, AsciiText::trim(c.text, AsciiText::isSpaceOrControl));
    }
}

TEST(AsciiText, FoldsOnlyAsciiLettersInAnyLocale)
{
    // A locale whose tolower would fold Latin-1 bytes, where installed.
    std::setlocale(LC_ALL, "de_DE.ISO-8859-1");
    EXPECT_EQ("http://a" + Chinese + Accented + "z[@", AsciiText::toLower("HTTP://A" + Chinese + Accented + "Z[@"));
    EXPECT_TRUE(AsciiText::equalsIgnoringCase("Main" + Chinese, "mAIN" + Chinese));
    EXPECT_FALSE(AsciiText::equalsIgnoringCase("\xC0", "\xE0")) << "Latin-1 letters are not ASCII";
    EXPECT_FALSE(AsciiText::equalsIgnoringCase("ab", "abc"));
    EXPECT_TRUE(AsciiText::startsWithIgnoringCase("[PlayList]\r\n", "[playlist]"));
    EXPECT_FALSE(AsciiText::startsWithIgnoringCase("[play", "[playlist]"));
    std::setlocale(LC_ALL, "C");
}
