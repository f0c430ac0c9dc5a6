// The upgrade list of a program upgrade: how it is read, which entries are
// newer, and which names may be installed.

#include "updater/UpgradeList.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

// Pins down the rules an upgrade follows before it writes a file, from the text of the list to the
// paths it may touch. The parsing, planning and plain-name tests work on values alone: each runs a
// table of cases, labels the current one with SCOPED_TRACE and compares the result. The last two
// tests build real files and links in temporary folders, since their answers depend on what is on
// disk. Each test makes its own data, so they share no state and need no order.
TEST(UpgradeList, ReadsEntriesAsTheyStandAfterTrimming)
{
    using Entries = std::vector<UpgradeEntry>;
    // Lines are trimmed as a whole, not entry by entry: the tab before "read me.txt" and the \x01
    // after "1.1" go, while "a = 2" keeps its inner blanks and gives "a " and " 2".
    struct Case {
        const char* what;
        const char* text;
        Entries entries;
    } cases[] = {
        {"header, empty line, two entries", "[files]\r\n\r\nOndalo=1.030000\r\ndtlb.dat=2002-06-01\r\n",
         {{"Ondalo", "1.030000"}, {"dtlb.dat", "2002-06-01"}}},
        {"blanks and control characters trimmed at both ends only", " \tread me.txt=1.1 \x01\r\n",
         {{"read me.txt", "1.1"}}},
        {"blanks beside = stay", "a = 2\n", {{"a ", " 2"}}},
        {"split at the first =", "a=b=c\n", {{"a", "b=c"}}},
        {"a bracket anywhere drops the line", "a]=1\nb=[2\nc=3", {{"c", "3"}}},
        {"no = gives an empty name", "loose words\n", {{"", "loose words"}}},
        {"empty version", "a=\n", {{"a", ""}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Vector equality covers count and order too, so a dropped line such as "a]=1" must not
        // leave an empty entry behind.
        EXPECT_EQ(c.entries, readUpgradeList(c.text));
    }
}

TEST(UpgradeList, NewerEntriesByByteOrderWithTheDefaultsOfDatesAndNumbers)
{
    using Entries = std::vector<UpgradeEntry>;
    // Versions are compared as bytes, not as numbers: "1.1" exceeds "1.020301" because '1' follows
    // '0' at the third character. Byte 0xB0 is 176 and exceeds 'z' at 122; a signed comparison
    // would reverse that.
    struct Case {
        const char* what;
        Entries list;
        std::map<std::string, std::string> installed;
        Entries plan;
    } cases[] = {
        {"nothing installed: number and date defaults",
         {{"Ondalo", "1.030000"}, {"dtlb.dat", "2002-06-01"}, {"old", "1.020301"}, {"older", "2002-03-01"}},
         {},
         {{"Ondalo", "1.030000"}, {"dtlb.dat", "2002-06-01"}}},
        {"equal and smaller are left", {{"a", "1.5"}, {"b", "1.4"}}, {{"a", "1.5"}, {"b", "1.5"}}, {}},
        {"1.1 beats 1.020301 by character codes", {{"readme.txt", "1.1"}}, {}, {{"readme.txt", "1.1"}}},
        {"the installed version is trimmed", {{"a", "1.5"}}, {{"a", " 1.5 "}}, {}},
        {"a proper beginning is smaller", {{"a", "1.50"}}, {{"a", "1.5"}}, {{"a", "1.50"}}},
        {"bytes compare unsigned", {{"a", "\xB0"}}, {{"a", "z"}}, {{"a", "\xB0"}}},
        {"a newer updater is the only entry, even listed last",
         {{"Ondalo", "1.030000"}, {"dtlb.dat", "2002-06-01"}, {"update", "1.040000"}, {"z", "9"}},
         {},
         {{"update", "1.040000"}}},
        {"an updater that is up to date changes nothing", {{"update", "1.0"}, {"a", "2"}}, {{"update", "1.0"}},
         {{"a", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Plays the part of the settings file: a name missing from the map gets the default that
        // planUpgrade passes in, which is how the first case exercises both defaults.
        const auto installed = [&c](const std::string& name, const std::string& defaultVersion) {
            const auto found = c.installed.find(name);
            return found == c.installed.end() ? defaultVersion : found->second;
        };
        EXPECT_EQ(c.plan, planUpgrade(c.list, installed));
    }
}

TEST(UpgradeList, RefusesNamesThatAreNotPlainRelativePaths)
{
    // "tempo/x" passes while "temp" and "temp/update" fail, so the whole path component counts,
    // not its first letters. The literal "a\x01" "b" is split because b is a hex digit and would
    // otherwise join the escape.
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {
        {"Ondalo", true},
        {"docs/help.html", true},
        {"read me.txt", true},
        {"tempo/x", true},
        {"", false},
        {"/etc/passwd", false},
        {"../Ondalo", false},
        {"docs/../../x", false},
        {"docs/..", false},
        {"./x", false},
        {"docs\\x", false},
        {"docs//x", false},
        {"docs/", false},
        {"a\x01" "b", false},
        {"temp/update", false},
        {"temp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.plain, isPlainRelativeName(c.name));
    }
}

TEST(UpgradeList, RefusesTargetsOutsideTheFolderOrOnLinks)
{
    TempDir outside;
    TempDir app;
    fs::create_directory(app / "docs");
    writeBytes(app / "docs" / "a.txt", "a");
    fs::create_directory_symlink(outside.path(), app / "away");
    fs::create_directory_symlink(app / "docs", app / "inner");
    writeBytes(outside / "victim", "v");
    fs::create_symlink(outside / "victim", app / "link.txt");
    fs::create_symlink(app / "docs" / "a.txt", app / "innerlink.txt");
    // A linked folder is accepted when it resolves inside the application folder, but a link as
    // the last component is refused wherever it points.
    struct Case {
        const char* name;
        bool safe;
        const char* firstLink; // what the user is told, "" for none
    } cases[] = {
        {"docs/a.txt", true, ""},
        {"new.txt", true, ""},
        {"newfolder/new.txt", true, ""},
        {"inner/b.txt", true, "inner"}, // resolves inside
        {"away/victim", false, "away"},
        {"away/new", false, "away"},
        {"away/deeper/new", false, "away"},
        {"link.txt", false, "link.txt"},
        {"innerlink.txt", false, "innerlink.txt"}, // a link, even to a file inside
        {"../x", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.safe, isSafeInstallTarget(app.path(), c.name));
        // An empty firstLink stands for an empty path. The link is reported even for the accepted
        // "inner/b.txt", so a result here does not by itself mean refusal.
        EXPECT_EQ(*c.firstLink ? app / c.firstLink : fs::path(), firstLinkOf(app.path(), c.name));
    }
}

TEST(UpgradeList, ProgramsAreTheTwoExecutablesAndWhatReplacesAnExecutable)
{
    TempDir app;
    writeBytes(app / "tool", "t");
    fs::permissions(app / "tool", fs::perms::owner_exec, fs::perm_options::add);
    writeBytes(app / "readme.txt", "r");
    // Neither executable exists in this folder, so the name alone decides; "tool" below counts
    // only through its execute permission.
    EXPECT_TRUE(installsProgram(app.path(), "Ondalo"));
    EXPECT_TRUE(installsProgram(app.path(), "update"));
    EXPECT_TRUE(installsProgram(app.path(), "tool"));
    EXPECT_FALSE(installsProgram(app.path(), "readme.txt"));
    EXPECT_FALSE(installsProgram(app.path(), "new.bin"));
    EXPECT_FALSE(installsProgram(app.path(), "dtlb.dat"));
}
