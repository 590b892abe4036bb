// A copy of every cell of a loaded million-QSO log, as Ctrl+A and Ctrl+Shift+C in the grid
// make it: the field names, then the rows in blocks of 65536, each formatted on the pool as
// tab-separated text and an HTML table and appended to the two texts for the clipboard. The
// time is the wall-clock time; the grid needs it below 2 s.
//
//   bench_copy [LOG] [benchmark options]   (LoadedLog.h)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "LoadedLog.h"
#include "table/CellsText.h"

namespace {

void BM_CopyAll(benchmark::State& state) {
    const auto table = LoadedBenchLog().Cells().Read();
    std::vector<int> rows(static_cast<std::size_t>(table->GetRowCount() - 1));
    std::iota(rows.begin(), rows.end(), 1);
    std::vector<int> columns(static_cast<std::size_t>(table->GetColumnCount() - 1));
    std::iota(columns.begin(), columns.end(), 1);
    std::size_t tsvBytes = 0, htmlBytes = 0;
    for (auto _ : state) {
        std::string tsv, html;
        CellsText text;
        BeginCellsText(text);
        AppendCellNames(*table, columns, text);
        for (std::size_t done = 0; done < rows.size();) {
            const std::size_t count = std::min<std::size_t>(65536, rows.size() - done);
            AppendCellRows(*table, rows.data() + done, count, columns, text);
            done += count;
            tsv += text.tsv;
            html += text.html;
            text = {};
        }
        EndCellsText(text);
        html += text.html;
        tsvBytes = tsv.size();
        htmlBytes = html.size();
        benchmark::DoNotOptimize(tsv.data());
        benchmark::DoNotOptimize(html.data());
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["tsv_MB"] = static_cast<double>(tsvBytes) / 1e6;
    state.counters["html_MB"] = static_cast<double>(htmlBytes) / 1e6;
}

BENCHMARK(BM_CopyAll)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksOnLog(argc, argv); }
