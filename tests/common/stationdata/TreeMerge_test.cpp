// The indexed merge against the merge done plainly on the list of paths, on
// many random trees whose texts repeat, differ in letter case only, extend
// each other, hold "->" or are empty.

#include "common/stationdata/TreeMerge.h"
#include "common/stationdata/TreePaths.h"
#include "tests/common/stationdata/ConversionTestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// The merge as it reads on paths: a search of the whole merged list for each
// new path, and an insertion that shifts the list.
std::vector<std::string> plainMerge(std::vector<std::string> merged, const std::vector<std::string>& paths,
                                    std::vector<int>& added)
{
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        const std::string folded = foldLetterCase(path);
        if (std::any_of(merged.begin(), merged.end(), [&](const std::string& m) { return foldLetterCase(m) == folded; }))
            continue;
        std::size_t j = merged.size();
        const SeparatorSearch last = findLastSeparator(PathSeparator, path);
        if (last.position > 0) {
            const std::string parent = foldLetterCase(path.substr(0, last.position - 1));
            const std::string parentAndSeparator = parent + std::string(PathSeparator);
            const auto under = [&](const std::string& m) {
                const std::string f = foldLetterCase(m);
                return f == parent || f.compare(0, parentAndSeparator.size(), parentAndSeparator) == 0;
            };
            j = 0;
            while (j < merged.size() && !under(merged[j]))
                ++j;
            while (j < merged.size() && under(merged[j]))
                ++j;
        }
        merged.insert(merged.begin() + static_cast<std::ptrdiff_t>(j), path);
        added.push_back(static_cast<int>(i));
    }
    return merged;
}

// Texts that collide in every way the merge has to tell apart.
const std::vector<std::string> Texts{
    "2/T", "0/a", "0/A", "0/ab", "0/AB", "0/a->b", "0/b", "1/x", "1/X", "1/x->", "1/", "", "0/\x81\x41", "0/\x81\x61",
    "1/\xD6\xD0", "0/a b",
};

TreeItems randomTree(std::mt19937& random, std::size_t size)
{
    TreeItems tree;
    std::uniform_int_distribution<std::size_t> text(0, Texts.size() - 1);
    for (std::size_t i = 0; i < size; ++i) {
        const int deepest = tree.empty() ? 0 : tree.back().level + 1;
        const int level = std::uniform_int_distribution<int>(0, std::min(deepest, 4))(random);
        tree.push_back({level, Texts[text(random)]});
    }
    return tree;
}

} // namespace

TEST(TreeMerge, IndexedMergeGivesThePlainMergesTree)
{
    std::mt19937 random(20020301);
    for (int round = 0; round < 3000; ++round) {
        const TreeItems incoming = randomTree(random, std::uniform_int_distribution<std::size_t>(0, 30)(random));
        // Every fifth round there is no tree file: the merge starts from the incoming tree.
        const TreeItems existing =
            round % 5 == 0 ? incoming : randomTree(random, std::uniform_int_distribution<std::size_t>(0, 40)(random));

        std::vector<int> plainAdded;
        const std::vector<std::string> plain = pathsToTreeText(plainMerge(treeToPaths(existing), treeToPaths(incoming), plainAdded));

        std::vector<std::pair<int, int>> steps;
        const TreeItems merged = mergeTrees(existing, incoming, [&](int position, int maximum) {
            steps.emplace_back(position, maximum);
        });
        ASSERT_EQ(plain, itemLines(merged)) << "round " << round;

        const int count = static_cast<int>(incoming.size());
        std::vector<std::pair<int, int>> expectedSteps{{0, count}};
        for (int i : plainAdded)
            expectedSteps.emplace_back(i, count);
        expectedSteps.emplace_back(0, count);
        ASSERT_EQ(expectedSteps, steps) << "round " << round;
    }
}

TEST(TreeMerge, NothingIsRemovedAndEveryIncomingPathIsThere)
{
    std::mt19937 random(20020501);
    for (int round = 0; round < 500; ++round) {
        const TreeItems existing = randomTree(random, 40);
        const TreeItems incoming = randomTree(random, 30);
        const TreeItems merged = mergeTrees(existing, incoming);

        std::vector<std::string> mergedPaths;
        for (const std::string& path : treeToPaths(merged))
            mergedPaths.push_back(foldLetterCase(path));
        // The user's nodes in their order, the new ones between them.
        const std::vector<std::string> existingPaths = treeToPaths(existing);
        auto at = mergedPaths.begin();
        for (const std::string& path : existingPaths) {
            at = std::find(at, mergedPaths.end(), foldLetterCase(path));
            ASSERT_NE(mergedPaths.end(), at) << "round " << round;
            ++at;
        }
        for (const std::string& path : treeToPaths(incoming))
            ASSERT_NE(mergedPaths.end(), std::find(mergedPaths.begin(), mergedPaths.end(), foldLetterCase(path)))
                << "round " << round;
    }
}
