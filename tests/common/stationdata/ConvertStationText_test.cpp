// Station text into the record file and the tree file of a folder: the tree
// entries of each kind of line, the merge into the user's tree, the progress
// numbers, and failures that leave the tree file as it was.

#include "common/stationdata/StationConversion.h"
#include "platform/ExclusiveFile.h"
#include "platform/FileErrors.h"
#include "tests/common/stationdata/ConversionTestData.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using Lines = std::vector<std::string>;

class ConvertStationTextTest : public ::testing::Test {
protected:
    void convert(const Lines& utf8Lines, const ProgressFn& progress = {})
    {
        convertStationText(appFolder.path(), gb(utf8Lines), progress);
    }
    Lines tree() const { return treeFileLines(appFolder / "dttree.dat"); }
    void writeTree(const Lines& utf8Lines) { writeTreeFile(appFolder / "dttree.dat", utf8Lines); }
    std::vector<std::string> recordNames() const
    {
        std::vector<std::string> names;
        for (const StationRecord& rec : readRecords(appFolder / "dtlb.dat"))
            names.push_back(utf8(rec.name));
        return names;
    }

    TempDir appFolder;
};

} // namespace

TEST_F(ConvertStationTextTest, EachKindOfLineGivesItsTreeEntry)
{
    // A comma makes a line a station (1/), and lines without one become groups (0/), except that
    // the opening line gets 2/. The same name again at top level gets 0/. Station names lose
    // blanks on both sides, while group names lose only trailing ones, because leading blanks
    // after the TABs belong to the text. The line of blanks alone gives no node.
    convert({
        "全球电台",
        "\t华东",
        "\t\t上海台,guide,stream,1",
        "\t\t  Spaced  \t,g,s",
        " \t ",
        "\t华北 \t",
        "\t\tA/B,g,s",
        "全球电台 ",
        "  Blank indented",
        "\t Group with a lead blank",
    });
    const Lines expected{
        "2/全球电台",
        "\t0/华东",
        "\t\t1/上海台",
        "\t\t1/Spaced",
        "\t0/华北",
        "\t\t1/A/B",
        "0/全球电台",
        "0/  Blank indented",
        "\t0/ Group with a lead blank",
    };
    EXPECT_EQ(expected, tree());
    // tree() decodes the file and drops its line ends, so the encoding and the CR LF are checked
    // on the raw bytes.
    const std::string firstLines = gb("2/全球电台\r\n\t0/华东\r\n");
    EXPECT_EQ(firstLines, readBytes(appFolder / "dttree.dat").substr(0, firstLines.size()));
    const std::vector<std::string> names{"上海台", "Spaced", "A/B"};
    EXPECT_EQ(names, recordNames());
}

TEST_F(ConvertStationTextTest, LongNameGivesRecordAndNodeOfTheSameName)
{
    // 25 characters of two bytes: the name that fits is the first 20.
    const std::string name25 = "一二三四五六七八九十一二三四五六七八九十一二三四五";
    const std::string name20 = "一二三四五六七八九十一二三四五六七八九十";
    // 39 bytes plus a two-byte character make 41, one more than the name field holds. Cutting at
    // 40 would keep half a character, so the whole character goes and 39 bytes remain.
    const std::string ascii39 = std::string(39, 'n');
    convert({"全球电台", "\t组", "\t\t" + name25 + ",g,s", "\t\t" + ascii39 + "中,g,s"});

    EXPECT_EQ((Lines{"2/全球电台", "\t0/组", "\t\t1/" + name20, "\t\t1/" + ascii39}), tree());
    EXPECT_EQ((std::vector<std::string>{name20, ascii39}), recordNames());
    // The station plays: its node's text finds its record.
    StationRecordFile records(appFolder / "dtlb.dat", StationRecordFile::Mode::ReadOnly);
    StationRecord found;
    // The search compares bytes of the file encoding, hence gb(); a result of 0 would mean not
    // found.
    EXPECT_NE(0, records.findByName(gb(name20), found));
}

TEST_F(ConvertStationTextTest, MergesIntoTheUsersTree)
{
    // Nodes are matched by their whole path without regard to letter case, and the user's spelling
    // stays: ROCK lands in 0/Rock. A new node goes to the end of its parent's children, so C
    // follows A and comes before the next group. Matching by path is also why S can be added under
    // both G and H, while its second line under G finds the node just added. With no tree file
    // there is no matching, and both S lines are kept.
    struct Case {
        const char* what;
        Lines existing; // empty: no tree file
        Lines text;
        Lines expected;
    } cases[] = {
        {"new station under an existing group",
         {"2/全球电台", "\t0/华东", "\t\t1/A", "\t0/华北", "\t\t1/B"},
         {"全球电台", "\t华东", "\t\tC,,"},
         {"2/全球电台", "\t0/华东", "\t\t1/A", "\t\t1/C", "\t0/华北", "\t\t1/B"}},
        {"paths differing only in letter case are the same",
         {"2/全球电台", "\t0/Rock", "\t\t1/KEXP"},
         {"全球电台", "\tROCK", "\t\tkexp,g,s", "\t\tNew,g,s"},
         {"2/全球电台", "\t0/Rock", "\t\t1/KEXP", "\t\t1/New"}},
        {"a new subtree keeps its order",
         {"2/全球电台", "\t0/A", "\t\t1/a1"},
         {"全球电台", "\tB", "\t\tb1,,", "\t\tb2,,", "\t\tC", "\t\t\tc1,,", "\tA", "\t\ta2,,"},
         {"2/全球电台", "\t0/A", "\t\t1/a1", "\t\t1/a2", "\t0/B", "\t\t1/b1", "\t\t1/b2", "\t\t0/C", "\t\t\t1/c1"}},
        {"no tree file: the converted tree as it is, repeated stations too",
         {},
         {"全球电台", "\tG", "\t\tS,,", "\t\tS,,", "\tH", "\t\tS,,"},
         {"2/全球电台", "\t0/G", "\t\t1/S", "\t\t1/S", "\t0/H", "\t\t1/S"}},
        {"the same station under two groups, and twice in one",
         {"2/全球电台", "\t0/G"},
         {"全球电台", "\tG", "\t\tS,,", "\t\tS,,", "\tH", "\t\tS,,"},
         {"2/全球电台", "\t0/G", "\t\t1/S", "\t0/H", "\t\t1/S"}},
        {"a group whose name extends its sibling's does not take its stations",
         {"2/全球电台", "\t0/音乐", "\t\t1/A", "\t0/音乐台", "\t\t1/B"},
         {"全球电台", "\t音乐", "\t\tNew,,"},
         {"2/全球电台", "\t0/音乐", "\t\t1/A", "\t\t1/New", "\t0/音乐台", "\t\t1/B"}},
        {"node texts holding -> stay as they are",
         {"2/全球电台", "\t0/A->B", "\t\t1/x->y"},
         {"全球电台", "\tA->B", "\t\tx->y,,", "\t\tz,,", "\tC->D->E", "\t\tw->,,"},
         {"2/全球电台", "\t0/A->B", "\t\t1/x->y", "\t\t1/z", "\t0/C->D->E", "\t\t1/w->"}},
        {"nodes of the user are kept, other top nodes too",
         {"2/全球电台", "\t0/Mine", "0/Other", "\t1/O"},
         {"全球电台", "\tNew", "\t\tS,,"},
         {"2/全球电台", "\t0/Mine", "\t0/New", "\t\t1/S", "0/Other", "\t1/O"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one folder, so the files of the case before must go, or its tree would
        // be merged into. Removing a file that does not exist is not an error.
        std::filesystem::remove(appFolder / "dttree.dat");
        std::filesystem::remove(appFolder / "dtlb.dat");
        if (!c.existing.empty())
            writeTree(c.existing);
        convert(c.text);
        EXPECT_EQ(c.expected, tree());
    }
}

TEST_F(ConvertStationTextTest, ConvertingTheSameTextTwiceChangesNothing)
{
    writeTree({"2/全球电台", "\t0/华东", "\t\t1/Mine", "\t0/Rock", "0/Other"});
    // Both runs must reach the same nodes: ROCK matches the user's 0/Rock, and 新组 is new in the
    // first run but already present in the second.
    const Lines text{"全球电台", "\t华东", "\t\t上海台,guide,stream,1", "\tROCK", "\t\tKEXP,g,s,2", "\t新组",
                     "\t\tA->B,g,s"};
    convert(text);
    const std::string tree = readBytes(appFolder / "dttree.dat");
    const std::string records = readBytes(appFolder / "dtlb.dat");
    convert(text);
    EXPECT_EQ(tree, readBytes(appFolder / "dttree.dat"));
    EXPECT_EQ(records, readBytes(appFolder / "dtlb.dat"));
    // Three station lines give three records of 247 bytes, 741 in all. The user's own 1/Mine is
    // only a tree node and gets no record.
    EXPECT_EQ(3u, records.size() / 247);
}

TEST_F(ConvertStationTextTest, ProgressCountsLinesThenAddedNodes)
{
    writeTree({"2/全球电台", "\t0/G"});
    std::vector<std::pair<int, int>> steps;
    convert({"全球电台", "", "\tG", "\t\tS,,", "\tH"}, [&](int position, int maximum) {
        steps.emplace_back(position, maximum);
    });
    const std::vector<std::pair<int, int>> expected{
        {0, 5}, {0, 5}, {2, 5}, {3, 5}, {4, 5}, // the lines; the blank one moves nothing
        {0, 4}, {2, 4}, {3, 4}, {0, 4},         // the merge: S and H are added
    };
    EXPECT_EQ(expected, steps);
}

TEST_F(ConvertStationTextTest, FailedMergeLeavesTheTreeAndTheRecordFilesAsTheyWere)
{
    const Lines userTree{"2/全球电台", "\t0/Mine"};
    // Both cases go from level 0 straight to level 2, once in the new text and once in the user's
    // file, and either must stop the job before anything is stored.
    struct Case {
        const char* what;
        Lines existing;
        Lines text;
    } cases[] = {
        {"station text more than one level deeper", userTree, {"全球电台", "\t\tS,g,s"}},
        {"tree file more than one level deeper", {"2/全球电台", "\t\t0/Deep"}, {"全球电台", "\tS,g,s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool hadRecords : {false, true}) {
            std::filesystem::remove(appFolder / "dtlb.dat");
            // The record file is a temporary that is gone at the end of the statement, so it is
            // closed before its bytes are read below.
            if (hadRecords)
                StationRecordFile(appFolder / "dtlb.dat", StationRecordFile::Mode::Create).appendRecord({"Old", "u", 0, ""});
            const std::string recordsBefore = hadRecords ? readBytes(appFolder / "dtlb.dat") : std::string();
            writeTree(c.existing);
            const std::string before = readBytes(appFolder / "dttree.dat");
            EXPECT_THROW(convert(c.text), TreeLevelError);
            EXPECT_EQ(before, readBytes(appFolder / "dttree.dat"));
            EXPECT_EQ(hadRecords, std::filesystem::exists(appFolder / "dtlb.dat")) << "no record file made";
            // Without a record file both sides are empty strings, which is why the existence check
            // above is needed as well.
            EXPECT_EQ(recordsBefore, readBytes(appFolder / "dtlb.dat")) << "no station stored by a failed job";
        }
    }

    // A tree file that another program holds cannot be read or replaced.
    writeTree(userTree);
    const std::string before = readBytes(appFolder / "dttree.dat");
    {
        ExclusiveFile held(appFolder / "dttree.dat", ExclusiveFile::Mode::ReadOnly);
        EXPECT_THROW(convert({"全球电台", "\tNew,g,s"}), FileOpenError);
        // mergeTreeFile reports the held file by returning false, where convert throws. It takes
        // finished tree lines with their 0/ or 1/ prefix, not station text. Lines is spelled out
        // because two literals in bare braces could also be taken as a std::string built from two
        // pointers, for the other gb overload.
        EXPECT_FALSE(mergeTreeFile(appFolder.path(), gb(Lines{"2/全球电台", "\t1/New"})));
    }
    EXPECT_EQ(before, readBytes(appFolder / "dttree.dat"));
    // The same call succeeds once the hold is released, which shows that the hold alone made it
    // fail.
    EXPECT_TRUE(mergeTreeFile(appFolder.path(), gb(Lines{"2/全球电台", "\t1/New"})));
    EXPECT_EQ((Lines{"2/全球电台", "\t0/Mine", "\t1/New"}), tree());
}

TEST_F(ConvertStationTextTest, RecordFileHeldByAnotherProgramStopsBeforeTheTree)
{
    // The empty file is there so that the hold below has something to open.
    writeBytes(appFolder / "dtlb.dat", "");
    ExclusiveFile held(appFolder / "dtlb.dat", ExclusiveFile::Mode::ReadOnly);
    EXPECT_THROW(convert({"全球电台", "\tS,g,s"}), FileOpenError);
    // No tree file may appear, because a node without its record could not be looked up by name.
    EXPECT_FALSE(std::filesystem::exists(appFolder / "dttree.dat"));
}
