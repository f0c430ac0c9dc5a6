// Converting one very large station data file (690 000 lines, about 50 MB)
// as the updater does: into a folder without station files, and once more
// into the folder it produced, where every station is found and rewritten.

#include "BenchTempDir.h"
#include "StationConversion.h"
#include "StationData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr std::size_t LineCount = 690000;

// The top node, provinces of 20 cities, cities of 40 stations.
std::vector<std::string> MakeStationText()
{
    std::vector<std::string> lines{TopNodeName};
    lines.reserve(LineCount);
    for (std::size_t station = 0; lines.size() < LineCount; ++station) {
        if (station % 800 == 0)
            lines.push_back("\t" + MakeAbsentStationName(station));
        if (station % 40 == 0 && lines.size() < LineCount)
            lines.push_back("\t\t" + MakeAbsentStationName(station + 1));
        if (lines.size() < LineCount) {
            const TRadioInfo rec = MakeStationRecord(station);
            lines.push_back("\t\t\t" + rec.Name + ",http://g.example.cn/" + std::to_string(station) + ",mms://s.example.cn/"
                            + std::to_string(station) + "," + std::to_string(rec.PlayType));
        }
    }
    return lines;
}

const std::vector<std::string>& StationText()
{
    static const std::vector<std::string> lines = MakeStationText();
    return lines;
}

std::size_t TextBytes(const std::vector<std::string>& lines)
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
    ProgressFn Callback()
    {
        FLast = Clock::now();
        return [this](int, int) {
            const Clock::time_point now = Clock::now();
            FLongest = std::max(FLongest, now - FLast);
            FLast = now;
        };
    }
    void Finish() { FLongest = std::max(FLongest, Clock::now() - FLast); }
    double LongestMilliseconds() const { return std::chrono::duration<double, std::milli>(FLongest).count(); }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point FLast;
    Clock::duration FLongest{};
};

void BM_ConvertIntoAnEmptyFolder(benchmark::State& state)
{
    const std::vector<std::string>& lines = StationText();
    ProgressGaps gaps;
    for (auto _ : state) {
        state.PauseTiming();
        BenchTempDir dir;
        state.ResumeTiming();
        ConvertStationText(dir.Path(), lines, gaps.Callback());
        gaps.Finish();
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["MB"] = static_cast<double>(TextBytes(lines)) / 1e6;
    state.counters["longest ms without progress"] = gaps.LongestMilliseconds();
}

void BM_ConvertAgainIntoItsOwnResult(benchmark::State& state)
{
    const std::vector<std::string>& lines = StationText();
    BenchTempDir dir;
    ConvertStationText(dir.Path(), lines);
    ProgressGaps gaps;
    for (auto _ : state) {
        ConvertStationText(dir.Path(), lines, gaps.Callback());
        gaps.Finish();
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["longest ms without progress"] = gaps.LongestMilliseconds();
}

} // namespace

BENCHMARK(BM_ConvertIntoAnEmptyFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ConvertAgainIntoItsOwnResult)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
