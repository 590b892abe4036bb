// Where a grid's rows and columns fall in its viewport, and the scroll arithmetic.
//
// The fixed rows sit at the top and the fixed columns at the left and never scroll. The other
// rows scroll vertically by whole rows (the vertical scroll value is the number of scrollable
// rows above the view); the other columns scroll horizontally by pixels (the horizontal scroll
// value is a pixel position within the scrollable columns).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <vector>

#include "grid/ShownTable.h"

struct CellId {
    int row = -1;
    int column = -1;
    bool IsValid() const { return row >= 0 && column >= 0; }
    friend bool operator==(CellId a, CellId b) { return a.row == b.row && a.column == b.column; }
    friend bool operator!=(CellId a, CellId b) { return !(a == b); }
};

// A row or column in view: its index, where it starts and its size, in viewport pixels.
struct GridSpan {
    int index;
    int start;
    int size;
    int End() const { return start + size; }
};

// The height a row is drawn with: 0 for a hidden row, else at least `minRowHeight`.
inline int ShownRowHeight(const ShownTable& table, int row, int minRowHeight) {
    const int height = table.GetRowHeight(row);
    return height > 0 ? std::max(height, minRowHeight) : 0;
}

class GridLayout {
public:
    // `topRow` is the first scrollable row shown; `xOffset` the pixels of the scrollable
    // columns that are scrolled out at the left.
    GridLayout(const ShownTable& table, QSize viewport, int topRow, int xOffset, int minRowHeight);

    QSize Viewport() const { return m_viewport; }
    int FixedWidth() const { return m_fixedWidth; }
    int FixedHeight() const { return m_fixedHeight; }
    // Rows and columns in view; hidden ones (size 0) are left out.
    const std::vector<GridSpan>& FixedRows() const { return m_fixedRows; }
    const std::vector<GridSpan>& ScrollRows() const { return m_scrollRows; }
    const std::vector<GridSpan>& FixedColumns() const { return m_fixedColumns; }
    // The first may start left of FixedWidth(), partly scrolled out.
    const std::vector<GridSpan>& ScrollColumns() const { return m_scrollColumns; }
    // The right and bottom end of the cells in view.
    int GridRight() const;
    int GridBottom() const;

    // The cell under a viewport point; (-1, -1) outside every cell.
    CellId CellAt(QPoint point) const;
    // The cell's rectangle in the viewport (the part hidden under the fixed cells included);
    // a null rectangle when the cell is not in view.
    QRect CellRect(int row, int column) const;
    // The column whose right border lies within `tolerance` pixels of a point in the fixed
    // rows, -1 when there is none. A hidden column's border is that of the column before it;
    // at that border or right of it the hidden column is the one found.
    int ColumnBorderAt(QPoint point, int tolerance) const;

private:
    QSize m_viewport;
    int m_fixedWidth = 0;
    int m_fixedHeight = 0;
    std::vector<GridSpan> m_fixedRows, m_scrollRows, m_fixedColumns, m_scrollColumns;
    // Hidden columns in view: where each would start, with size 0.
    std::vector<GridSpan> m_hiddenColumns;
};

struct ScrollPlan {
    int verticalMax = 0;   // rows
    int verticalPage = 1;  // rows
    int horizontalMax = 0;   // pixels
    int horizontalPage = 1;  // pixels
    QSize client;  // the viewport once the needed scroll bars are shown
};

// Scroll ranges for a viewport of `area` pixels without scroll bars, given the vertical bar's
// width and the horizontal bar's height. A bar is needed exactly when its maximum is above 0.
ScrollPlan PlanScrollBars(const ShownTable& table, QSize area, int barWidth, int barHeight,
                          int minRowHeight);

// True when the scrollable rows do not fit below the fixed rows in a view `height` pixels
// high. Stops at the first row past the view, so a million rows cost no more than a screenful.
bool RowsOverflow(const ShownTable& table, int height, int minRowHeight);

// Width of the fixed columns and height of the fixed rows.
int FixedColumnsWidth(const ShownTable& table);
int FixedRowsHeight(const ShownTable& table, int minRowHeight);

// Where a scrollable column starts, in pixels from the first scrollable column.
int ScrollColumnStart(const ShownTable& table, int column);
// The start of the first scrollable column at or after `position` (the view of the "by cells"
// mode); the start of the last column when the position lies inside it.
int ColumnStartAtOrAfter(const ShownTable& table, int position);
// The start of the scrollable column that holds `position`.
int ColumnStartAtOrBefore(const ShownTable& table, int position);

// The vertical scroll value that brings `row` into a view `height` pixels high with as
// little movement as possible from `value`.
int VerticalValueShowing(const ShownTable& table, int row, int value, int height, int minRowHeight);
// The same for a column and the horizontal value, in a view `width` pixels wide.
int HorizontalValueShowing(const ShownTable& table, int column, int value, int width);
