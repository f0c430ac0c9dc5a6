// Which data files an online update fetches, and the version it installs.

#include "updater/DataVersions.h"

#include <gtest/gtest.h>

// Lines greater than the installed version by byte order are fetched, equal ones are not, and
// newest starts from the installed version, so it stays put when nothing is fetched. The order is
// that of characters: "2002-5-1" beats "2002-05-01" because '5' is above '0' at the sixth
// character, while "10" loses at its first.
TEST(DataVersions, NewerLinesInIndexOrderAndTheGreatest)
{
    using Lines = std::vector<std::string>;
    struct Case {
        const char* what;
        Lines index;
        std::string installed;
        Lines fetched;
        std::string newest;
    } cases[] = {
        {"older, equal and newer lines", {"2002-03-01", "2002-05-01", "2002-06-01", "2002-07-15"}, "2002-05-01",
         {"2002-06-01", "2002-07-15"}, "2002-07-15"},
        {"index order kept, the greatest wins", {"2002-07-15", "2002-06-01"}, "2002-05-01", {"2002-07-15", "2002-06-01"},
         "2002-07-15"},
        {"nothing newer", {"2001-01-01", "2002-05-01"}, "2002-05-01", {}, "2002-05-01"},
        {"empty index", {}, "2002-05-01", {}, "2002-05-01"},
        {"default version", {"2001-02-28", "2001-03-01", "2001-03-02"}, DefaultDataVersion, {"2001-03-02"}, "2001-03-02"},
        {"a trailing blank is part of the version", {"2002-05-01 "}, "2002-05-01", {"2002-05-01 "}, "2002-05-01 "},
        {"plain string order, not numbers", {"2002-5-1", "10"}, "2002-05-01", {"2002-5-1"}, "2002-5-1"},
        {"a dotted installed version is older than any date", {"2001-01-01"}, "1.020301", {"2001-01-01"}, "2001-01-01"},
        {"bytes compare unsigned", {"\xB0\xA1"}, "2002-05-01", {"\xB0\xA1"}, "\xB0\xA1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DataFilePlan plan = planDataFiles(c.index, c.installed);
        EXPECT_EQ(c.fetched, plan.versions);
        EXPECT_EQ(c.newest, plan.newest);
    }
    // The "default version" row above rests on this value: 2001-03-01 itself is skipped there and
    // 2001-03-02 is fetched.
    EXPECT_STREQ("2001-03-01", DefaultDataVersion);
}

// The version reached is the greatest listed one that lies below the oldest failure, or the
// starting version when none does. Stopping there keeps a failed file newer than the installed
// version, so that a later update lists it again.
TEST(DataVersions, TheVersionStopsBeforeTheFirstFailedFile)
{
    using Lines = std::vector<std::string>;
    struct Case {
        const char* what;
        Lines versions;
        Lines failed;
        std::string reached;
    } cases[] = {
        {"every file installed", {"2002-06-01", "2002-07-01", "2002-08-01"}, {}, "2002-08-01"},
        {"the last one failed", {"2002-06-01", "2002-07-01", "2002-08-01"}, {"2002-08-01"}, "2002-07-01"},
        {"a middle one failed, a later one installed", {"2002-06-01", "2002-07-01", "2002-08-01"}, {"2002-07-01"},
         "2002-06-01"},
        {"the first one failed", {"2002-06-01", "2002-07-01"}, {"2002-06-01"}, "2002-05-01"},
        {"every one failed", {"2002-06-01", "2002-07-01"}, {"2002-07-01", "2002-06-01"}, "2002-05-01"},
        {"nothing newer", {}, {}, "2002-05-01"},
        // Version order, not index order, decides what lies before a failure.
        {"index out of order, the older failed", {"2002-08-01", "2002-06-01", "2002-07-01"}, {"2002-06-01"},
         "2002-05-01"},
        {"index out of order, the newest failed", {"2002-08-01", "2002-06-01", "2002-07-01"}, {"2002-08-01"},
         "2002-07-01"},
        {"a line listed twice that failed once", {"2002-06-01", "2002-07-01", "2002-06-01"}, {"2002-06-01"},
         "2002-05-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The start is 2002-05-01 for each row. With 08-01, 06-01 and 07-01 listed and 08-01
        // failed, the result is 07-01; with 06-01 failed nothing lies before it and the start
        // comes back.
        EXPECT_EQ(c.reached, versionReached("2002-05-01", c.versions, c.failed));
    }
}
