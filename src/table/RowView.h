// The rows a grid shows of its table, in the order it shows them: the table's fixed rows
// first, always, then the rows the view holds. By default every row, in the table's order; a
// filter ("only rows with problems", "CALL contains ...") shows a subset in any order without
// copying a cell.
//
// A position is a row of the view, counted from the first fixed row; a table row is a row of
// the table. Below the fixed rows the two differ when the view holds a subset.
//
// A view of a subset is made for the table as it is: its number of rows, its order. It asks
// the table nothing, so it cannot see the table change; whoever reorders the rows of a table
// that a view shows brings the view along (SortRows does, given the view), and a view whose
// table has another number of rows than it was made for shows every row (ShowsRowsOf).
#pragma once

#include <cstddef>
#include <vector>

class CellTable;

class RowView {
public:
    // Every row of the table.
    RowView() = default;
    // The table rows `rows`, in that order, below the fixed rows of `table`: rows of the table
    // at or below its fixed rows, each once; others are left out.
    RowView(const CellTable& table, const std::vector<int>& rows);

    bool ShowsAllRows() const { return m_bAll; }
    // Whether the view fits `table`: it shows every row, or was made for a table of as many
    // rows. A grid shows every row of a table its view does not fit.
    bool ShowsRowsOf(const CellTable& table) const;

    // For a table the view fits. The positions: the fixed rows, then the rows shown.
    int Count(const CellTable& table) const;
    int TableRow(int position) const {
        return m_bAll || position < m_fixedRows ? position
                                                : m_rows[static_cast<std::size_t>(position - m_fixedRows)];
    }
    // The position that shows table row `row`; -1 when the view does not show it.
    int PositionOf(int row) const;
    // The rows shown below the fixed ones, in order (empty for a view of every row).
    const std::vector<int>& Rows() const { return m_rows; }
    // The table rows below the fixed ones that a grid with this view shows of `table`, in the
    // order shown: every row of a table the view shows all of or does not fit.
    std::vector<int> TableRows(const CellTable& table) const;

    // The table's rows below its fixed rows were put in a new order (newOrder[i]: the row that
    // became the i-th below the fixed rows, as CellTable::ReorderRows takes it): the view shows
    // the same rows, in the table's new order.
    void Reordered(const std::vector<int>& newOrder);

private:
    bool m_bAll = true;
    int m_tableRows = 0;    // the table the view was made for
    int m_fixedRows = 0;
    std::vector<int> m_rows;       // table rows, in the order shown
    std::vector<int> m_positions;  // by table row: its position, -1 when not shown
};
