// Finding a station record by name in a large record file, against reading
// the same file from start to end with plain read() calls.

#include "bench/common/StationData.h"
#include "bench/support/PlainFileTransfer.h"
#include "common/StationRecordFile.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr std::size_t RecordCount = 100000;

// The record file, written once per run; the searches read it from the page cache.
struct RecordFile {
    TempDir tempDir;
    std::filesystem::path path = tempDir / "radioinfo.dat";

    RecordFile()
    {
        StationRecordFile stream(path, StationRecordFile::Mode::Create);
        for (std::size_t i = 0; i < RecordCount; ++i)
            stream.appendRecord(makeStationRecord(i));
    }
};

const RecordFile& records()
{
    static const RecordFile file;
    return file;
}

void search(benchmark::State& state, const std::string& name, int expected)
{
    const auto& path = records().path;
    for (auto _ : state) {
        // Every task opens the file afresh, so the open is part of a search.
        StationRecordFile stream(path, StationRecordFile::Mode::ReadOnly);
        StationRecord rec;
        if (stream.findByName(name, rec) != expected)
            throw std::logic_error("unexpected search result for the benchmark data");
        benchmark::DoNotOptimize(rec);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * std::filesystem::file_size(path));
}

void BM_FindByName_LastRecord(benchmark::State& state)
{
    search(state, makeStationRecord(RecordCount - 1).name, RecordLayout::Size);
}

void BM_FindByName_Absent(benchmark::State& state)
{
    search(state, makeAbsentStationName(RecordCount - 1), 0);
}

void BM_Reference_ReadRecordFile(benchmark::State& state)
{
    const auto& path = records().path;
    for (auto _ : state)
        benchmark::DoNotOptimize(readFileSequentially(path));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * std::filesystem::file_size(path));
}

} // namespace

BENCHMARK(BM_Reference_ReadRecordFile)->UseRealTime();
BENCHMARK(BM_FindByName_LastRecord)->UseRealTime();
BENCHMARK(BM_FindByName_Absent)->UseRealTime();

BENCHMARK_MAIN();
