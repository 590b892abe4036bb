// A table as a grid shows it through its row and column views: a row here is a position of the
// row view (the fixed rows, then the rows the view holds), a column a position of the column
// view (the fixed columns, then the columns shown, in their order). Layout, painting,
// selection and sizing questions of the grid read the table through it. Made for one question
// or one paint under the table's lock and valid while that is held; a view that does not fit
// the table (RowView::ShowsRowsOf, ColumnView::ShowsColumnsOf) shows every row or column.
#pragma once

#include <cstdint>
#include <string_view>

#include "table/CellTable.h"
#include "table/ColumnView.h"
#include "table/RowView.h"

class ShownTable {
public:
    ShownTable(const CellTable& table, const RowView& view, const ColumnView& columns)
        : m_table(table),
          m_view(view.ShowsAllRows() || !view.ShowsRowsOf(table) ? nullptr : &view),
          m_columnView(columns.ShowsAllColumns() || !columns.ShowsColumnsOf(table) ? nullptr
                                                                                  : &columns),
          m_rows(m_view ? m_view->Count(table) : table.GetRowCount()),
          m_columns(m_columnView ? m_columnView->Count(table) : table.GetColumnCount()) {}
    // Every row and column.
    explicit ShownTable(const CellTable& table)
        : m_table(table),
          m_view(nullptr),
          m_columnView(nullptr),
          m_rows(table.GetRowCount()),
          m_columns(table.GetColumnCount()) {}

    const CellTable& Table() const { return m_table; }
    // The table row at a position; -1 for a position outside the view.
    int TableRow(int row) const {
        if (!m_view) return row;
        return row >= 0 && row < m_rows ? m_view->TableRow(row) : -1;
    }
    // The position of a table row; -1 when the view does not show it.
    int PositionOf(int tableRow) const { return m_view ? m_view->PositionOf(tableRow) : tableRow; }
    // The table column at a position; -1 for a position outside the view.
    int TableColumn(int column) const {
        if (!m_columnView) return column;
        return column >= 0 && column < m_columns ? m_columnView->TableColumn(column) : -1;
    }
    // The position of a table column; -1 when the view hides it.
    int ColumnPositionOf(int tableColumn) const {
        return m_columnView ? m_columnView->PositionOf(tableColumn) : tableColumn;
    }

    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_columns; }
    int GetFixedRowCount() const { return m_table.GetFixedRowCount(); }
    int GetFixedColumnCount() const { return m_table.GetFixedColumnCount(); }
    bool IsValid(int row, int column) const {
        return row >= 0 && row < m_rows && column >= 0 && column < GetColumnCount();
    }

    std::string_view GetItemTextView(int row, int column) const {
        return m_table.GetItemTextView(TableRow(row), TableColumn(column));
    }
    COLORREF GetItemBkColour(int row, int column) const {
        return m_table.GetItemBkColour(TableRow(row), TableColumn(column));
    }
    COLORREF GetItemFgColour(int row, int column) const {
        return m_table.GetItemFgColour(TableRow(row), TableColumn(column));
    }
    int GetRowHeight(int row) const { return m_table.GetRowHeight(TableRow(row)); }
    int GetColumnWidth(int column) const { return m_table.GetColumnWidth(TableColumn(column)); }
    std::uint32_t GetColumnFormat(int column) const {
        return m_table.GetColumnFormat(TableColumn(column));
    }
    // The fixed rows and columns are the table's own and come first, so a cell's default cell
    // is the table's.
    const DefaultCellStyle& GetDefaultCellFor(int row, int column) const {
        return m_table.GetDefaultCellFor(row, column);
    }
    // Whether the column at a position is the table's sort column.
    bool IsSortColumn(int column) const {
        return m_table.GetSortColumn() >= 0 && TableColumn(column) == m_table.GetSortColumn();
    }

private:
    const CellTable& m_table;
    const RowView* m_view;            // null: every row
    const ColumnView* m_columnView;   // null: every column
    int m_rows;
    int m_columns;
};
