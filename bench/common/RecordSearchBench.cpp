// Finding a station record by name in a large record file, against reading
// the same file from start to end with plain read() calls.

#include "BenchTempDir.h"
#include "PlainFileTransfer.h"
#include "RadioInfoU.h"
#include "StationData.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr std::size_t RecordCount = 100000;

// The record file, written once per run; the searches read it from the page cache.
struct RecordFile {
    BenchTempDir Dir;
    std::filesystem::path Path = Dir / "radioinfo.dat";

    RecordFile()
    {
        TRadioInfoStream stream(Path, TRadioInfoStream::Mode::Create);
        for (std::size_t i = 0; i < RecordCount; ++i)
            stream.AppendRecord(MakeStationRecord(i));
    }
};

const RecordFile& Records()
{
    static const RecordFile file;
    return file;
}

void Search(benchmark::State& state, const std::string& name, int expected)
{
    const auto& path = Records().Path;
    for (auto _ : state) {
        // Every task opens the file afresh, so the open is part of a search.
        TRadioInfoStream stream(path, TRadioInfoStream::Mode::ReadOnly);
        TRadioInfo rec;
        if (stream.FindByName(name, rec) != expected)
            throw std::logic_error("unexpected search result for the benchmark data");
        benchmark::DoNotOptimize(rec);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * std::filesystem::file_size(path));
}

void BM_FindByName_LastRecord(benchmark::State& state)
{
    Search(state, MakeStationRecord(RecordCount - 1).Name, RecordLayout::Size);
}

void BM_FindByName_Absent(benchmark::State& state)
{
    Search(state, MakeAbsentStationName(RecordCount - 1), 0);
}

void BM_Reference_ReadRecordFile(benchmark::State& state)
{
    const auto& path = Records().Path;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadFileSequentially(path));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * std::filesystem::file_size(path));
}

} // namespace

BENCHMARK(BM_Reference_ReadRecordFile)->UseRealTime();
BENCHMARK(BM_FindByName_LastRecord)->UseRealTime();
BENCHMARK(BM_FindByName_Absent)->UseRealTime();

BENCHMARK_MAIN();
