// Node paths of a tree and the tree text back from them.

#include "common/stationdata/TreePaths.h"

#include <gtest/gtest.h>

TEST(TreePaths, PathsOfATreeAndItsTextBack)
{
    const TreeItems tree{{0, "2/T"}, {1, "0/A->B"}, {2, "1/x"}, {2, "0/C"}, {3, "1/y"}, {1, "0/D"}, {0, ""}, {1, "1/z"}};
    const std::vector<std::string> paths{
        "2/T", "2/T\n0/A->B", "2/T\n0/A->B\n1/x", "2/T\n0/A->B\n0/C", "2/T\n0/A->B\n0/C\n1/y", "2/T\n0/D", "", "\n1/z",
    };
    EXPECT_EQ(paths, treeToPaths(tree));
    const std::vector<std::string> lines{"2/T", "\t0/A->B", "\t\t1/x", "\t\t0/C", "\t\t\t1/y", "\t0/D", "", "\t1/z"};
    EXPECT_EQ(lines, pathsToTreeText(paths));
    EXPECT_TRUE(treeToPaths({}).empty());
    EXPECT_TRUE(pathsToTreeText({}).empty());
}

TEST(TreePaths, findLastSeparator)
{
    struct Case {
        std::string separator, text;
        std::size_t position, count;
    } cases[] = {
        {"->", "a->b->c", 5, 2},
        {"->", "abc", 0, 0},
        {"->", "->", 1, 1},
        {"->", "", 0, 0},
        {"aa", "aaaa", 3, 2},  // counted from the left, without overlaps
        {"aa", "aaa", 1, 1},
        {"\n", "a\nbc\n", 5, 2},
        {"", "abc", 0, 0},
    };
    for (const Case& c : cases) {
        const SeparatorSearch found = findLastSeparator(c.separator, c.text);
        EXPECT_EQ(c.position, found.position) << c.separator << " in " << c.text;
        EXPECT_EQ(c.count, found.count) << c.separator << " in " << c.text;
    }
}

TEST(TreePaths, FoldLetterCaseTouchesOnlyLettersThatAreCharacters)
{
    struct Case {
        std::string text, folded;
    } cases[] = {
        {"ABC/Def xYz", "abc/def xyz"},
        {"\xB0\xA1Rock", "\xB0\xA1rock"},
        {"\x81\x41", "\x81\x41"},              // a double-byte character whose second byte is "A"
        {"\x81\x30\x81\x30Z", "\x81\x30\x81\x30z"}, // a four-byte character, then a letter
        {"\x81\x30\x81\x41", "\x81\x30\x81\x41"},   // a lead byte alone, "0", then a double-byte character
        {"\x81", "\x81"},
        {"A\nB", "a\nb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.folded, foldLetterCase(c.text)) << c.text;
    EXPECT_NE(foldLetterCase("\x81\x41"), foldLetterCase("\x81\x61"));
}
