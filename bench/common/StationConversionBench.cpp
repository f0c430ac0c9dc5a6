// Converting one very large station data file (690 000 lines, about 50 MB)
// as the updater does: into a folder without station files, and once more
// into the folder it produced, where every station is found and rewritten.

#include "bench/common/StationData.h"
#include "common/stationdata/StationConversion.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr std::size_t LineCount = 690000;

// The top node, provinces of 20 cities, cities of 40 stations.
std::vector<std::string> makeStationText()
{
    std::vector<std::string> lines{TopNodeName};
    lines.reserve(LineCount);
    for (std::size_t station = 0; lines.size() < LineCount; ++station) {
        if (station % 800 == 0)
            lines.push_back("\t" + makeAbsentStationName(station));
        if (station % 40 == 0 && lines.size() < LineCount)
            lines.push_back("\t\t" + makeAbsentStationName(station + 1));
        if (lines.size() < LineCount) {
            const StationRecord rec = makeStationRecord(station);
            lines.push_back("\t\t\t" + rec.name + ",http://g.example.cn/" + std::to_string(station) + ",mms://s.example.cn/"
                            + std::to_string(station) + "," + std::to_string(rec.playType));
        }
    }
    return lines;
}

const std::vector<std::string>& stationText()
{
    static const std::vector<std::string> lines = makeStationText();
    return lines;
}

std::size_t textBytes(const std::vector<std::string>& lines)
{
    std::size_t bytes = 0;
    for (const std::string& line : lines)
        bytes += line.size() + 2;
    return bytes;
}

// The window repaints and takes clicks only when progress is reported: the
// longest stretch without a report is how long it may stand still.
class ProgressGaps {
public:
    ProgressFn callback()
    {
        m_last = Clock::now();
        return [this](int, int) {
            const Clock::time_point now = Clock::now();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        };
    }
    void finish() { m_longest = std::max(m_longest, Clock::now() - m_last); }
    double longestMilliseconds() const { return std::chrono::duration<double, std::milli>(m_longest).count(); }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_last;
    Clock::duration m_longest{};
};

void BM_ConvertIntoAnEmptyFolder(benchmark::State& state)
{
    const std::vector<std::string>& lines = stationText();
    ProgressGaps gaps;
    for (auto _ : state) {
        state.PauseTiming();
        TempDir dir;
        state.ResumeTiming();
        convertStationText(dir.path(), lines, gaps.callback());
        gaps.finish();
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["MB"] = static_cast<double>(textBytes(lines)) / 1e6;
    state.counters["longest ms without progress"] = gaps.longestMilliseconds();
}

void BM_ConvertAgainIntoItsOwnResult(benchmark::State& state)
{
    const std::vector<std::string>& lines = stationText();
    TempDir dir;
    convertStationText(dir.path(), lines);
    ProgressGaps gaps;
    for (auto _ : state) {
        convertStationText(dir.path(), lines, gaps.callback());
        gaps.finish();
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["longest ms without progress"] = gaps.longestMilliseconds();
}

// A 10 000-station text into a folder whose record file holds 100 000
// stations, half of the text's stations among them.
constexpr std::size_t ExistingRecords = 100000;
constexpr std::size_t TextStations = 10000;

void writeRecords(const std::filesystem::path& folder)
{
    StationRecordFile records(folder / "dtlb.dat", StationRecordFile::Mode::Create);
    for (std::size_t i = 0; i < ExistingRecords; ++i)
        records.appendRecord(makeStationRecord(i));
}

std::vector<std::string> tenThousandStations()
{
    std::vector<std::string> lines{TopNodeName, "\tGroup"};
    for (std::size_t i = 0; i < TextStations; ++i) {
        // Every other station is one the record file already has.
        const std::size_t index = i % 2 == 0 ? i * 10 : ExistingRecords + i;
        const StationRecord rec = makeStationRecord(index);
        lines.push_back("\t\t" + rec.name + ",http://g.example.cn/,mms://s.example.cn/" + std::to_string(i) + ",2");
    }
    return lines;
}

void BM_ConvertTenThousandStationsIntoAHundredThousandRecords(benchmark::State& state)
{
    const std::vector<std::string> lines = tenThousandStations();
    for (auto _ : state) {
        state.PauseTiming();
        TempDir dir;
        writeRecords(dir.path());
        state.ResumeTiming();
        convertStationText(dir.path(), lines);
    }
}

// The same records stored by looking each station up with a scan of the
// whole file, for comparison.
void BM_StoreTenThousandStationsByPlainScan(benchmark::State& state)
{
    const std::vector<std::string> lines = tenThousandStations();
    for (auto _ : state) {
        state.PauseTiming();
        TempDir dir;
        writeRecords(dir.path());
        StationRecordFile records(dir.path() / "dtlb.dat", StationRecordFile::Mode::ReadWrite);
        state.ResumeTiming();
        for (std::size_t i = 2; i < lines.size(); ++i)
            storeStationLine(lines[i], records);
    }
}

} // namespace

BENCHMARK(BM_ConvertTenThousandStationsIntoAHundredThousandRecords)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_StoreTenThousandStationsByPlainScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ConvertIntoAnEmptyFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ConvertAgainIntoItsOwnResult)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
