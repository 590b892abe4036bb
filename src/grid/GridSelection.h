// A rectangle of selected cells, and the text of its cells for the clipboard.
#pragma once

#include <QString>
#include <algorithm>

#include "grid/ShownTable.h"
#include "grid/GridLayout.h"

struct CellRange {
    int minRow = -1;
    int minColumn = -1;
    int maxRow = -2;
    int maxColumn = -2;

    static CellRange Spanning(CellId a, CellId b) {
        return {std::min(a.row, b.row), std::min(a.column, b.column), std::max(a.row, b.row),
                std::max(a.column, b.column)};
    }
    bool IsValid() const {
        return minRow >= 0 && minColumn >= 0 && minRow <= maxRow && minColumn <= maxColumn;
    }
    bool Contains(int row, int column) const {
        return row >= minRow && row <= maxRow && column >= minColumn && column <= maxColumn;
    }
    long long Count() const {
        return IsValid() ? static_cast<long long>(maxRow - minRow + 1) * (maxColumn - minColumn + 1)
                         : 0;
    }
    friend bool operator==(const CellRange& a, const CellRange& b) {
        return a.minRow == b.minRow && a.minColumn == b.minColumn && a.maxRow == b.maxRow &&
               a.maxColumn == b.maxColumn;
    }
};

// The part of `range` inside the table; an invalid range when nothing is left.
CellRange ClampToTable(const CellRange& range, const ShownTable& table);

// The texts of the range's cells: a tab between the cells of a row, a line feed between rows.
QString RangeText(const ShownTable& table, const CellRange& range);
