// The duplicates of a loaded log, headless: finding them (each record's key on the pool, the
// sort, the walk over each key's records), beside the log's load; with and without mode
// groups and with the window at 0. The log of the speed target is the realistic million-QSO
// log with 5 % duplicates planted (bench/plant_duplicates.py); whole-process figures of
// `tallyscope-cli dupes` against `dump` and the floor come from bench/time_dupes.sh.
//   bench_duplicates [LOG] [benchmark options]   (LoadedLog.h)
#include <benchmark/benchmark.h>

#include "LoadedLog.h"
#include "table/CellTable.h"
#include "validate/Duplicates.h"

namespace {

void BM_LoadLog(benchmark::State& state) {
    for (auto _ : state) {
        LogDocument document;
        NoJobProgress progress;
        if (!IsLoaded(document.Load(BenchLogPath(), progress).outcome)) state.SkipWithError("the log does not load");
    }
}
BENCHMARK(BM_LoadLog)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void FindIn(benchmark::State& state, const DuplicateRule& rule) {
    const LogDocument& log = LoadedBenchLog();
    const auto table = log.Cells().Read();
    Duplicates found;
    for (auto _ : state) {
        found = FindDuplicates(*table, rule);
        benchmark::DoNotOptimize(found.byRow.data());
    }
    long long exact = 0;
    for (const Duplicate& d : found.byRow) exact += d.exact;
    state.SetItemsProcessed(state.iterations() * found.records);
    state.counters["duplicates"] = static_cast<double>(found.byRow.size());
    state.counters["exact"] = static_cast<double>(exact);
    state.counters["not_compared"] = found.notCompared;
    // What the finding keeps beside the table, a byte count per record.
    state.counters["result_B_per_record"] =
        static_cast<double>(found.byRow.capacity() * sizeof(Duplicate)) / std::max(1, found.records);
}

void BM_FindDuplicates(benchmark::State& state) { FindIn(state, DuplicateRule{}); }
BENCHMARK(BM_FindDuplicates)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindDuplicatesByModeGroup(benchmark::State& state) { FindIn(state, DuplicateRule{15, true}); }
BENCHMARK(BM_FindDuplicatesByModeGroup)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindDuplicatesSameTime(benchmark::State& state) { FindIn(state, DuplicateRule{0, false}); }
BENCHMARK(BM_FindDuplicatesSameTime)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksOnLog(argc, argv); }
