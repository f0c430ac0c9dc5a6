// Loading and saving a large station tree file, against reading the same
// bytes with plain read() calls and writing them with write, fsync and rename.

#include "bench/common/StationData.h"
#include "bench/support/PlainFileTransfer.h"
#include "common/TreeText.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr std::size_t NodeCount = 100000;

// Members are initialised in the order declared, so tempDir must stay ahead of the paths and items
// ahead of text. Only loadPath is written here; savePath and plainPath first get their files from
// the benchmarks that write them.
struct TreeFiles {
    TempDir tempDir;
    TreeItems items = makeStationTree(NodeCount);
    std::string text = writeTreeText(items);
    std::filesystem::path loadPath = tempDir / "dttree.dat";
    std::filesystem::path savePath = tempDir / "saved-dttree.dat";
    std::filesystem::path plainPath = tempDir / "plain-dttree.dat";

    TreeFiles() { saveTreeFile(loadPath, items); }
};

const TreeFiles& treeFiles()
{
    // Built on the first call. Each benchmark makes that call before its loop, so building the
    // tree is never timed.
    static const TreeFiles files;
    return files;
}

void countBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * treeFiles().text.size()));
}

void BM_LoadTreeFile(benchmark::State& state)
{
    const auto& tree = treeFiles();
    for (auto _ : state) {
        TreeItems items;
        loadTreeFile(tree.loadPath, items);
        if (items.size() != NodeCount)
            throw std::logic_error("the tree file did not load whole");
        // Freeing the nodes belongs to whoever used them, not to loading.
        state.PauseTiming();
        // Destroys the nodes while the clock is stopped; the destructor at the closing brace,
        // which is timed, then finds none left.
        items = {};
        state.ResumeTiming();
    }
    countBytes(state);
}

void BM_Reference_ReadTreeFile(benchmark::State& state)
{
    const auto& tree = treeFiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(readFileSequentially(tree.loadPath));
    countBytes(state);
}

void BM_SaveTreeFile(benchmark::State& state)
{
    const auto& tree = treeFiles();
    for (auto _ : state)
        saveTreeFile(tree.savePath, tree.items);
    countBytes(state);
}

void BM_Reference_WriteTreeFile(benchmark::State& state)
{
    const auto& tree = treeFiles();
    // The text is ready beforehand, so turning nodes into text costs time only in BM_SaveTreeFile.
    for (auto _ : state)
        writeFileDurably(tree.plainPath, tree.text);
    countBytes(state);
}

} // namespace

// Wall-clock time, because waiting for the disk uses no CPU time and would otherwise be missing
// from the rates.
BENCHMARK(BM_Reference_ReadTreeFile)->UseRealTime();
BENCHMARK(BM_LoadTreeFile)->UseRealTime();
BENCHMARK(BM_Reference_WriteTreeFile)->UseRealTime();
BENCHMARK(BM_SaveTreeFile)->UseRealTime();

BENCHMARK_MAIN();
