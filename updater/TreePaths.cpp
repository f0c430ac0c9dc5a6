/*
 * Converts a tree given as level-numbered nodes into full paths, and paths into tab-indented
 * lines, and lowers letter case. TreeToPaths extends the path already built for a node's parent,
 * so it depends on the order of the nodes. PathsToTreeText takes both the depth and the last name
 * from FindLastSeparator.
 */
#include "TreePaths.h"

#include "StationText.h"

#include <algorithm>

std::vector<std::string> TreeToPaths(const TreeItems& tree)
{
    std::vector<std::string> paths;
    paths.reserve(tree.size());
    // The path of the latest node on each level: the ancestors of the next node.
    std::vector<std::size_t> atLevel;
    for (const TreeItem& item : tree) {
        // A level that skips ahead is clamped to one below the previous node, a negative one to 0:
        // levels 0, 3 become 0, 1.
        const std::size_t level = std::min(static_cast<std::size_t>(std::max(item.Level, 0)), atLevel.size());
        atLevel.resize(level);
        std::string path;
        if (level > 0) {
            path = paths[atLevel.back()];
            path += PathSeparator;
        }
        path += item.Text;
        atLevel.push_back(paths.size());
        paths.push_back(std::move(path));
    }
    return paths;
}

std::vector<std::string> PathsToTreeText(const std::vector<std::string>& paths)
{
    std::vector<std::string> lines;
    lines.reserve(paths.size());
    for (const std::string& path : paths) {
        const SeparatorSearch last = FindLastSeparator(PathSeparator, path);
        if (last.Position > 0)
            lines.push_back(std::string(last.Count, '\t') + path.substr(last.Position - 1 + PathSeparator.size()));
        else
            lines.push_back(path);
    }
    return lines;
}

// Position is 1-based, with 0 for none: "/" in "a/b/c" gives Count 2 and Position 4.
SeparatorSearch FindLastSeparator(std::string_view separator, std::string_view text)
{
    SeparatorSearch result;
    if (separator.empty())
        return result;
    std::size_t dropped = 0;
    for (std::size_t at; (at = text.find(separator)) != std::string_view::npos;) {
        ++result.Count;
        dropped += at + separator.size();
        text.remove_prefix(at + separator.size());
    }
    if (result.Count > 0)
        result.Position = dropped - separator.size() + 1;
    return result;
}

std::string FoldLetterCase(std::string_view text)
{
    std::string folded(text);
    for (std::size_t i = 0; i < folded.size();) {
        const std::size_t size = LeadingCharacterSize(std::string_view(folded).substr(i));
        // A multi-byte character is skipped whole, as its later bytes may fall in A to Z.
        if (size == 1 && folded[i] >= 'A' && folded[i] <= 'Z')
            folded[i] = static_cast<char>(folded[i] - 'A' + 'a');
        i += size;
    }
    return folded;
}
