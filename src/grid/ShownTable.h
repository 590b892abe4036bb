// A table as a grid shows it through its row view: a row here is a position of the view (the
// fixed rows, then the rows the view holds), a column is the table's. Layout, painting,
// selection and sizing questions of the grid read the table through it. Made for one question
// or one paint under the table's lock and valid while that is held; a view that does not fit
// the table (RowView::ShowsRowsOf) shows every row.
#pragma once

#include <cstdint>
#include <string_view>

#include "table/CellTable.h"
#include "table/RowView.h"

class ShownTable {
public:
    ShownTable(const CellTable& table, const RowView& view)
        : m_table(table),
          m_view(view.ShowsAllRows() || !view.ShowsRowsOf(table) ? nullptr : &view),
          m_rows(m_view ? m_view->Count(table) : table.GetRowCount()) {}
    // Every row.
    explicit ShownTable(const CellTable& table)
        : m_table(table), m_view(nullptr), m_rows(table.GetRowCount()) {}

    const CellTable& Table() const { return m_table; }
    // The table row at a position; -1 for a position outside the view.
    int TableRow(int row) const {
        if (!m_view) return row;
        return row >= 0 && row < m_rows ? m_view->TableRow(row) : -1;
    }
    // The position of a table row; -1 when the view does not show it.
    int PositionOf(int tableRow) const { return m_view ? m_view->PositionOf(tableRow) : tableRow; }

    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_table.GetColumnCount(); }
    int GetFixedRowCount() const { return m_table.GetFixedRowCount(); }
    int GetFixedColumnCount() const { return m_table.GetFixedColumnCount(); }
    bool IsValid(int row, int column) const {
        return row >= 0 && row < m_rows && column >= 0 && column < GetColumnCount();
    }

    std::string_view GetItemTextView(int row, int column) const {
        return m_table.GetItemTextView(TableRow(row), column);
    }
    COLORREF GetItemBkColour(int row, int column) const {
        return m_table.GetItemBkColour(TableRow(row), column);
    }
    COLORREF GetItemFgColour(int row, int column) const {
        return m_table.GetItemFgColour(TableRow(row), column);
    }
    int GetRowHeight(int row) const { return m_table.GetRowHeight(TableRow(row)); }
    int GetColumnWidth(int column) const { return m_table.GetColumnWidth(column); }
    std::uint32_t GetColumnFormat(int column) const { return m_table.GetColumnFormat(column); }
    // The fixed rows are the table's own, so a cell's default cell is the table's.
    const DefaultCellStyle& GetDefaultCellFor(int row, int column) const {
        return m_table.GetDefaultCellFor(row, column);
    }

private:
    const CellTable& m_table;
    const RowView* m_view;  // null: every row
    int m_rows;
};
