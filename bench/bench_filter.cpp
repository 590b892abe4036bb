// The filter bar's filters on a loaded million-QSO log: parsing a filter and judging every
// row of the log on the pool, for a plain text in every field, comparisons of each kind and a
// filter of several terms. The time is the wall-clock time (the rows are judged on several
// threads); the filter bar needs it well below 0.3 s.
//
//   bench_filter [LOG] [benchmark options]   (LoadedLog.h)
#include <benchmark/benchmark.h>

#include <string>

#include "LoadedLog.h"
#include "table/RowFilter.h"

namespace {

void BM_Filter(benchmark::State& state, const char* text) {
    const auto table = LoadedBenchLog().Cells().Read();
    std::size_t passing = 0;
    for (auto _ : state) {
        std::string error;
        const std::optional<RowFilter> filter = RowFilter::Parse(text, *table, {}, error);
        if (!filter) {
            state.SkipWithError(error.c_str());
            break;
        }
        passing = MatchingRows(*table, *filter, table->GetFixedRowCount(), table->GetRowCount()).size();
    }
    state.counters["rows"] = table->GetRowCount() - 1;
    state.counters["passing"] = static_cast<double>(passing);
}

BENCHMARK_CAPTURE(BM_Filter, text_absent, "QX9QXQ")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Filter, text_common, "dl")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Filter, call_glob, "CALL=K1*")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Filter, band_equal, "BAND=20M")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Filter, date_from, "QSO_DATE>=20200101")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Filter, freq_below, "FREQ<10")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Filter, several, "BAND=20M MODE!=FT8 QSO_DATE>=20200101 k")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksOnLog(argc, argv); }
