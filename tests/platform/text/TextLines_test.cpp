/*
 * Pins how splitLines cuts text at CR LF, LF or a lone CR: a final line end adds no empty line,
 * empty lines between others stay, and blanks are kept.
 */
#include "platform/text/TextLines.h"

#include <gtest/gtest.h>

TEST(TextLines, SplitAtCrLfLfOrCr)
{
    using Lines = std::vector<std::string>;
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"\r\n", {""}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},
        {" a \t\r\n", {" a \t"}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(lines, splitLines(text)) << text;
}
