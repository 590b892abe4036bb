/*
 * Turns row heights, column widths and the scroll position into the pixel spans of the cells in
 * view, and answers hit tests from them. The constructor walks the table once; lookups then search
 * the stored spans, so a layout must be built anew after the table or the scroll position changes.
 * The free functions work on the table directly: they size the scroll bars and find the scroll
 * value that brings a cell into view. Vertical values count rows past the fixed ones, horizontal
 * values count pixels.
 */
#include "grid/GridLayout.h"

#include <cstdlib>

namespace {

const GridSpan* FindSpan(const std::vector<GridSpan>& spans, int index) {
    for (const GridSpan& span : spans)
        if (span.index == index) return &span;
    return nullptr;
}

const GridSpan* SpanAt(const std::vector<GridSpan>& spans, int position) {
    for (const GridSpan& span : spans)
        if (position >= span.start && position < span.End()) return &span;
    return nullptr;
}

// The fixed count can exceed the rows there are: one fixed row in an empty table gives 0 here.
int FixedRowsOf(const ShownTable& table) {
    return std::min(table.GetFixedRowCount(), table.GetRowCount());
}

int FixedColumnsOf(const ShownTable& table) {
    return std::min(table.GetFixedColumnCount(), table.GetColumnCount());
}

}  // namespace

GridLayout::GridLayout(const ShownTable& table, QSize viewport, int topRow, int xOffset,
                       int minRowHeight)
    : m_viewport(viewport) {
    const int rows = table.GetRowCount();
    const int columns = table.GetColumnCount();
    const int fixedRows = FixedRowsOf(table);
    const int fixedColumns = FixedColumnsOf(table);

    int y = 0;
    for (int r = 0; r < fixedRows; ++r) {
        const int height = ShownRowHeight(table, r, minRowHeight);
        // A fixed row starting below the view gets no span but still adds to y, so m_fixedHeight
        // is the full height of the fixed rows.
        if (height > 0 && y < viewport.height()) m_fixedRows.push_back({r, y, height});
        y += height;
    }
    m_fixedHeight = y;
    // Stops at the first row that starts below the view, so the last span may reach past its
    // bottom edge.
    for (int r = std::max(topRow, fixedRows); r < rows && y < viewport.height(); ++r) {
        const int height = ShownRowHeight(table, r, minRowHeight);
        if (height > 0) m_scrollRows.push_back({r, y, height});
        y += height;
    }

    int x = 0;
    for (int c = 0; c < fixedColumns; ++c) {
        const int width = table.GetColumnWidth(c);
        if (width > 0 && x < viewport.width()) m_fixedColumns.push_back({c, x, width});
        // Hidden columns are kept apart with size 0, so that ColumnBorderAt can still find them.
        if (width == 0 && x < viewport.width()) m_hiddenColumns.push_back({c, x, 0});
        x += width;
    }
    m_fixedWidth = x;
    x -= xOffset;
    for (int c = fixedColumns; c < columns && x < viewport.width(); ++c) {
        const int width = table.GetColumnWidth(c);
        // Columns wholly beneath the fixed ones are left out. With a fixed width of 50 and an
        // offset of 30 the first scrollable column starts at 20: 30 wide it ends at 50 and is
        // dropped, 100 wide it is kept with its true start.
        if (width > 0 && x + width > m_fixedWidth) m_scrollColumns.push_back({c, x, width});
        if (width == 0 && x >= m_fixedWidth) m_hiddenColumns.push_back({c, x, 0});
        x += width;
    }
}

int GridLayout::GridRight() const {
    if (!m_scrollColumns.empty()) return m_scrollColumns.back().End();
    return m_fixedColumns.empty() ? 0 : m_fixedColumns.back().End();
}

int GridLayout::GridBottom() const {
    if (!m_scrollRows.empty()) return m_scrollRows.back().End();
    return m_fixedRows.empty() ? 0 : m_fixedRows.back().End();
}

CellId GridLayout::CellAt(QPoint point) const {
    // The side of the fixed edge picks the list, so a scrollable column reaching beneath the fixed
    // ones is not hit there.
    const GridSpan* row =
        SpanAt(point.y() < m_fixedHeight ? m_fixedRows : m_scrollRows, point.y());
    const GridSpan* column =
        SpanAt(point.x() < m_fixedWidth ? m_fixedColumns : m_scrollColumns, point.x());
    if (!row || !column) return {};
    return {row->index, column->index};
}

QRect GridLayout::CellRect(int row, int column) const {
    const GridSpan* rowSpan = FindSpan(m_fixedRows, row);
    if (!rowSpan) rowSpan = FindSpan(m_scrollRows, row);
    const GridSpan* columnSpan = FindSpan(m_fixedColumns, column);
    if (!columnSpan) columnSpan = FindSpan(m_scrollColumns, column);
    if (!rowSpan || !columnSpan) return {};
    return QRect(columnSpan->start, rowSpan->start, columnSpan->size, rowSpan->size);
}

int GridLayout::ColumnBorderAt(QPoint point, int tolerance) const {
    if (point.y() < 0 || point.y() >= m_fixedHeight) return -1;
    int best = -1;
    // One more than the tolerance, so that the strict comparison below accepts a distance equal to
    // it.
    int bestDistance = tolerance + 1;
    auto consider = [&](const std::vector<GridSpan>& spans, int minX) {
        for (const GridSpan& span : spans) {
            // The border is a column's last pixel: start 100 and size 80 put it at 179, caught
            // from 176 to 182 with a tolerance of 3. Borders left of minX lie beneath the fixed
            // columns and are skipped.
            const int border = span.End() - 1;
            const int distance = std::abs(point.x() - border);
            if (border >= minX && distance < bestDistance) {
                best = span.index;
                bestDistance = distance;
            }
        }
    };
    consider(m_fixedColumns, 0);
    consider(m_scrollColumns, m_fixedWidth);
    // A hidden column lies on the border of the column before it: at that border or right of
    // it, the hidden one is meant (the first of several), so that it can be dragged back.
    for (const GridSpan& hidden : m_hiddenColumns) {
        // With a hidden column at 180 and a tolerance of 3, x from 179 to 182 means the hidden
        // one, and 176 to 178 still the column before it.
        const int border = hidden.start - 1;
        if (point.x() >= border && point.x() - border <= tolerance) return hidden.index;
    }
    return best;
}

// ---- Scroll arithmetic ------------------------------------------------------------------------

int FixedColumnsWidth(const ShownTable& table) {
    int width = 0;
    for (int c = 0; c < FixedColumnsOf(table); ++c) width += table.GetColumnWidth(c);
    return width;
}

int FixedRowsHeight(const ShownTable& table, int minRowHeight) {
    int height = 0;
    for (int r = 0; r < FixedRowsOf(table); ++r) height += ShownRowHeight(table, r, minRowHeight);
    return height;
}

int ScrollColumnStart(const ShownTable& table, int column) {
    int start = 0;
    for (int c = FixedColumnsOf(table); c < column && c < table.GetColumnCount(); ++c)
        start += table.GetColumnWidth(c);
    return start;
}

// With widths 100, 50 and 80 the starts are 0, 100 and 150: position 60 gives 100, and position
// 200, past them all, gives the last start, 150. Hidden columns are passed over.
int ColumnStartAtOrAfter(const ShownTable& table, int position) {
    int start = 0;
    int lastStart = 0;
    for (int c = FixedColumnsOf(table); c < table.GetColumnCount(); ++c) {
        const int width = table.GetColumnWidth(c);
        if (width > 0) {
            if (start >= position) return start;
            lastStart = start;
        }
        start += width;
    }
    return lastStart;
}

// With the same widths, position 120 gives 100.
int ColumnStartAtOrBefore(const ShownTable& table, int position) {
    int start = 0;
    int found = 0;
    for (int c = FixedColumnsOf(table); c < table.GetColumnCount() && start <= position; ++c) {
        const int width = table.GetColumnWidth(c);
        if (width > 0) found = start;
        start += width;
    }
    return found;
}

bool RowsOverflow(const ShownTable& table, int height, int minRowHeight) {
    const long long available = height - FixedRowsHeight(table, minRowHeight);
    long long sum = 0;
    for (int r = FixedRowsOf(table); r < table.GetRowCount(); ++r) {
        sum += ShownRowHeight(table, r, minRowHeight);
        // Leaves as soon as the sum is too large, so a long table is not walked to its end.
        if (sum > available) return true;
    }
    return false;
}

ScrollPlan PlanScrollBars(const ShownTable& table, QSize area, int barWidth, int barHeight,
                          int minRowHeight) {
    const int rows = table.GetRowCount();
    const int fixedRows = FixedRowsOf(table);
    const int fixedWidth = FixedColumnsWidth(table);
    const int fixedHeight = FixedRowsHeight(table, minRowHeight);
    int scrollWidth = 0;
    for (int c = FixedColumnsOf(table); c < table.GetColumnCount(); ++c)
        scrollWidth += table.GetColumnWidth(c);

    // Each bar takes room from the other. One second look at the rows is enough: a vertical bar
    // added then only narrows the view, and the horizontal bar is already there.
    bool vertical = RowsOverflow(table, area.height(), minRowHeight);
    const bool horizontal = fixedWidth + scrollWidth > area.width() - (vertical ? barWidth : 0);
    if (horizontal && !vertical)
        vertical = RowsOverflow(table, area.height() - barHeight, minRowHeight);

    ScrollPlan plan;
    plan.client = QSize(area.width() - (vertical ? barWidth : 0),
                        area.height() - (horizontal ? barHeight : 0));

    // The last top row: the first of the rows that fill the view down to the last row.
    const int available = plan.client.height() - fixedHeight;
    // With 10 rows of 30 pixels, one of them fixed, and 100 pixels available, rows 9, 8 and 7 fit:
    // the last top row is 7, the maximum 6 and the page 3.
    int lastTop = rows;
    long long sum = 0;
    for (int r = rows - 1; r >= fixedRows; --r) {
        sum += ShownRowHeight(table, r, minRowHeight);
        if (sum > available) break;
        lastTop = r;
    }
    // Not even the last row fits, so it becomes the last top row itself and can still be scrolled
    // to.
    if (lastTop == rows) lastTop = std::max(fixedRows, rows - 1);
    plan.verticalMax = std::max(0, lastTop - fixedRows);
    plan.verticalPage = std::max(1, rows - lastTop);
    plan.horizontalMax = std::max(0, fixedWidth + scrollWidth - plan.client.width());
    plan.horizontalPage = std::max(1, plan.client.width() - fixedWidth);
    return plan;
}

// Returns the value unchanged if the row already shows whole, and otherwise the nearest one that
// shows it. With one fixed row, 100 pixels available and rows of 30, row 10 needs top row 8 or
// later, so a smaller value becomes 7. A row taller than the view goes to the top.
int VerticalValueShowing(const ShownTable& table, int row, int value, int height, int minRowHeight) {
    const int fixedRows = FixedRowsOf(table);
    if (row < fixedRows || row >= table.GetRowCount()) return value;
    const int top = fixedRows + value;
    if (row < top) return row - fixedRows;
    // The highest top row that still shows `row` whole.
    const int available = height - FixedRowsHeight(table, minRowHeight);
    long long sum = ShownRowHeight(table, row, minRowHeight);
    int first = row;
    while (first > fixedRows && sum + ShownRowHeight(table, first - 1, minRowHeight) <= available) {
        --first;
        sum += ShownRowHeight(table, first, minRowHeight);
    }
    return top >= first ? value : first - fixedRows;
}

int HorizontalValueShowing(const ShownTable& table, int column, int value, int width) {
    if (column < FixedColumnsOf(table) || column >= table.GetColumnCount()) return value;
    const int available = width - FixedColumnsWidth(table);
    const int start = ScrollColumnStart(table, column);
    const int end = start + table.GetColumnWidth(column);
    // A column left of the view, or at least as wide as the room for it, is aligned by its start.
    // One past the right edge moves just far enough: with 300 pixels available and value 100, a
    // column from 400 to 480 gives 180.
    if (start < value || end - start >= available) return start;
    if (end > value + available) return end - available;
    return value;
}
