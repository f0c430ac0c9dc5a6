// Loading and saving a large station tree file, against reading the same
// bytes with plain read() calls and writing them with write, fsync and rename.

#include "BenchTempDir.h"
#include "PlainFileTransfer.h"
#include "StationData.h"
#include "TreeText.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr std::size_t NodeCount = 100000;

struct TreeFiles {
    BenchTempDir Dir;
    TreeItems Items = MakeStationTree(NodeCount);
    std::string Text = WriteTreeText(Items);
    std::filesystem::path LoadPath = Dir / "dttree.dat";
    std::filesystem::path SavePath = Dir / "saved-dttree.dat";
    std::filesystem::path PlainPath = Dir / "plain-dttree.dat";

    TreeFiles() { SaveTreeFile(LoadPath, Items); }
};

const TreeFiles& Tree()
{
    static const TreeFiles files;
    return files;
}

void CountBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Tree().Text.size()));
}

void BM_LoadTreeFile(benchmark::State& state)
{
    const auto& tree = Tree();
    for (auto _ : state) {
        TreeItems items;
        LoadTreeFile(tree.LoadPath, items);
        if (items.size() != NodeCount)
            throw std::logic_error("the tree file did not load whole");
        // Freeing the nodes belongs to whoever used them, not to loading.
        state.PauseTiming();
        items = {};
        state.ResumeTiming();
    }
    CountBytes(state);
}

void BM_Reference_ReadTreeFile(benchmark::State& state)
{
    const auto& tree = Tree();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadFileSequentially(tree.LoadPath));
    CountBytes(state);
}

void BM_SaveTreeFile(benchmark::State& state)
{
    const auto& tree = Tree();
    for (auto _ : state)
        SaveTreeFile(tree.SavePath, tree.Items);
    CountBytes(state);
}

void BM_Reference_WriteTreeFile(benchmark::State& state)
{
    const auto& tree = Tree();
    for (auto _ : state)
        WriteFileDurably(tree.PlainPath, tree.Text);
    CountBytes(state);
}

} // namespace

BENCHMARK(BM_Reference_ReadTreeFile)->UseRealTime();
BENCHMARK(BM_LoadTreeFile)->UseRealTime();
BENCHMARK(BM_Reference_WriteTreeFile)->UseRealTime();
BENCHMARK(BM_SaveTreeFile)->UseRealTime();

BENCHMARK_MAIN();
