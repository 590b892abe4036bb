// The grid widget on a log of a million QSOs and 21 columns: painting a full 1920 x 1080
// view at the top, the middle and the end; auto-sizing every column over every row (checked
// against measuring every distinct text); fitting the columns to the width; and the memory
// the view itself takes, for a thousand rows and for a million.
//
//   bench_grid [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <unistd.h>

#include "grid/CellText.h"
#include "grid/ColumnSizing.h"
#include "grid/GridCtrl.h"
#include "grid/GridFonts.h"

namespace {

// Counts only the log's rows; FillLog adds the header row, so the table holds one row more.
constexpr int kRows = 1000000;
// The order matters: FillLog addresses these columns by number, so 5 is FREQ and 20 is COMMENT. A
// field inserted here shifts the numbers in its put calls.
const char* const kFields[] = {"Line",     "CALL",    "QSO_DATE", "TIME_ON",   "TIME_OFF",
                               "FREQ",     "BAND",    "MODE",     "RST_SENT",  "RST_RCVD",
                               "NAME",     "QTH",     "GRIDSQUARE", "COUNTRY", "DXCC",
                               "CQZ",      "ITUZ",    "TX_PWR",   "OPERATOR",  "MY_GRIDSQUARE",
                               "COMMENT"};
constexpr int kColumns = sizeof(kFields) / sizeof(kFields[0]);

// A loaded log: header row, "Line" column, texts of the kinds real logs hold.
void FillLog(CellTable& table, int rows) {
    static const char* const kNames[] = {"Hans", "Maria", "Bob", "Jean-Pierre", "Li", "Olga",
                                         "Krzysztof", "Ana", "Tom", "Wolfgang"};
    static const char* const kQths[] = {"Berlin", "Lyon", "Springfield", "Kraków", "Osaka",
                                        "São Paulo", "Reykjavík", "Rome", "Perth", "Oslo"};
    static const char* const kCountries[] = {"Germany", "France", "United States", "Poland",
                                             "Japan", "Brazil", "Iceland", "Italy", "Australia",
                                             "Norway"};
    static const char* const kModes[] = {"FT8", "SSB", "CW", "FT4", "RTTY"};
    static const char* const kBands[] = {"160M", "80M", "40M", "20M", "15M", "10M", "2M"};
    // The fixed seed gives the same rows in every run, so timings and widths can be compared
    // between runs.
    std::mt19937 random(42);
    table.SetColumnCount(kColumns);
    table.SetRowCount(rows + 1);
    table.SetFixedRowCount(1);
    table.SetFixedColumnCount(1);
    for (int c = 0; c < kColumns; ++c) table.SetItemText(0, c, kFields[c]);
    char buffer[96];
    for (int r = 1; r <= rows; ++r) {
        // One draw per row feeds the varying columns, each taking its own quotient and remainder.
        // For n = 1000 the date is 20200706, the time 164100, the band "2M" (1000 % 7 = 6) and the
        // mode "CW" (142 % 5 = 2).
        const unsigned n = random();
        auto put = [&](int column, const char* text) { table.SetItemText(r, column, text); };
        std::snprintf(buffer, sizeof buffer, "%d", r);
        put(0, buffer);
        // n = 1000 gives "MM1AAA". When n is a multiple of 3 the last character is '\0', which
        // ends the text early and leaves a call of five characters.
        std::snprintf(buffer, sizeof buffer, "%c%c%u%c%c%c", 'A' + n % 26, 'A' + n / 26 % 26,
                      n / 700 % 10, 'A' + n / 7000 % 26, 'A' + n / 190000 % 26,
                      n % 3 ? 'A' + n / 5000000 % 26 : '\0');
        put(1, buffer);
        std::snprintf(buffer, sizeof buffer, "20%02u%02u%02u", 10 + n % 15, 1 + n / 15 % 12,
                      1 + n / 180 % 28);
        put(2, buffer);
        std::snprintf(buffer, sizeof buffer, "%02u%02u%02u", n % 24, n / 24 % 60, n / 1440 % 60);
        put(3, buffer);
        put(4, buffer);
        // Up to a million different fractions make most texts here distinct, unlike the columns
        // drawn from short lists, so measuring a text only once saves little in this column.
        std::snprintf(buffer, sizeof buffer, "%u.%06u", 1 + n % 148, n / 148 % 1000000);
        put(5, buffer);
        put(6, kBands[n % 7]);
        put(7, kModes[n / 7 % 5]);
        put(8, n % 2 ? "59" : "599");
        put(9, n % 5 ? "-12" : "57");
        put(10, kNames[n / 35 % 10]);
        put(11, kQths[n / 350 % 10]);
        std::snprintf(buffer, sizeof buffer, "%c%c%u%u%c%c", 'A' + n % 18, 'A' + n / 18 % 18,
                      n / 324 % 10, n / 3240 % 10, 'a' + n / 32400 % 24, 'a' + n / 777600 % 24);
        put(12, buffer);
        // Uses the same index as the QTH, so that place and country match, as in Lyon and France.
        put(13, kCountries[n / 350 % 10]);
        std::snprintf(buffer, sizeof buffer, "%u", 1 + n % 520);
        put(14, buffer);
        std::snprintf(buffer, sizeof buffer, "%u", 1 + n % 40);
        put(15, buffer);
        std::snprintf(buffer, sizeof buffer, "%u", 1 + n % 90);
        put(16, buffer);
        std::snprintf(buffer, sizeof buffer, "%u", (n % 20 + 1) * 5);
        put(17, buffer);
        put(18, "DL1XYZ");
        put(19, "JO62qm");
        // From 0 to 10 pieces: none leaves the comment empty, 3 give "Nice signal tnx QSO tnx
        // QSO", and 10 give the longest text, 83 characters.
        const int words = n % 11;
        std::string comment;
        for (int w = 0; w < words; ++w) comment += w ? " tnx QSO" : "Nice signal";
        put(20, comment.c_str());
        // Every seventh row has a coloured FREQ cell, so painting also meets cells that differ
        // from the default look.
        if (r % 7 == 0) table.SetItemBkColour(r, 5, Rgb(250, 200, 220));
    }
}

// The second number in statm is the resident size in pages; with pages of 4096 bytes, 250 pages
// give 1000 kB. Returns 0 if the file cannot be opened or parsed.
long ResidentKilobytes() {
    long pages = 0, resident = 0;
    if (std::FILE* file = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(file);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// One grid with the log, shown with a viewport of exactly 1920 x 1080, made once.
CGridCtrl& LogGrid() {
    // Declared before the grid that is built on it, so that it is destroyed after the grid. The
    // callers fetch the grid ahead of their timed loops, which keeps the filling out of the
    // figures.
    static CellStore cells;
    static std::unique_ptr<CGridCtrl> grid = [] {
        auto made = std::make_unique<CGridCtrl>(cells);
        FillLog(*made->Cells().Write(), kRows);
        made->AutoSizeColumns(GVS_BOTH);
        made->resize(1920, 1080);
        made->show();
        QApplication::processEvents();
        // What frame and scroll bars take is known only once the grid is shown and laid out. The
        // second resize adds the difference: a viewport of 1906 x 1066 makes the widget 14 larger
        // each way.
        const QSize view = made->viewport()->size();
        made->resize(made->width() + 1920 - view.width(), made->height() + 1080 - view.height());
        QApplication::processEvents();
        return made;
    }();
    return *grid;
}

void BM_PaintFullView(benchmark::State& state) {
    CGridCtrl& grid = LogGrid();
    QScrollBar* bar = grid.verticalScrollBar();
    // Arguments 0, 1 and 2 become start, middle and end: with a maximum of 999 the bar goes to 0,
    // 499 and 999.
    bar->setValue(static_cast<int>(state.range(0) * static_cast<long long>(bar->maximum()) / 2));
    grid.horizontalScrollBar()->setValue(0);
    // repaint() paints before it returns, whereas update() would only queue a paint and merge
    // repeated requests.
    for (auto _ : state) grid.viewport()->repaint();
    state.counters["top_row"] = bar->value() + 1;
    state.counters["view_w"] = grid.viewport()->width();
    state.counters["view_h"] = grid.viewport()->height();
}
BENCHMARK(BM_PaintFullView)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"top_middle_end"})
    ->Unit(benchmark::kMillisecond);

// Every distinct text of every column shaped, nothing skipped: what auto-sizing must match.
std::vector<int> MeasureEveryText(const CellTable& table, const GridFonts& fonts) {
    std::vector<int> widths;
    for (int c = 0; c < table.GetColumnCount(); ++c) {
        int widest = 0;
        for (int segment = 0; segment < 2; ++segment) {
            // Segment 0 is the header, segment 1 the rows below it. Each has its own metrics and
            // its own map, because the same text can have another width in another font.
            const int begin = segment == 0 ? 0 : table.GetFixedRowCount();
            const int end = segment == 0 ? table.GetFixedRowCount() : table.GetRowCount();
            if (begin >= end) continue;
            const QFontMetrics& metrics = fonts.Metrics(DefaultCellKindFor(table, begin, c));
            std::unordered_map<std::string_view, int> seen;
            for (int r = begin; r < end; ++r) {
                const std::string_view text = table.GetItemTextView(r, c);
                // Only a text new to this segment is shaped; a repeated one costs just the lookup.
                // The keys are views of the table's texts, so the table must not change while the
                // map is in use.
                auto [it, added] = seen.try_emplace(text, 0);
                if (added) it->second = CellTextExtent(metrics, text, table.GetColumnFormat(c));
                widest = std::max(widest, it->second);
            }
        }
        widths.push_back(widest + 2 * kCellTextMarginX);
    }
    return widths;
}

void BM_AutoSizeColumns(benchmark::State& state) {
    CGridCtrl& grid = LogGrid();
    for (auto _ : state) grid.AutoSizeColumns(GVS_BOTH);
    std::vector<int> widths;
    std::vector<int> expected;
    {
        // The check runs after the timed loop and so does not count in the result.
        auto table = grid.Cells().Read();
        for (int c = 0; c < table->GetColumnCount(); ++c)
            widths.push_back(table->GetColumnWidth(c));
        GridFonts fonts;
        fonts.Update(*table);
        expected = MeasureEveryText(*table, fonts);
    }
    state.counters["exact"] = widths == expected ? 1 : 0;
    if (widths != expected)
        state.SkipWithError("auto-sized widths differ from measuring every text");
}
// With a fixed count the library does not call the function again to find one, which would repeat
// the slow check.
BENCHMARK(BM_AutoSizeColumns)->Unit(benchmark::kMillisecond)->Iterations(3);

// Changes the column widths of the shared grid. The paint benchmark is registered earlier, so in a
// full run it still sees the auto-sized widths.
void BM_ExpandColumnsToFit(benchmark::State& state) {
    CGridCtrl& grid = LogGrid();
    bool toggle = false;
    for (auto _ : state) {
        // The argument alternates, so no call merely repeats the one before it.
        grid.ExpandColumnsToFit(toggle);
        toggle = !toggle;
    }
    int sum = 0;
    for (int c = 0; c < kColumns; ++c) sum += grid.Cells().Read()->GetColumnWidth(c);
    // 0 means that the columns fill the viewport exactly; a negative value is the gap left over.
    state.counters["sum_minus_client"] = sum - grid.viewport()->width();
}
BENCHMARK(BM_ExpandColumnsToFit)->Unit(benchmark::kMicrosecond);

// What showing and using the view adds to the process beyond the cells themselves: painted
// everywhere, scrolled through, everything selected, one cell made visible.
void BM_ViewMemory(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    long added = 0;
    for (auto _ : state) {
        CellStore cells;
        CGridCtrl grid(cells);
        FillLog(*grid.Cells().Write(), rows);
        grid.AutoSizeColumns(GVS_BOTH);
        // Taken after filling and auto-sizing, so that the cells are not counted as part of the
        // view.
        const long before = ResidentKilobytes();
        grid.resize(1920, 1080);
        grid.show();
        QApplication::processEvents();
        QScrollBar* bar = grid.verticalScrollBar();
        for (int step = 0; step <= 10; ++step) {
            // Eleven stops from top to bottom. The division comes first, so a maximum of 999 ends
            // at 990.
            bar->setValue(bar->maximum() / 10 * step);
            grid.viewport()->repaint();
        }
        grid.SelectAllCells();
        grid.EnsureVisible(rows / 2, kColumns - 1);
        grid.viewport()->repaint();
        added = ResidentKilobytes() - before;
    }
    state.counters["rows"] = rows;
    state.counters["view_kB"] = added;
}
// Comparing view_kB for the two sizes shows whether the view's own memory grows with the rows.
BENCHMARK(BM_ViewMemory)->Arg(1000)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Must precede the QApplication, which picks its platform when constructed. A platform set by
    // the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes Qt's own options out of argv before the benchmark library reads the rest. It must
    // exist before any widget, which holds because LogGrid builds its grid on first use, inside a
    // benchmark.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
