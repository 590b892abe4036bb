// What tallyscope-cli dump adds to the load: every cell of a loaded log formatted as TSV and
// written to /dev/null, on the pool as the command does it (run it under taskset to see one
// or two processors). The load itself is not timed.
//
//   bench_dump [LOG] [benchmark options]   (LoadedLog.h)
#include <benchmark/benchmark.h>

#include <cstdio>

#include "LoadedLog.h"
#include "export/TsvWriter.h"

namespace {

void BM_WriteTsv(benchmark::State& state) {
    const auto table = LoadedBenchLog().Cells().Read();
    std::FILE* out = std::fopen("/dev/null", "wb");
    for (auto _ : state)
        if (!WriteTsv(*table, out)) state.SkipWithError("cannot write to /dev/null");
    std::fclose(out);
    state.SetItemsProcessed(state.iterations() * table->GetRowCount());
}
BENCHMARK(BM_WriteTsv)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksOnLog(argc, argv); }
