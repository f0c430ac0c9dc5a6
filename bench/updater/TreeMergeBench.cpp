// Merging 10 000 new nodes (stations under existing cities, and new groups
// of their own) into a station tree of 100 000 nodes: in memory, and as the
// updater does it, from the tree file to the tree file replaced on disk.

#include "BenchTempDir.h"
#include "StationConversion.h"
#include "StationData.h"
#include "TreeMerge.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr std::size_t NodeCount = 100000;
constexpr std::size_t NewNodes = 10000;

// Station text of the update: the top node, then for every ninth city of
// the tree its province and the city again with ten new stations, then new
// provinces with new cities and stations until NewNodes nodes are new.
TreeItems MakeUpdate(const TreeItems& tree)
{
    TreeItems update{{0, tree[0].Text}};
    std::size_t added = 0, cities = 0;
    const TreeItem* province = nullptr;
    const TreeItem* lastProvince = nullptr;
    for (const TreeItem& item : tree) {
        if (item.Level == 1)
            province = &item;
        if (item.Level != 2 || item.Text.compare(0, 2, "0/") != 0 || cities++ % 9 != 0)
            continue;
        if (province != lastProvince)
            update.push_back({1, province->Text});
        lastProvince = province;
        update.push_back({2, item.Text});
        for (int s = 0; s < 10 && added < NewNodes; ++s, ++added)
            update.push_back({3, "1/" + MakeStationRecord(NodeCount + added).Name});
    }
    for (std::size_t group = 0; added < NewNodes; ++group) {
        const int level = group % 20 == 0 ? 1 : 2;
        update.push_back({level, "0/" + MakeAbsentStationName(group)});
        ++added;
        for (int s = 0; s < 30 && added < NewNodes; ++s, ++added)
            update.push_back({level + 1, "1/" + MakeStationRecord(NodeCount + added).Name});
    }
    return update;
}

struct MergeData {
    TreeItems Tree = MakeStationTree(NodeCount);
    TreeItems Update = MakeUpdate(Tree);
    std::vector<std::string> UpdateLines;
    std::size_t Merged = 0;

    MergeData()
    {
        for (const TreeItem& item : Update)
            UpdateLines.push_back(std::string(static_cast<std::size_t>(item.Level), '\t') + item.Text);
        Merged = MergeTrees(Tree, Update).size();
        if (Merged != NodeCount + NewNodes)
            throw std::logic_error("the update does not add the planned nodes");
    }
};

const MergeData& Data()
{
    static const MergeData data;
    return data;
}

void BM_MergeTrees(benchmark::State& state)
{
    const MergeData& data = Data();
    for (auto _ : state) {
        state.PauseTiming();
        TreeItems tree = data.Tree;
        state.ResumeTiming();
        TreeItems merged = MergeTrees(std::move(tree), data.Update);
        state.PauseTiming();
        if (merged.size() != data.Merged)
            throw std::logic_error("merge lost nodes");
        merged = {};
        state.ResumeTiming();
    }
    state.counters["new nodes"] = static_cast<double>(NewNodes);
}

void BM_MergeTreeFile(benchmark::State& state)
{
    const MergeData& data = Data();
    BenchTempDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        SaveTreeFile(dir / "dttree.dat", data.Tree);
        state.ResumeTiming();
        if (!MergeTreeFile(dir.Path(), data.UpdateLines))
            throw std::runtime_error("merge failed");
    }
    state.counters["new nodes"] = static_cast<double>(NewNodes);
}

} // namespace

BENCHMARK(BM_MergeTrees)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MergeTreeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
