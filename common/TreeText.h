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
    int level = 0;
    std::string text; // bytes in the data code page, kind prefix included

    friend bool operator==(const TreeItem& a, const TreeItem& b)
    {
        return a.level == b.level && a.text == b.text;
    }
};
using TreeItems = std::vector<TreeItem>;

// A tree text that cannot be read whole.
class TreeTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A line more than one level deeper than the line before it.
class TreeLevelError : public TreeTextError {
public:
    TreeLevelError(int level, std::string itemText);
    int level() const { return m_level; }
    // The line without its indentation, as bytes of the data code page.
    const std::string& itemText() const { return m_itemText; }
    // The message with itemText as displayed text (the caller decodes it).
    static std::string message(int level, std::string_view displayText);

private:
    int m_level;
    std::string m_itemText;
};

// A NUL byte with more of the tree after it: everything behind the NUL
// would be lost by reading on as if the text ended there.
class TreeNulError : public TreeTextError {
public:
    // line: the 1-based line that holds the NUL.
    explicit TreeNulError(int line);
    int line() const { return m_line; }

private:
    int m_line;
};

// Appends the nodes of text to items. A NUL byte ends the text; when
// anything but NULs and blanks follows it, TreeNulError is thrown with the
// nodes before the NUL in items. Throws TreeLevelError at a bad
// level; the nodes before that line stay in items.
void readTreeText(std::string_view text, TreeItems& items);

// The text of items: Level TABs, the text, CR LF for each.
std::string writeTreeText(const TreeItems& items);

// Reads path (opened without sharing). Throws FileOpenError, TreeNulError or
// TreeLevelError; on the last two the nodes read before it are in items.
void loadTreeFile(const std::filesystem::path& path, TreeItems& items);

// Replaces path with the text of items in one atomic step. Throws
// FileCreateError, leaving the old file as it was.
void saveTreeFile(const std::filesystem::path& path, const TreeItems& items);
