#pragma once
// Node paths of a station tree: a node's text after the texts of all its
// ancestors, top node first. Paths are what the tree merge compares.
//
// The texts of a path are joined by a line break. Node texts are lines of a
// tree text, so none can hold one, and a path splits back into exactly the
// texts it was made of, whatever "->" or "/" they contain.

#include "common/TreeText.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view PathSeparator = "\n";

// The paths of every node of tree, in tree order (each node before its
// subtree). Levels are taken as the tree text reader gives them: the first
// node at the top, each next one at most one level deeper.
std::vector<std::string> treeToPaths(const TreeItems& tree);

// The lines of the tree text of paths: for each path, one TAB per separator
// before the node's own text (the part after the last separator).
std::vector<std::string> pathsToTreeText(const std::vector<std::string>& paths);

// Where separator last occurs in text (1-based; 0 when it does not occur),
// and how often it occurs, counted from the left without overlaps.
struct SeparatorSearch {
    std::size_t position = 0;
    std::size_t count = 0;
};
SeparatorSearch findLastSeparator(std::string_view separator, std::string_view text);

// text with every ASCII letter that stands as a character of its own in
// lower case: node texts are compared without regard to letter case. The
// second byte of a GB18030 character may be a letter's code and is kept, so
// two different Chinese characters never fold together.
std::string foldLetterCase(std::string_view text);
