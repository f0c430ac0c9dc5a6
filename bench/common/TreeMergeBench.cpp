// Merging 10 000 new nodes (stations under existing cities, and new groups
// of their own) into a station tree of 100 000 nodes: in memory, and as the
// updater does it, from the tree file to the tree file replaced on disk.

#include "bench/common/StationData.h"
#include "common/stationdata/StationConversion.h"
#include "common/stationdata/TreeMerge.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr std::size_t NodeCount = 100000;
constexpr std::size_t NewNodes = 10000;

// Station text of the update: the top node, then for every ninth city of
// the tree its province and the city again with ten new stations, then new
// provinces with new cities and stations until NewNodes nodes are new.
TreeItems makeUpdate(const TreeItems& tree)
{
    TreeItems update{{0, tree[0].text}};
    std::size_t added = 0, cities = 0;
    const TreeItem* province = nullptr;
    const TreeItem* lastProvince = nullptr;
    for (const TreeItem& item : tree) {
        if (item.level == 1)
            province = &item;
        if (item.level != 2 || item.text.compare(0, 2, "0/") != 0 || cities++ % 9 != 0)
            continue;
        if (province != lastProvince)
            update.push_back({1, province->text});
        lastProvince = province;
        update.push_back({2, item.text});
        for (int s = 0; s < 10 && added < NewNodes; ++s, ++added)
            update.push_back({3, "1/" + makeStationRecord(NodeCount + added).name});
    }
    for (std::size_t group = 0; added < NewNodes; ++group) {
        const int level = group % 20 == 0 ? 1 : 2;
        update.push_back({level, "0/" + makeAbsentStationName(group)});
        ++added;
        for (int s = 0; s < 30 && added < NewNodes; ++s, ++added)
            update.push_back({level + 1, "1/" + makeStationRecord(NodeCount + added).name});
    }
    return update;
}

struct MergeData {
    TreeItems Tree = makeStationTree(NodeCount);
    TreeItems Update = makeUpdate(Tree);
    std::vector<std::string> updateLines;
    std::size_t merged = 0;

    MergeData()
    {
        for (const TreeItem& item : Update)
            updateLines.push_back(std::string(static_cast<std::size_t>(item.level), '\t') + item.text);
        merged = mergeTrees(Tree, Update).size();
        if (merged != NodeCount + NewNodes)
            throw std::logic_error("the update does not add the planned nodes");
    }
};

const MergeData& mergeData()
{
    static const MergeData data;
    return data;
}

void BM_MergeTrees(benchmark::State& state)
{
    const MergeData& data = mergeData();
    for (auto _ : state) {
        state.PauseTiming();
        TreeItems tree = data.Tree;
        state.ResumeTiming();
        TreeItems merged = mergeTrees(std::move(tree), data.Update);
        state.PauseTiming();
        if (merged.size() != data.merged)
            throw std::logic_error("merge lost nodes");
        merged = {};
        state.ResumeTiming();
    }
    state.counters["new nodes"] = static_cast<double>(NewNodes);
}

void BM_MergeTreeFile(benchmark::State& state)
{
    const MergeData& data = mergeData();
    TempDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        saveTreeFile(dir / "dttree.dat", data.Tree);
        state.ResumeTiming();
        if (!mergeTreeFile(dir.path(), data.updateLines))
            throw std::runtime_error("merge failed");
    }
    state.counters["new nodes"] = static_cast<double>(NewNodes);
}

} // namespace

BENCHMARK(BM_MergeTrees)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MergeTreeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
