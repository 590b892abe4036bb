// The statistics of a loaded million-QSO log: the counting alone, after its load. A log of
// gen_adif.py, with hundreds of thousands of distinct callsigns, is the hard case.
// Whole-process figures of `tallyscope-cli stats` against `dump` come from time_stats.sh.
//
//   bench_stats [LOG] [benchmark options]   (LoadedLog.h)
#include <benchmark/benchmark.h>

#include "LoadedLog.h"
#include "check/Statistics.h"

namespace {

void BM_LoadLog(benchmark::State& state) {
    for (auto _ : state) {
        LogDocument document;
        NoJobProgress progress;
        if (!IsLoaded(document.Load(BenchLogPath(), progress).outcome))
            state.SkipWithError("the log does not load");
    }
}
BENCHMARK(BM_LoadLog)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CountStatistics(benchmark::State& state) {
    const LogDocument& log = LoadedBenchLog();
    NoJobProgress progress;
    for (auto _ : state) {
        const auto statistics = log.CountStatistics(progress);
        if (!statistics) {
            state.SkipWithError("Not enough data for calculation.");
            return;
        }
        state.SetItemsProcessed(state.items_processed() + statistics->qsos);
        state.counters["callsigns"] = statistics->uniqueCallsigns;
        state.counters["bands"] = static_cast<double>(statistics->bands.size());
    }
}
BENCHMARK(BM_CountStatistics)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksOnLog(argc, argv);  // upper-casing follows the locale, as in the program
}
