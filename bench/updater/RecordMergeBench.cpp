// Merging a downloaded record file of 10 000 records into a user's record
// file of 100 000, as a program upgrade does: half of the downloaded names
// are in the file (spread over it) and are replaced, half are new and are
// appended. Each name is looked up in an index of the file's names read once;
// the plain scan of the whole file per name is measured beside it.

#include "bench/common/StationData.h"
#include "common/StationRecordFile.h"
#include "tests/support/TempDir.h"
#include "updater/RecordMerge.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr std::size_t TargetCount = 100000;
constexpr std::size_t SourceCount = 10000;

struct MergeFiles {
    TempDir tempDir;
    std::filesystem::path original = tempDir / "dtlb.original";
    std::filesystem::path source = tempDir / "source.dat";
    std::filesystem::path target = tempDir / "dtlb.dat";

    MergeFiles()
    {
        {
            StationRecordFile file(original, StationRecordFile::Mode::Create);
            for (std::size_t i = 0; i < TargetCount; ++i)
                file.appendRecord(makeStationRecord(i));
        }
        StationRecordFile file(source, StationRecordFile::Mode::Create);
        for (std::size_t i = 0; i < SourceCount; ++i) {
            StationRecord rec = makeStationRecord(i * (TargetCount / SourceCount) + 7);
            if (i % 2 == 1)
                rec.name = makeAbsentStationName(i);
            rec.playUrl = "mms://new.example.cn/" + std::to_string(i);
            file.appendRecord(rec);
        }
    }

    void resetTarget() const
    {
        std::filesystem::copy_file(original, target, std::filesystem::copy_options::overwrite_existing);
    }
};

const MergeFiles& files()
{
    static const MergeFiles files;
    return files;
}

// The merge as a plain loop of findByName over the whole file per record.
void mergeByScanning(StationRecordFile& source, StationRecordFile& target)
{
    const std::int64_t count = source.recordCount();
    for (std::int64_t i = 0; i < count; ++i) {
        StationRecord rec;
        source.readRecordAt(i, rec);
        StationRecord found;
        if (target.findByName(rec.name, found) != 0)
            target.writeRecord(rec);
        else
            target.appendRecord(rec);
    }
}

template <typename Merge>
void runMerge(benchmark::State& state, Merge merge)
{
    const MergeFiles& f = files();
    for (auto _ : state) {
        state.PauseTiming();
        f.resetTarget();
        state.ResumeTiming();
        StationRecordFile source(f.source, StationRecordFile::Mode::ReadOnly);
        StationRecordFile target(f.target, StationRecordFile::Mode::ReadWrite);
        merge(source, target);
        if (target.recordCount() != static_cast<std::int64_t>(TargetCount + SourceCount / 2))
            state.SkipWithError("unexpected record count");
    }
    state.counters["records merged"] = static_cast<double>(SourceCount);
    state.counters["records in file"] = static_cast<double>(TargetCount);
}

void BM_MergeRecords_Index(benchmark::State& state)
{
    runMerge(state, [](StationRecordFile& source, StationRecordFile& target) { mergeRecords(source, target); });
}

void BM_MergeRecords_PlainScan(benchmark::State& state)
{
    runMerge(state, mergeByScanning);
}

// The whole installation step: the merge on a copy that replaces the file.
void BM_MergeRecordFile(benchmark::State& state)
{
    const MergeFiles& f = files();
    for (auto _ : state) {
        state.PauseTiming();
        f.resetTarget();
        state.ResumeTiming();
        if (!mergeRecordFile(f.source, f.target))
            state.SkipWithError("merge failed");
    }
}

} // namespace

BENCHMARK(BM_MergeRecords_Index)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MergeRecordFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MergeRecords_PlainScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
