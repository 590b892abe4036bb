// The Charts window's work on a loaded million-QSO log, beside its load: the counting behind
// every chart and the matrix (on the pool), each chart made and drawn at the window's size,
// the DXCC matrix laid out and drawn, the filter a click sets found over every row, and the
// QSO grid showing and painting what a click found.
//
//   bench_charts [LOG] [benchmark options]   (LoadedLog.h; the offscreen platform)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableView>
#include <memory>

#include "LoadedLog.h"
#include "app/ChartLook.h"
#include "app/CountCharts.h"
#include "app/DxccMatrixModel.h"
#include "check/CountFilters.h"
#include "check/LogCounts.h"
#include "grid/GridCtrl.h"
#include "table/RowFilter.h"
#include "table/RowView.h"

namespace {

// Views and images both take this size, so each benchmark paints about the same area.
constexpr QSize kShown(940, 520);  // a chart page of the window at its first size

// Counted on the first call and kept for the process. The benchmarks that use it call it before
// their timed loop, so neither the load nor the counting enters their figures, and references into
// the result stay valid.
const LogCounts& Counts() {
    static const LogCounts counts = [] {
        NoJobProgress progress;
        return *LoadedBenchLog().CountLog(progress);
    }();
    return counts;
}

void BM_LoadLog(benchmark::State& state) {
    for (auto _ : state) {
        // A document of its own for every iteration, not the shared one, which is loaded only
        // once. It is destroyed inside the loop, so freeing the table counts towards the time as
        // well.
        LogDocument document;
        NoJobProgress progress;
        if (!IsLoaded(document.Load(BenchLogPath(), progress).outcome))
            state.SkipWithError("the log does not load");
    }
}
// The fixed count keeps the library from choosing how often to repeat a long load.
BENCHMARK(BM_LoadLog)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CountLog(benchmark::State& state) {
    const LogDocument& log = LoadedBenchLog();
    NoJobProgress progress;
    for (auto _ : state) {
        const std::optional<LogCounts> counts = log.CountLog(progress);
        // The total grows with each iteration: four passes over 1000000 QSOs give 4000000 items,
        // from which the library works out the rate. The counters below are simply overwritten by
        // each pass.
        state.SetItemsProcessed(state.items_processed() + counts->qsos);
        state.counters["bands"] = static_cast<double>(counts->bands.size());
        state.counters["modes"] = static_cast<double>(counts->modes.size());
        state.counters["months"] = static_cast<double>(counts->months.size());
        state.counters["entities"] = static_cast<double>(counts->dxcc.rows.size());
    }
}
// Wall-clock time, because the CPU time of the calling thread would leave out what the pool's
// threads do.
BENCHMARK(BM_CountLog)->Unit(benchmark::kMillisecond)->UseRealTime();

// Made, laid out and painted once, as a page of the window shows it first.
void DrawChart(benchmark::State& state,
               QChart* (*make)(const LogCounts&, const ChartLook&, const FilterSink&)) {
    const LogCounts& counts = Counts();
    QWidget owner;
    const ChartLook look = LoadChartLook(owner);
    QImage image(kShown, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QChartView view;
        view.resize(kShown);
        // The view takes ownership of the chart and deletes it at the end of the iteration, so
        // making and freeing a chart are both timed. The filter sink does nothing, as nothing
        // clicks here.
        view.setChart(make(counts, look, [](const std::string&) {}));
        // Declared after the view and so destroyed first, which ends the painting on the shared
        // image before the next iteration opens a new painter on it.
        QPainter painter(&image);
        view.render(&painter);
    }
}
void BM_DrawBandChart(benchmark::State& state) { DrawChart(state, MakeBandChart); }
void BM_DrawModeChart(benchmark::State& state) { DrawChart(state, MakeModeChart); }
void BM_DrawYearChart(benchmark::State& state) { DrawChart(state, MakeYearChart); }
void BM_DrawMonthChart(benchmark::State& state) { DrawChart(state, MakeMonthChart); }
BENCHMARK(BM_DrawBandChart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawModeChart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawYearChart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawMonthChart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawDxccMatrix(benchmark::State& state) {
    // The model takes shared counts, so one copy is made here, outside the timing, and serves
    // every iteration.
    const auto counts = std::make_shared<const LogCounts>(Counts());
    QWidget owner;
    const ChartLook look = LoadChartLook(owner);
    QImage image(kShown, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QTableView view;
        view.resize(kShown);
        CDxccMatrixModel model(counts, look);
        CDxccSortModel sort;
        sort.setSourceModel(&model);
        // Without this the proxy's sort role would be the display role, the text shown in the
        // cells.
        sort.setSortRole(Qt::UserRole);
        view.setModel(&sort);
        // Enabling sorting already sorts by the header's current indicator; the next call then
        // settles on the first column, ascending.
        view.setSortingEnabled(true);
        view.sortByColumn(0, Qt::AscendingOrder);
        // Columns come before rows, since the height of a row with wrapped text depends on the
        // column widths.
        view.resizeColumnsToContents();
        view.resizeRowsToContents();
        QPainter painter(&image);
        view.render(&painter);
    }
}
BENCHMARK(BM_DrawDxccMatrix)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rows a click's filter lets through: parsed and judged on the pool over every QSO.
void FindClicked(benchmark::State& state, const std::string& filter) {
    const auto table = LoadedBenchLog().Cells().Read();
    FilterOptions options;
    // Worked out once before the loop, so the figure holds only the parsing and the judging of
    // rows. BM_ClickShowsTheBandsQsos does this step inside its loop.
    options.forms = CountFilterForms(*table);
    for (auto _ : state) {
        std::string error;
        const std::optional<RowFilter> parsed = RowFilter::Parse(filter, *table, options, error);
        if (!parsed) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Row 0 holds the field names, so judging starts at 1: with 1000000 QSOs the row count is
        // 1000001 and the rows judged are 1 to 1000000.
        const std::vector<int> rows = MatchingRows(*table, *parsed, 1, table->GetRowCount());
        state.counters["rows"] = static_cast<double>(rows.size());
    }
}
void BM_ClickOnABand(benchmark::State& state) {
    for (const BandCount& band : Counts().bands)
        if (band.band == "20M")
            return FindClicked(state, BandFilterText(band));
    state.SkipWithError("no 20M");
}
void BM_ClickOnAMonth(benchmark::State& state) {
    // The middle entry by integer division, for instance index 120 of 241 months.
    const PeriodCount& month = Counts().months[Counts().months.size() / 2];
    FindClicked(state, MonthFilterText(month.year, month.month));
}
void BM_ClickOnAMatrixCell(benchmark::State& state) {
    const LogCounts& counts = Counts();
    for (const BandCount& band : counts.bands)
        if (band.band == "20M")
            return FindClicked(state, DxccFilterText(*counts.dxcc.rows.front().entity, &band));
}
BENCHMARK(BM_ClickOnABand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole answer to a click on the 20M bar: its rows found, shown by the QSO grid, painted.
void BM_ClickShowsTheBandsQsos(benchmark::State& state) {
    LogDocument& log = LoadedBenchLog();
    std::string filter;
    for (const BandCount& band : Counts().bands)
        if (band.band == "20M")
            filter = BandFilterText(band);
    CGridCtrl grid(log.Cells());
    grid.resize(kShown);
    QImage image(kShown, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Declared outside the inner block so that it outlives the read access. That access must
        // end before the grid paints, because a paint takes its own, and a thread may not lock a
        // std::shared_mutex that it already holds.
        RowView view;
        {
            const auto table = log.Cells().Read();
            FilterOptions options;
            options.forms = CountFilterForms(*table);
            std::string error;
            const std::optional<RowFilter> parsed = RowFilter::Parse(filter, *table, options, error);
            view = RowView(*table, MatchingRows(*table, *parsed, 1, table->GetRowCount()));
        }
        grid.SetRowView(std::move(view));
        QPainter painter(&image);
        grid.render(&painter);
        // Read back from the grid, since the local view has been moved from.
        state.counters["rows"] = static_cast<double>(grid.GetRowView().Rows().size());
    }
}
BENCHMARK(BM_ClickShowsTheBandsQsos)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClickOnAMonth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClickOnAMatrixCell)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when the QApplication is made, so it must be set before that. A
    // platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Removes the options Qt knows from argc and argv, leaving the log and the benchmark options
    // for the call below. It has to exist before any widget and outlive them all, so the
    // benchmarks run within its lifetime.
    QApplication app(argc, argv);
    return RunBenchmarksOnLog(argc, argv);
}
