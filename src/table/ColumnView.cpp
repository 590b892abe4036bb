/*
 * Keeps which table columns a view shows and in what order, and translates that to and from field
 * names. The constructor and the two edits, Move and SetHidden, change only m_order and m_hidden;
 * Index then derives m_shown and m_positions from them, so it has to run after each change.
 * ArrangeColumns turns names into column numbers for the constructor, and ArrangementOf turns a
 * view back into names, carrying over those the table lacks.
 */
#include "table/ColumnView.h"

#include <algorithm>
#include <string_view>

#include "table/CellTable.h"

namespace {

bool SameName(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal is given no end for `b`.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
               return upper(x) == upper(y);
           });
}

bool Names(const std::vector<std::string>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(),
                       [name](const std::string& n) { return SameName(n, name); });
}

// Capped at the column count, because Index uses each fixed column as an index into m_positions.
int FixedColumnsOf(const CellTable& table) {
    return std::min(table.GetFixedColumnCount(), table.GetColumnCount());
}

// The table's non-fixed column named `name`, -1 for none.
int ColumnNamed(const CellTable& table, std::string_view name) {
    // The names stand in row 0, so a table without rows has none to read. Of several columns with
    // the same name, the leftmost is found.
    if (table.GetRowCount() == 0) return -1;
    for (int column = FixedColumnsOf(table); column < table.GetColumnCount(); ++column)
        if (SameName(table.GetItemTextView(0, column), name)) return column;
    return -1;
}

}  // namespace

// With 5 columns, 1 of them fixed, order {3, 1, 3, 9} gives m_order 3, 1, 2, 4: the second 3 and
// the 9 are dropped, then 2 and 4 follow. Hiding 1 leaves 0, 3, 2, 4 shown.
ColumnView::ColumnView(const CellTable& table, const std::vector<int>& order,
                       const std::vector<int>& hidden)
    : m_bAll(false), m_tableColumns(table.GetColumnCount()), m_fixedColumns(FixedColumnsOf(table)) {
    const auto size = static_cast<std::size_t>(m_tableColumns);
    std::vector<char> placed(size, 0);
    for (const int column : order) {
        if (column < m_fixedColumns || column >= m_tableColumns) continue;
        if (placed[static_cast<std::size_t>(column)]) continue;
        placed[static_cast<std::size_t>(column)] = 1;
        m_order.push_back(column);
    }
    for (int column = m_fixedColumns; column < m_tableColumns; ++column)
        if (!placed[static_cast<std::size_t>(column)]) m_order.push_back(column);
    m_hidden.assign(size, 0);
    for (const int column : hidden)
        if (column >= m_fixedColumns && column < m_tableColumns)
            m_hidden[static_cast<std::size_t>(column)] = 1;
    Index();
}

// Hidden columns are skipped here but stay in m_order, so a column shown again returns to its old
// place. Their positions keep the -1 set at the start.
void ColumnView::Index() {
    m_shown.clear();
    m_positions.assign(static_cast<std::size_t>(m_tableColumns), -1);
    for (int column = 0; column < m_fixedColumns; ++column) m_shown.push_back(column);
    for (const int column : m_order)
        if (!m_hidden[static_cast<std::size_t>(column)]) m_shown.push_back(column);
    for (std::size_t position = 0; position < m_shown.size(); ++position)
        m_positions[static_cast<std::size_t>(m_shown[position])] = static_cast<int>(position);
}

bool ColumnView::ShowsColumnsOf(const CellTable& table) const {
    // Only the counts are compared, not the names.
    return m_bAll ||
           (table.GetColumnCount() == m_tableColumns && FixedColumnsOf(table) == m_fixedColumns);
}

int ColumnView::Count(const CellTable& table) const {
    return m_bAll ? table.GetColumnCount() : static_cast<int>(m_shown.size());
}

int ColumnView::PositionOf(int column) const {
    if (m_bAll) return column;
    if (column < 0 || column >= m_tableColumns) return -1;
    return m_positions[static_cast<std::size_t>(column)];
}

bool ColumnView::IsHidden(int column) const {
    // A view of every column has an empty m_hidden, so the flag and the range are tested before
    // the lookup.
    return !m_bAll && column >= 0 && column < m_tableColumns &&
           m_hidden[static_cast<std::size_t>(column)];
}

void ColumnView::MakeOwn(const CellTable& table) {
    // The constructor clears m_bAll, so later calls leave the view's order and hidden columns
    // alone.
    if (m_bAll) *this = ColumnView(table, {}, {});
}

void ColumnView::Move(const CellTable& table, int column, int before) {
    // Must come before IsMovable: a view of every column still has m_tableColumns 0, so no column
    // would count as movable.
    MakeOwn(table);
    // Moving a column before itself has to stop here: once erased, it could not be found as the
    // target and would land last.
    if (!IsMovable(column) || column == before) return;
    m_order.erase(std::find(m_order.begin(), m_order.end(), column));
    // Looked up after the erase, which invalidates iterators. With order 1, 2, 3, 4, moving 4
    // before 2 leaves 1, 2, 3 and then gives 1, 4, 2, 3. A fixed column as `before` also means the
    // end.
    const auto at = IsMovable(before) ? std::find(m_order.begin(), m_order.end(), before)
                                      : m_order.end();
    m_order.insert(at, column);
    Index();
}

void ColumnView::SetHidden(const CellTable& table, int column, bool hidden) {
    MakeOwn(table);
    if (!IsMovable(column)) return;
    m_hidden[static_cast<std::size_t>(column)] = hidden ? 1 : 0;
    Index();
}

ColumnView ArrangeColumns(const CellTable& table, const ColumnArrangement& arrangement) {
    std::vector<int> order, hidden;
    for (const std::string& name : arrangement.order)
        if (const int column = ColumnNamed(table, name); column >= 0) order.push_back(column);
    for (const std::string& name : arrangement.hidden)
        if (const int column = ColumnNamed(table, name); column >= 0) hidden.push_back(column);
    return ColumnView(table, order, hidden);
}

ColumnArrangement ArrangementOf(const CellTable& table, const ColumnView& view,
                                const ColumnArrangement& before) {
    ColumnArrangement after;
    const int fixed = FixedColumnsOf(table);
    const auto nameOf = [&](int column) {
        return table.GetRowCount() > 0 ? std::string(table.GetItemTextView(0, column)) : std::string();
    };
    std::vector<int> order = view.Order();
    // A view of every column has an empty Order(), and one made for other column counts holds
    // numbers that need not fit this table; both fall back to the table's own order.
    if (view.ShowsAllColumns() || !view.ShowsColumnsOf(table)) {
        order.clear();
        for (int column = fixed; column < table.GetColumnCount(); ++column) order.push_back(column);
    }
    for (const int column : order) {
        after.order.push_back(nameOf(column));
        if (view.IsHidden(column)) after.hidden.push_back(nameOf(column));
    }
    // Names this table lacks are kept so that its view does not erase them from the settings: with
    // CALL, SOTA before and a table showing BAND, CALL, the result is BAND, CALL, SOTA. The Names
    // test adds a repeated name once.
    for (const std::string& name : before.order)
        if (ColumnNamed(table, name) < 0 && !Names(after.order, name)) after.order.push_back(name);
    for (const std::string& name : before.hidden)
        if (ColumnNamed(table, name) < 0 && !Names(after.hidden, name)) after.hidden.push_back(name);
    return after;
}
