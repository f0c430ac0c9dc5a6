/*
 * Checks how one comma-separated station line becomes a record, with fields trimmed, cut to their
 * length and defaulted when absent, and how the blanks and leading TABs of a raw line are handled.
 */
#include "common/StationText.h"

#include <gtest/gtest.h>

TEST(StationText, StationLineFieldsGoToTheirRecordFields)
{
    struct Case {
        std::string line;
        // The line has the guide before the stream and the record has them the other way round, so
        // "Name,guide,stream,2" expects "stream" before 2 and "guide" last.
        StationRecord expected; // Name, playUrl, playType, playBillUrl
    } cases[] = {
        {"Name,guide,stream,2", {"Name", "stream", 2, "guide"}},
        {"  Name \t, guide , stream ,\t1 ", {"Name", "stream", 1, "guide"}},
        {"Name,", {"Name", "", 0, ""}},
        {"Name,guide", {"Name", "", 0, "guide"}},
        {"Name,guide,stream", {"Name", "stream", 0, "guide"}},
        {"Name,guide,stream,x", {"Name", "stream", 0, "guide"}},
        {"Name,guide,stream,1,2", {"Name", "stream", 0, "guide"}}, // a fourth field with a comma
        {std::string(45, 'n') + "," + std::string(120, 'g') + "," + std::string(101, 's') + ",1",
         {std::string(40, 'n'), std::string(100, 's'), 1, std::string(100, 'g')}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, parseStationLine(c.line)) << c.line;
}

TEST(StationText, TrimsAndCountsTabs)
{
    EXPECT_EQ("a b", trimBlanks("\t\r a b \x01\n"));
    EXPECT_EQ("\ta", trimTrailingBlanks("\ta \r"));
    EXPECT_EQ(2, countLeadingTabs("\t\t a\t"));
    EXPECT_EQ(0, countLeadingTabs(" \ta"));
}
