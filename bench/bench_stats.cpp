// The statistics of a million-QSO log: the counting alone, on a log loaded once, beside the
// load it follows. The log is $TALLYSCOPE_BENCH_LOG when set (for instance one written by
// the shared gen_adif.py, with hundreds of thousands of distinct callsigns), else one that
// tallyscope-genlog writes. Whole-process figures of `tallyscope-cli stats` against `dump`
// come from time_stats.sh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "adif/LoadLog.h"
#include "adif/LogTable.h"
#include "base/JobProgress.h"
#include "check/Statistics.h"
#include "table/HeadlessGrid.h"

namespace {

std::string LogPath() {
    if (const char* path = std::getenv("TALLYSCOPE_BENCH_LOG")) return path;
    const std::string path = "/tmp/tallyscope-bench-1000000.adi";
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return path;
    }
    const std::string command = std::string(TALLYSCOPE_GENLOG) + " 1000000 > " + path;
    if (std::system(command.c_str()) != 0) std::abort();
    return path;
}

std::unique_ptr<HeadlessGrid> Load(const std::string& path) {
    auto grid = std::make_unique<HeadlessGrid>();
    SetupEmptyLogTable(*grid->Cells().Write());
    NoJobProgress progress;
    if (!IsLoaded(LoadLog(*grid, path, progress).outcome)) return nullptr;
    return grid;
}

void BM_LoadLog(benchmark::State& state) {
    const std::string path = LogPath();
    for (auto _ : state) {
        const auto grid = Load(path);
        if (!grid) state.SkipWithError("the log does not load");
    }
}
BENCHMARK(BM_LoadLog)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CountStatistics(benchmark::State& state) {
    static const auto grid = Load(LogPath());
    if (!grid) {
        state.SkipWithError("the log does not load");
        return;
    }
    NoJobProgress progress;
    int rows = 0;
    for (auto _ : state) {
        const auto statistics = CountStatistics(grid->Cells(), progress);
        if (!statistics) state.SkipWithError("not enough data for calculation");
        rows = statistics ? statistics->qsos : 0;
        state.counters["callsigns"] = statistics ? statistics->uniqueCallsigns : 0;
        state.counters["bands"] = statistics ? static_cast<double>(statistics->bands.size()) : 0;
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_CountStatistics)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
