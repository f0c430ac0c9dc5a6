/*
 * Checks the text form of a station tree, in which leading blanks give a node's level and the rest
 * of the line its text. Parsing and writing are tested on strings first, then through files with
 * saveTreeFile and loadTreeFile. Bad input must raise an error and not pass for a smaller tree,
 * and a failed save must keep the old file.
 */
#include "common/TreeText.h"
#include "platform/ExclusiveFile.h"
#include "platform/FileErrors.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Starts from an empty list, for texts expected to parse. The error tests call readTreeText
// themselves, because they need the items filled before the throw.
TreeItems read(std::string_view text)
{
    TreeItems items;
    readTreeText(text, items);
    return items;
}

} // namespace

// A node may go one level deeper than the one before it or back up any number. The first line is
// level 0 whatever its indentation. After a NUL, only further NULs, blanks and line ends may
// follow.
TEST(TreeText, ReadsLevelsAndLineEnds)
{
    struct Case {
        const char* what;
        std::string text;
        TreeItems expected;
    } cases[] = {
        {"CR LF", "2/Top\r\n\t0/G\r\n\t\t1/S\r\n", {{0, "2/Top"}, {1, "0/G"}, {2, "1/S"}}},
        {"LF and lone CR", "a\n\tb\r\tc\r\n", {{0, "a"}, {1, "b"}, {1, "c"}}},
        {"no end on the last line", "a\r\n\tb", {{0, "a"}, {1, "b"}}},
        {"blanks count as levels", "a\n b\n \tc\n\td", {{0, "a"}, {1, "b"}, {2, "c"}, {1, "d"}}},
        {"back up several levels", "a\n\tb\n\t\tc\n\t\t\td\ne", {{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {0, "e"}}},
        {"empty line is a top-level node", "a\r\n\r\n\tb", {{0, "a"}, {0, ""}, {1, "b"}}},
        {"NUL with padding after it ends the text", std::string("a\n\tb\0\0 \r\n\t\0", 11), {{0, "a"}, {1, "b"}}},
        {"indented first line is top level", "\t\t\ta\n\tb\nc", {{0, "a"}, {1, "b"}, {0, "c"}}},
        {"trailing characters kept", "a \t\n\tb/c \n", {{0, "a \t"}, {1, "b/c "}}},
        {"empty text", "", {}},
        {"one line end only", "\r\n", {{0, ""}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, read(c.text)) << c.what;
}

TEST(TreeText, LevelJumpStopsWithTheNodesBeforeKept)
{
    TreeItems items;
    try {
        // "0/G" is at level 1, so the next node may be at level 2 at most; three TABs make it 3.
        readTreeText("2/Top\r\n\t0/G\r\n\t\t\t1/Deep\r\n\t0/Never\r\n", items);
        FAIL() << "a jump of two levels was accepted";
    } catch (const TreeLevelError& error) {
        EXPECT_EQ(3, error.level());
        EXPECT_EQ("1/Deep", error.itemText());
        EXPECT_STREQ("Invalid level (3) for item \"1/Deep\"", error.what());
    }
    EXPECT_EQ((TreeItems{{0, "2/Top"}, {1, "0/G"}}), items);
}

// The texts are built with an explicit length, since a plain literal would end at its first NUL.
// The reported line is counted from 1 and is the one holding the NUL; text before the NUL on that
// line is still kept as a node.
TEST(TreeText, NulWithMoreTreeAfterItIsAnErrorNotAShorterTree)
{
    struct Case {
        const char* what;
        std::string text;
        TreeItems before;
        int line;
    } cases[] = {
        {"nodes after the NUL", std::string("2/Top\r\n\t0/G\0\r\n\t\t1/S\r\n", 21), {{0, "2/Top"}, {1, "0/G"}}, 2},
        {"NUL at the very start", std::string("\0a\r\n", 4), {}, 1},
        {"NUL after the last line end, text after it", std::string("a\r\n\0x", 5), {{0, "a"}}, 2},
        {"lone CR and LF count as line ends", std::string("a\rb\nc\0d", 8), {{0, "a"}, {0, "b"}, {0, "c"}}, 3},
    };
    for (const Case& c : cases) {
        TreeItems items;
        try {
            readTreeText(c.text, items);
            ADD_FAILURE() << c.what << ": read as a shorter tree";
        } catch (const TreeNulError& error) {
            EXPECT_EQ(c.line, error.line()) << c.what;
            EXPECT_EQ(c.before, items) << c.what;
        }
    }
}

TEST(TreeText, WritesTabsTextAndCrLfForEveryNode)
{
    const TreeItems items{{0, "2/全球电台"}, {1, "0/Group"}, {2, "1/A/B"}, {1, ""}, {0, "x"}};
    // The node with empty text still gets its TAB and line end; without them it would vanish on
    // reading back.
    EXPECT_EQ("2/全球电台\r\n\t0/Group\r\n\t\t1/A/B\r\n\t\r\nx\r\n", writeTreeText(items));
    EXPECT_EQ("", writeTreeText({}));
}

TEST(TreeText, WrittenTextReadsBackUnchanged)
{
    const TreeItems items{{0, "2/Top"}, {1, "0/G"}, {2, "1/S"}, {2, "1/T"}, {1, "0/H"}, {0, "0/Other"}};
    EXPECT_EQ(items, read(writeTreeText(items)));
}

TEST(TreeText, FileSaveReplacesAndLoadReadsIt)
{
    TempDir dir;
    const auto path = dir / "dttree.dat";
    // The old content is 45 bytes and the new tree 13, so writing over it without cutting the file
    // would leave a visible tail.
    writeBytes(path, "old content that is longer than the new one\r\n");
    const TreeItems items{{0, "2/Top"}, {1, "1/S"}};
    saveTreeFile(path, items);
    EXPECT_EQ("2/Top\r\n\t1/S\r\n", readBytes(path));
    TreeItems back;
    loadTreeFile(path, back);
    EXPECT_EQ(items, back);
    // No temporary file is left beside it.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

TEST(TreeText, FailedSaveLeavesTheOldFile)
{
    TempDir dir;
    const auto path = dir / "dttree.dat";
    writeBytes(path, "2/Top\r\n");
    {
        // While this object holds the file, the save must fail. The inner block releases it before
        // the bytes are compared.
        ExclusiveFile held(path, ExclusiveFile::Mode::ReadOnly);
        try {
            saveTreeFile(path, {{0, "x"}});
            FAIL();
        } catch (const FileCreateError& error) {
            EXPECT_EQ("不能创建文件 " + path.string(), error.what());
        }
    }
    EXPECT_EQ("2/Top\r\n", readBytes(path));
    EXPECT_THROW(saveTreeFile(dir / "no-folder" / "dttree.dat", {{0, "x"}}), FileCreateError);
}

TEST(TreeText, LoadOfMissingFileRaisesTheOpenError)
{
    TempDir dir;
    TreeItems items;
    // A missing file is an error for the caller to handle, not an empty tree.
    EXPECT_THROW(loadTreeFile(dir / "dttree.dat", items), FileOpenError);
}
