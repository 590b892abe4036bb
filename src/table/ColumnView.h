// The columns a grid shows of its table, in the order it shows them: the table's fixed columns
// first, always, then the others in the view's order, less those it hides. By default every
// column, in the table's order. The table itself never changes: a column moved or hidden is
// the view's, so whatever keeps table columns (a finding, a sort column) keeps them.
//
// A position is a column of the view, counted from the first fixed column; a table column is
// a column of the table. A view is made for the table as it is, and a view whose table has
// another number of columns (a load) shows every column (ShowsColumnsOf).
//
// Columns are arranged by field name (row 0) for the settings, which apply one arrangement to
// every log: ArrangeColumns and ArrangementOf.
#pragma once

#include <string>
#include <vector>

class CellTable;

class ColumnView {
public:
    // Every column of the table.
    ColumnView() = default;
    // `order`: the table's non-fixed columns in the order shown, each once; columns it leaves
    // out follow in the table's order, and others are ignored. `hidden`: columns not shown
    // (fixed ones are always shown).
    ColumnView(const CellTable& table, const std::vector<int>& order, const std::vector<int>& hidden);

    bool ShowsAllColumns() const { return m_bAll; }
    bool ShowsColumnsOf(const CellTable& table) const;

    // For a table the view fits: the positions, the fixed columns and then the columns shown.
    int Count(const CellTable& table) const;
    int TableColumn(int position) const {
        return m_bAll ? position : m_shown[static_cast<std::size_t>(position)];
    }
    // The position that shows table column `column`; -1 when the view hides it.
    int PositionOf(int column) const;

    // Every non-fixed column in the view's order, the hidden ones too (empty for a view of every
    // column), and whether the view hides one.
    const std::vector<int>& Order() const { return m_order; }
    bool IsHidden(int column) const;

    // For a table the view fits, and for its non-fixed columns; other columns change nothing.
    // A view of every column becomes one of its own first (`table`'s columns in their order).
    // Moves `column` before the column `before` (-1: after the last).
    void Move(const CellTable& table, int column, int before);
    void SetHidden(const CellTable& table, int column, bool hidden);

private:
    void MakeOwn(const CellTable& table);
    bool IsMovable(int column) const { return column >= m_fixedColumns && column < m_tableColumns; }
    void Index();

    bool m_bAll = true;
    int m_tableColumns = 0;
    int m_fixedColumns = 0;
    std::vector<int> m_order;       // non-fixed table columns, all of them, in order
    std::vector<char> m_hidden;     // by table column
    std::vector<int> m_shown;       // by position: the table column
    std::vector<int> m_positions;   // by table column: the position, -1 when hidden
};

// Columns by field name, as the settings keep them: the order of the fields arranged so far
// and the fields hidden. Names compare without regard to ASCII case.
struct ColumnArrangement {
    std::vector<std::string> order;
    std::vector<std::string> hidden;
};

// The view `arrangement` gives `table`: its fields in the arrangement's order first, then
// the fields it does not name in the table's order; the hidden ones it names hidden. Names the
// table lacks are ignored.
ColumnView ArrangeColumns(const CellTable& table, const ColumnArrangement& arrangement);

// The arrangement to keep once `view` shows `table`: this log's fields in the view's order,
// then the fields of `before` that this log lacks, in their order; hidden, the fields the view
// hides and those of `before.hidden` that this log lacks.
ColumnArrangement ArrangementOf(const CellTable& table, const ColumnView& view,
                                const ColumnArrangement& before);
