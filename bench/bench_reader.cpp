// Reading generated logs into a table, the work of `tallyscope-cli dump` without
// the output. Whole-process figures (time, peak memory, scaling) come from time_dump.sh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "adif/AdifReader.h"
#include "adif/LogTable.h"
#include "table/CellStore.h"

namespace {

// A generated log of `qsos` records, written once per size into the temporary folder.
std::string GeneratedLog(long long qsos) {
    const std::string path = "/tmp/tallyscope-bench-" + std::to_string(qsos) + ".adi";
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return path;
    }
    const std::string command = std::string(TALLYSCOPE_GENLOG) + " " + std::to_string(qsos) + " > " + path;
    if (std::system(command.c_str()) != 0) std::abort();
    return path;
}

void BM_LoadLog(benchmark::State& state) {
    const std::string path = GeneratedLog(state.range(0));
    for (auto _ : state) {
        CellStore cells;
        SetupEmptyLogTable(*cells.Write());
        CAdifReader reader;
        reader.Attach(&cells, nullptr);
        if (reader.Load(path, true) != LoadOutcome::Loaded) state.SkipWithError("load failed");
        AddLineNumberColumn(cells);
        benchmark::DoNotOptimize(cells.Read()->GetRowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadLog)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A log whose every record names a field of its own (F0, F1, ...): the first pass collects
// as many names as there are records, and the table they ask for is refused. The time grows
// with the number of names, not with its square.
void BM_RefuseOwnNamePerRecord(benchmark::State& state) {
    const long long records = state.range(0);
    const std::string path = "/tmp/tallyscope-bench-own-names-" + std::to_string(records) + ".adi";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        for (long long i = 0; i < records; ++i) std::fprintf(f, "<CALL:4>W1AW<F%lld:1>x<EOR>\n", i);
        std::fclose(f);
    }
    for (auto _ : state) {
        CellStore cells;
        CAdifReader reader;
        reader.Attach(&cells, nullptr);
        reader.SetMemoryLimit(1);
        if (reader.Load(path, true) != LoadOutcome::TooLarge) state.SkipWithError("not refused");
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_RefuseOwnNamePerRecord)
    ->Arg(10000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond);

}  // namespace
