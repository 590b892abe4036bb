// Find on a loaded million-QSO log: a search for a text that no cell holds walks every cell
// of every row, with and without case, in part or whole, for an ASCII and a UTF-8 text.
//
//   bench_find [LOG] [benchmark options]   (LoadedLog.h)
#include <benchmark/benchmark.h>

#include <string>

#include "LoadedLog.h"
#include "table/FindText.h"

namespace {

// A whole walk for a text that no cell holds: downwards from the top, upwards from the end.
// The time is the wall-clock time of the search (it runs on several threads).
void BM_FindAbsent(benchmark::State& state, const char* text, std::uint32_t flags) {
    const auto table = LoadedBenchLog().Cells().Read();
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
    return RunBenchmarksOnLog(argc, argv);  // lower-casing follows the locale, as in the program
}
