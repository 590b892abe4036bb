/*
 * Keeps a subset of table rows in two mirrored arrays: m_rows gives the table row at each position
 * below the fixed rows, m_positions the position of each table row. The constructor fills both
 * together and Reordered rewrites both, so lookups go either way without a search. A default view
 * leaves them empty and answers from the table or the row number itself.
 */
#include "table/RowView.h"

#include <algorithm>

#include "table/CellTable.h"

RowView::RowView(const CellTable& table, const std::vector<int>& rows)
    : m_bAll(false),
      m_tableRows(table.GetRowCount()),
      m_fixedRows(std::min(table.GetFixedRowCount(), table.GetRowCount())) {
    m_positions.assign(static_cast<std::size_t>(m_tableRows), -1);
    for (int row = 0; row < m_fixedRows; ++row) m_positions[static_cast<std::size_t>(row)] = row;
    m_rows.reserve(rows.size());
    for (const int row : rows) {
        // With 10 rows, 2 of them fixed, and rows {7, 1, 4, 7}, row 1 is dropped here and the
        // second 7 below, leaving m_rows {7, 4} at positions 2 and 3.
        if (row < m_fixedRows || row >= m_tableRows) continue;
        int& position = m_positions[static_cast<std::size_t>(row)];
        if (position >= 0) continue;  // shown already
        position = m_fixedRows + static_cast<int>(m_rows.size());
        m_rows.push_back(row);
    }
}

bool RowView::ShowsRowsOf(const CellTable& table) const {
    return m_bAll || (table.GetRowCount() == m_tableRows &&
                      std::min(table.GetFixedRowCount(), table.GetRowCount()) == m_fixedRows);
}

int RowView::Count(const CellTable& table) const {
    return m_bAll ? table.GetRowCount() : m_fixedRows + static_cast<int>(m_rows.size());
}

std::vector<int> RowView::TableRows(const CellTable& table) const {
    if (!m_bAll && ShowsRowsOf(table)) return m_rows;
    std::vector<int> rows;
    const int fixed = std::min(table.GetFixedRowCount(), table.GetRowCount());
    rows.reserve(static_cast<std::size_t>(table.GetRowCount() - fixed));
    for (int row = fixed; row < table.GetRowCount(); ++row) rows.push_back(row);
    return rows;
}

int RowView::PositionOf(int row) const {
    if (m_bAll) return row;
    if (row < 0 || row >= m_tableRows) return -1;
    return m_positions[static_cast<std::size_t>(row)];
}

void RowView::Reordered(const std::vector<int>& newOrder) {
    if (m_bAll) return;
    if (newOrder.size() != static_cast<std::size_t>(m_tableRows - m_fixedRows)) {
        *this = RowView();  // an order of another table: the view cannot follow it
        return;
    }
    // Where each row went; then the rows shown, in the order they now have.
    std::vector<int> movedTo(static_cast<std::size_t>(m_tableRows), -1);
    // The values index movedTo directly, so each must be a row number of this table.
    for (std::size_t i = 0; i < newOrder.size(); ++i)
        movedTo[static_cast<std::size_t>(newOrder[i])] = m_fixedRows + static_cast<int>(i);
    for (int& row : m_rows) row = movedTo[static_cast<std::size_t>(row)];
    // Sorting replaces the order the view was given: rows {7, 4} that moved to 5 and 3 are now
    // shown as 3, 5.
    std::sort(m_rows.begin(), m_rows.end());
    std::fill(m_positions.begin() + m_fixedRows, m_positions.end(), -1);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_positions[static_cast<std::size_t>(m_rows[i])] = m_fixedRows + static_cast<int>(i);
}
