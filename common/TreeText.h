#pragma once
// The indented tree text of the station tree file: one line per node in tree
// order, one TAB per level, CR LF after every line.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A node of the text in tree order; Level is its depth (top level 0).
struct TreeItem {
    int Level = 0;
    std::string Text; // bytes in the data code page, kind prefix included

    friend bool operator==(const TreeItem& a, const TreeItem& b)
    {
        return a.Level == b.Level && a.Text == b.Text;
    }
};
using TreeItems = std::vector<TreeItem>;

// A tree text that cannot be read whole.
class ETreeTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A line more than one level deeper than the line before it.
class ETreeLevelError : public ETreeTextError {
public:
    ETreeLevelError(int level, std::string itemText);
    int Level() const { return FLevel; }
    // The line without its indentation, as bytes of the data code page.
    const std::string& ItemText() const { return FItemText; }
    // The message with ItemText as displayed text (the caller decodes it).
    static std::string Message(int level, std::string_view displayText);

private:
    int FLevel;
    std::string FItemText;
};

// A NUL byte with more of the tree after it: everything behind the NUL
// would be lost by reading on as if the text ended there.
class ETreeNulError : public ETreeTextError {
public:
    // line: the 1-based line that holds the NUL.
    explicit ETreeNulError(int line);
    int Line() const { return FLine; }

private:
    int FLine;
};

// Appends the nodes of text to items. A NUL byte ends the text; when
// anything but NULs and blanks follows it, ETreeNulError is thrown with the
// nodes before the NUL in items. Throws ETreeLevelError at a bad
// level; the nodes before that line stay in items.
void ReadTreeText(std::string_view text, TreeItems& items);

// The text of items: Level TABs, the text, CR LF for each.
std::string WriteTreeText(const TreeItems& items);

// Reads path (opened without sharing). Throws EFOpenError, ETreeNulError or
// ETreeLevelError; on the last two the nodes read before it are in items.
void LoadTreeFile(const std::filesystem::path& path, TreeItems& items);

// Replaces path with the text of items in one atomic step. Throws
// EFCreateError, leaving the old file as it was.
void SaveTreeFile(const std::filesystem::path& path, const TreeItems& items);
