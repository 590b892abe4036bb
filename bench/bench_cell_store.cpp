// What one access to the cell store costs a thread that is alone with it: a read access
// (taken per paint and per batch of a job), a write access that changes nothing, and, as the
// floor in the same run, the bare shared lock the store is built on.
#include <benchmark/benchmark.h>

#include <shared_mutex>

#include "table/CellStore.h"

namespace {

void BM_SharedLockFloor(benchmark::State& state) {
    std::shared_mutex mutex;
    int rows = 0;
    for (auto _ : state) {
        std::shared_lock<std::shared_mutex> lock(mutex);
        benchmark::DoNotOptimize(++rows);
    }
}
BENCHMARK(BM_SharedLockFloor);

void BM_ReadAccess(benchmark::State& state) {
    CellStore store;
    store.Write()->SetRowCount(3);
    int rows = 0;
    for (auto _ : state) {
        auto table = store.Read();
        rows += table->GetRowCount();
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ReadAccess);

void BM_WriteAccess(benchmark::State& state) {
    CellStore store;
    for (auto _ : state) {
        auto table = store.Write();
        benchmark::DoNotOptimize(table->GetRowCount());
    }
}
BENCHMARK(BM_WriteAccess);

}  // namespace

BENCHMARK_MAIN();
