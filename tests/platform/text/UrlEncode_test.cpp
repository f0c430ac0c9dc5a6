/*
 * Pins urlEncode byte by byte: ASCII letters, digits and * - . @ _ pass unchanged, while the other
 * bytes tried, NUL included, become % and two upper-case hex digits.
 */
#include "platform/text/UrlEncode.h"

#include <gtest/gtest.h>

#include <string>

TEST(UrlEncode, keepsOnlyLettersDigitsAndFiveMarks)
{
    const struct {
        std::string in;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"AZaz09*-.@_", "AZaz09*-.@_"},
        {"a b", "a%20b"},
        {"+", "%2B"},
        {"~", "%7E"},
        {"/:", "%2F%3A"},
        {"\xB5\xE7", "%B5%E7"},
        {std::string("\0\x7F\x80\xFF", 4), "%00%7F%80%FF"},
        {"q=1&r=2", "q%3D1%26r%3D2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, urlEncode(c.in)) << c.in;
}
