// Find on a loaded million-QSO log: a search for a text that no cell holds walks every cell
// of every row, with and without case, in part or whole, for an ASCII and a UTF-8 text.
//
//   bench_find [LOG] [benchmark options]
//
// LOG is loaded as the program loads it (for instance the output of
// `python3 ../shared/bench/gen_adif.py 1000000`); without one, a log of a million QSOs from
// tallyscope-genlog is written into the temporary folder first.
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "adif/LoadLog.h"
#include "adif/LogTable.h"
#include "base/JobProgress.h"
#include "table/FindText.h"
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

HeadlessGrid& Log() {
    static HeadlessGrid* grid = [] {
        auto* g = new HeadlessGrid;
        SetupEmptyLogTable(*g->Cells().Write());
        NoJobProgress progress;
        if (LoadLog(*g, g_logPath, progress).outcome != LoadOutcome::Loaded) {
            std::fprintf(stderr, "bench_find: cannot load %s\n", g_logPath.c_str());
            std::exit(1);
        }
        return g;
    }();
    return *grid;
}

// A whole walk for a text that no cell holds: downwards from the top, upwards from the end.
// The time is the wall-clock time of the search (it runs on several threads).
void BM_FindAbsent(benchmark::State& state, const char* text, std::uint32_t flags) {
    const auto table = Log().Cells().Read();
    std::size_t cells = 0, bytes = 0;
    for (int r = 0; r < table->GetRowCount(); ++r) {
        for (int c = 0; c < table->GetColumnCount(); ++c) {
            const std::size_t size = table->GetItemTextView(r, c).size();
            cells += size > 0;
            bytes += size;
        }
    }
    for (auto _ : state) {
        const bool upward = (flags & SearchUp) != 0;
        std::string findText = upward ? text : "";
        std::int32_t findRow = upward ? table->GetRowCount() : 0;
        if (FindNext(*table, {flags, text}, findText, findRow)) {
            state.SkipWithError("the text is in the log");
            break;
        }
    }
    state.counters["rows"] = table->GetRowCount() - 1;
    state.counters["columns"] = table->GetColumnCount();
    state.counters["filled_cells"] = static_cast<double>(cells);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

BENCHMARK_CAPTURE(BM_FindAbsent, part_caseless, "QX9QXQ", 0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FindAbsent, part_case, "QX9QXQ", MatchCase)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FindAbsent, whole_caseless, "QX9QXQ", MatchWholeWord)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FindAbsent, whole_case, "QX9QXQ", MatchWholeWord | MatchCase)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Ü in the text: only cells with bytes beyond ASCII can hold it.
BENCHMARK_CAPTURE(BM_FindAbsent, utf8_part_caseless, "M\xC3\x9CLLERQX", 0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FindAbsent, upwards_part_caseless, "QX9QXQ", SearchUp)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");  // lower-casing follows the locale, as in the program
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
