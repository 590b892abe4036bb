/*
 * Finds the width each column needs for its texts and spreads spare or lacking width over columns.
 * The measuring skips texts that bounds show to be no wider than the widest so far, and shapes the
 * rest. For large tables the threaded form cuts every column into blocks of rows, runs the plain
 * form on each and takes the maximum. -1 stands for a column in which no cell was measured.
 */
#include "grid/ColumnSizing.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "base/ParallelFor.h"
#include "grid/CellText.h"
#include "grid/GridFonts.h"

namespace {

struct ColumnState {
    std::uint32_t format = 0;
    int widest = -1;
    const QFontMetrics* metrics = nullptr;
    const TextWidthBound* bound = nullptr;
    // The keys are views, so the texts they point to must stay in place while the measuring runs.
    std::unordered_map<std::string_view, int> measured;  // each distinct text shaped once
};

}  // namespace

std::vector<int> MeasureColumnWidths(const CellTable& table, int first, int last,
                                     int autoSizeStyle, const GridFonts& fonts, int firstRow,
                                     int endRow) {
    first = std::max(first, 0);
    last = std::min(last, table.GetColumnCount() - 1);
    if (first > last) return {};

    const int rows = table.GetRowCount();
    const int fixedRows = std::min(table.GetFixedRowCount(), rows);
    struct Segment {
        int begin, end;
    };
    std::vector<Segment> segments;
    // Cuts a segment to the rows asked for; one that lies outside them ends up with begin >= end
    // and is skipped below.
    const auto clipped = [&](int begin, int end) {
        return Segment{std::max(begin, firstRow), std::min(end, endRow)};
    };
    if (autoSizeStyle & GVS_HEADER) segments.push_back(clipped(0, fixedRows));
    if (autoSizeStyle & GVS_DATA) segments.push_back(clipped(fixedRows, rows));

    std::vector<ColumnState> columns(static_cast<std::size_t>(last - first + 1));
    for (int c = first; c <= last; ++c) columns[c - first].format = table.GetColumnFormat(c);
    for (const Segment& segment : segments) {
        if (segment.begin >= segment.end) continue;
        for (int c = first; c <= last; ++c) {
            // The kind of the segment's first row gives the font for all its rows in this column.
            const DefaultCellKind kind = DefaultCellKindFor(table, segment.begin, c);
            ColumnState& column = columns[c - first];
            column.metrics = &fonts.Metrics(kind);
            column.bound = &fonts.Bound(kind);
            // Widths measured with the header's font may not hold for the data's. The widest value
            // is kept, so data cells only have to beat the header.
            column.measured.clear();
        }
        // Row by row: the texts of a row lie together, so the texts are read in storage order.
        for (int r = segment.begin; r < segment.end; ++r) {
            for (int c = first; c <= last; ++c) {
                ColumnState& column = columns[c - first];
                const std::string_view text = table.GetItemTextView(r, c);
                // The cheap bound by length comes first, then the one by advances. A negative
                // result from the latter rules nothing out, so the text is measured. The first
                // text of a column is always measured, as there is nothing to compare it with.
                if (column.widest >= 0) {
                    const TextWidthBound& bound = *column.bound;
                    if (!bound.MayExceed(bound.ByLength(text.size()), column.widest)) continue;
                    const double advances = bound.ByAdvances(text);
                    if (advances >= 0 && !bound.MayExceed(advances, column.widest)) continue;
                }
                auto [it, added] = column.measured.try_emplace(text, 0);
                if (added) it->second = CellTextExtent(*column.metrics, text, column.format);
                column.widest = std::max(column.widest, it->second);
            }
        }
    }
    std::vector<int> widths;
    // The margin is added on both sides here, once per column, and not to the widths compared
    // above.
    for (const ColumnState& column : columns)
        widths.push_back(column.widest < 0 ? -1 : column.widest + 2 * kCellTextMarginX);
    return widths;
}

std::vector<int> MeasureColumnWidthsOnThreads(const CellTable& table, int first, int last,
                                              int autoSizeStyle, unsigned threads) {
    first = std::max(first, 0);
    last = std::min(last, table.GetColumnCount() - 1);
    if (first > last) return {};
    // Below this many cells a thread costs more than it saves.
    constexpr int kRowsPerBlock = 65536;
    const int rows = table.GetRowCount();
    const int columns = last - first + 1;
    // At least one block per column, so that the divisions by this count below hold for an empty
    // table too.
    const int blocksPerColumn = std::max(1, (rows + kRowsPerBlock - 1) / kRowsPerBlock);
    const int blocks = blocksPerColumn * columns;
    if (rows <= kRowsPerBlock || ParallelThreadCount(blocks, threads) <= 1) {
        GridFonts fonts;
        fonts.Update(table);
        return MeasureColumnWidths(table, first, last, autoSizeStyle, fonts);
    }
    // Each block's widest cell; a column's width is the widest of its blocks. Each worker
    // measures with fonts of its own, made when it takes its first block and freed on its
    // thread when it has done its last.
    std::vector<int> widest(static_cast<std::size_t>(blocks), -1);
    // One slot per worker, sized with the same arguments that bound the workers, so each touches
    // only its own fonts and no lock is needed.
    std::vector<std::unique_ptr<GridFonts>> fonts(ParallelThreadCount(blocks, threads));
    ParallelOptions options;
    options.maxThreads = threads;
    options.workerEnded = [&](unsigned worker) { fonts[worker].reset(); };
    ParallelFor(
        static_cast<std::size_t>(blocks),
        [&](std::size_t b, unsigned worker) {
            if (!fonts[worker]) {
                fonts[worker] = std::make_unique<GridFonts>();
                fonts[worker]->Update(table);
            }
            // Blocks run column by column. With 150000 rows there are 3 per column, so block 4 is
            // the second block of column first + 1, rows 65536 to 131071. The end of a column's
            // last block may pass the table's end; MeasureColumnWidths clips it.
            const int column = first + static_cast<int>(b) / blocksPerColumn;
            const int firstRow = (static_cast<int>(b) % blocksPerColumn) * kRowsPerBlock;
            widest[b] = MeasureColumnWidths(table, column, column, autoSizeStyle, *fonts[worker],
                                            firstRow, firstRow + kRowsPerBlock)
                            .front();
        },
        options);
    std::vector<int> widths(static_cast<std::size_t>(columns), -1);
    for (int b = 0; b < blocks; ++b) {
        int& width = widths[static_cast<std::size_t>(b / blocksPerColumn)];
        // The blocks' widths already hold the margins, so the maximum is final.
        width = std::max(width, widest[static_cast<std::size_t>(b)]);
    }
    return widths;
}

// Changes the widths in place so that their sum meets clientWidth. Columns before `first` count in
// the sum but keep their width, and columns of width 0 or less are left alone.
void FitColumnWidths(std::vector<int>& widths, int first, int clientWidth) {
    long long total = 0;
    int visible = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        total += widths[c];
        if (static_cast<int>(c) >= first && widths[c] > 0) ++visible;
    }
    const long long difference = clientWidth - total;
    if (visible == 0 || difference == 0) return;
    const long long each = difference / visible;  // rounds toward zero
    // What the division leaves is handed out one pixel at a time from the left. Widths 100 and 60
    // with 165 to fill: the difference is 5, each gets 2 and the first 1 more, giving 103 and 62.
    // When shrinking, the remainder and step are negative.
    long long remainder = difference - each * visible;
    const int step = remainder > 0 ? 1 : -1;
    for (std::size_t c = static_cast<std::size_t>(std::max(first, 0)); c < widths.size(); ++c) {
        if (widths[c] <= 0) continue;
        long long width = widths[c] + each;
        if (remainder != 0) {
            width += step;
            remainder -= step;
        }
        // No visible column shrinks below 1, so in a very narrow client area the sum can stay
        // above clientWidth.
        widths[c] = static_cast<int>(std::max<long long>(width, 1));
    }
}
