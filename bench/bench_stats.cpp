// The statistics of a loaded million-QSO log: the counting alone, beside the load it follows.
//
//   bench_stats [LOG] [benchmark options]
//
// LOG is loaded as the program loads it (for instance the output of
// `python3 ../shared/bench/gen_adif.py 1000000`, whose hundreds of thousands of distinct
// callsigns are the hard case); without one, a log of a million QSOs from tallyscope-genlog
// is written into the temporary folder first. Whole-process figures of `tallyscope-cli
// stats` against `dump` come from time_stats.sh.
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "adif/LoadLog.h"
#include "adif/LogTable.h"
#include "base/JobProgress.h"
#include "check/Statistics.h"
#include "table/HeadlessGrid.h"

namespace {

std::string g_logPath;

std::string GeneratedLog() {
    const std::string path = "/tmp/tallyscope-bench-1000000.adi";
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return path;
    }
    const std::string command = std::string(TALLYSCOPE_GENLOG) + " 1000000 > " + path;
    if (std::system(command.c_str()) != 0)
        std::abort();
    return path;
}

std::unique_ptr<HeadlessGrid> Load() {
    auto grid = std::make_unique<HeadlessGrid>();
    SetupEmptyLogTable(*grid->Cells().Write());
    NoJobProgress progress;
    if (!IsLoaded(LoadLog(*grid, g_logPath, progress).outcome)) {
        std::fprintf(stderr, "bench_stats: cannot load %s\n", g_logPath.c_str());
        std::exit(1);
    }
    return grid;
}

void BM_LoadLog(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Load());
}
BENCHMARK(BM_LoadLog)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CountStatistics(benchmark::State& state) {
    static const std::unique_ptr<HeadlessGrid> grid = Load();
    NoJobProgress progress;
    for (auto _ : state) {
        const auto statistics = CountStatistics(grid->Cells(), progress);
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
    std::setlocale(LC_ALL, "");  // upper-casing follows the locale, as in the program
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-' && g_logPath.empty())
            g_logPath = argv[i];
        else
            args.push_back(argv[i]);
    }
    if (g_logPath.empty())
        g_logPath = GeneratedLog();
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
