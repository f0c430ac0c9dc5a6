/*
 * Flattens a levelled tree into full node paths and turns such paths back into TAB-indented lines,
 * a path's separator count alone carrying its depth, and folds letter case for comparing texts.
 */
#include "common/stationdata/TreePaths.h"

#include "platform/text/AsciiText.h"

#include "common/StationText.h"

#include <algorithm>

std::vector<std::string> treeToPaths(const TreeItems& tree)
{
    std::vector<std::string> paths;
    paths.reserve(tree.size());
    // The path of the latest node on each level: the ancestors of the next node.
    std::vector<std::size_t> atLevel;
    for (const TreeItem& item : tree) {
        // Negative levels count as 0, and a jump is cut to one below the previous node: after a
        // top node, level 5 becomes 1. So atLevel.back() exists whenever level > 0.
        const std::size_t level = std::min(static_cast<std::size_t>(std::max(item.level, 0)), atLevel.size());
        atLevel.resize(level);
        std::string path;
        if (level > 0) {
            path = paths[atLevel.back()];
            path += PathSeparator;
        }
        path += item.text;
        atLevel.push_back(paths.size());
        paths.push_back(std::move(path));
    }
    return paths;
}

std::vector<std::string> pathsToTreeText(const std::vector<std::string>& paths)
{
    std::vector<std::string> lines;
    lines.reserve(paths.size());
    for (const std::string& path : paths) {
        const SeparatorSearch last = findLastSeparator(PathSeparator, path);
        // "A\nB\nC" gives count 2 and position 4, so the node's own text starts at offset 4 - 1 +
        // 1 = 4: two TABs, then "C".
        if (last.position > 0)
            lines.push_back(std::string(last.count, '\t') + path.substr(last.position - 1 + PathSeparator.size()));
        else
            lines.push_back(path);
    }
    return lines;
}

SeparatorSearch findLastSeparator(std::string_view separator, std::string_view text)
{
    SeparatorSearch result;
    if (separator.empty())
        return result;
    std::size_t dropped = 0;
    for (std::size_t at; (at = text.find(separator)) != std::string_view::npos;) {
        ++result.count;
        // at is relative to the shrinking text; dropped is the offset in the full text just past
        // the latest match.
        dropped += at + separator.size();
        text.remove_prefix(at + separator.size());
    }
    if (result.count > 0)
        result.position = dropped - separator.size() + 1;
    return result;
}

std::string foldLetterCase(std::string_view text)
{
    std::string folded(text);
    for (std::size_t i = 0; i < folded.size();) {
        // Stepping by whole characters keeps i off second bytes.
        const std::size_t size = leadingCharacterSize(std::string_view(folded).substr(i));
        if (size == 1)
            folded[i] = AsciiText::toLower(folded[i]);
        i += size;
    }
    return folded;
}
