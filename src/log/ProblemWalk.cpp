/*
 * Keeps the problems a filter lets through as index ranges by record line, then lays those ranges
 * over the rows a view shows. The walk stores one entry per shown row that has listed problems,
 * with parallel arrays for its position, its line and the number of problems before it. Next,
 * Previous and At find a row by binary search over the positions and then look only at that row's
 * range. The walk is a snapshot, so Fits has to be asked before it is used again after a change of
 * listing, view or table.
 */
#include "log/ProblemWalk.h"

#include <algorithm>

#include "adif/LogTable.h"
#include "log/RecordRows.h"
#include "table/CellTable.h"

ListedProblems::ListedProblems(std::shared_ptr<const ProblemList> list,
                               const std::function<bool(const Problem&)>& listed)
    : m_list(std::move(list)) {
    // Without a list m_first stays empty, so InRange refuses every line and Begin and End both
    // give 0.
    if (!m_list) return;
    const int lines = m_list->Lines();
    m_first.assign(static_cast<std::size_t>(lines) + 1, 0);
    for (int line = 0; line < lines; ++line) {
        m_first[Index(line)] = m_items.size();
        for (std::size_t i = m_list->Begin(line); i < m_list->End(line); ++i)
            if (listed((*m_list)[i])) m_items.push_back(i);
    }
    m_first[Index(lines)] = m_items.size();
}

bool RowsWithProblems::Holds(const CellTable& table, int row) const {
    const int line = LineOfRow(table, row);
    return line > 0 && m_listed->HasLine(line);
}

ProblemWalk::ProblemWalk(std::shared_ptr<const ListedProblems> listed, const CellTable& table,
                         const RowView& view, const RecordRows& rows)
    : m_listed(std::move(listed)), m_table(&table), m_version(table.ShapeVersion()) {
    const bool all = view.ShowsAllRows() || !view.ShowsRowsOf(table);
    m_allRows = all;
    if (!all) m_viewRows = view.Rows();
    const int positions = all ? table.GetRowCount() : view.Count(table);
    const int fixedRows = table.GetFixedRowCount();
    for (int position = 0; position < positions; ++position) {
        // The header's problems, and those of the file, stand at the top.
        int line = 0;
        if (position > 0) {
            const int row = all ? position : view.TableRow(position);
            line = row < fixedRows ? 0 : rows.LineOf(row);
            if (line == 0) continue;
        }
        if (!m_listed->HasLine(line)) continue;
        m_positions.push_back(position);
        m_lines.push_back(line);
        // Rows with 2, 1 and 3 problems get 0, 2 and 3 here, and m_count ends at 6.
        m_before.push_back(m_count);
        m_count += m_listed->End(line) - m_listed->Begin(line);
    }
}

bool ProblemWalk::Fits(const ListedProblems* listed, const CellTable& table,
                       const RowView& view) const {
    // Comparing addresses is enough for the listing: the walk shares ownership of its own, so no
    // other can take that address meanwhile.
    if (listed != m_listed.get() || &table != m_table || table.ShapeVersion() != m_version)
        return false;
    const bool all = view.ShowsAllRows() || !view.ShowsRowsOf(table);
    return all ? m_allRows : !m_allRows && view.Rows() == m_viewRows;
}

std::optional<ProblemWalk::Stop> ProblemWalk::StopAt(std::size_t i, std::size_t k) const {
    return Stop{k, m_positions[i], m_before[i] + (k - m_listed->Begin(m_lines[i]))};
}

std::size_t ProblemWalk::RowIndexFrom(int position) const {
    // The binary search relies on m_positions ascending, as the constructor's loop fills it.
    return static_cast<std::size_t>(
        std::lower_bound(m_positions.begin(), m_positions.end(), position) - m_positions.begin());
}

std::optional<ProblemWalk::Stop> ProblemWalk::Next(int position, int column,
                                                   std::optional<std::size_t> current) const {
    if (m_positions.empty()) return std::nullopt;
    std::size_t i = RowIndexFrom(position);
    if (i < m_positions.size() && m_positions[i] == position) {
        const std::size_t begin = m_listed->Begin(m_lines[i]), end = m_listed->End(m_lines[i]);
        // Comparing columns alone would skip the other problems of the same cell, so a known
        // current problem is left by index.
        if (current && *current >= begin && *current < end) {
            if (*current + 1 < end) return StopAt(i, *current + 1);
        } else {
            for (std::size_t k = begin; k < end; ++k)
                if ((*m_listed)[k].column > column) return StopAt(i, k);
        }
        ++i;
    }
    if (i == m_positions.size()) i = 0;  // round past the end
    return StopAt(i, m_listed->Begin(m_lines[i]));
}

std::optional<ProblemWalk::Stop> ProblemWalk::Previous(int position, int column,
                                                       std::optional<std::size_t> current) const {
    if (m_positions.empty()) return std::nullopt;
    std::size_t i = RowIndexFrom(position);
    if (i < m_positions.size() && m_positions[i] == position) {
        const std::size_t begin = m_listed->Begin(m_lines[i]), end = m_listed->End(m_lines[i]);
        if (current && *current >= begin && *current < end) {
            if (*current > begin) return StopAt(i, *current - 1);
        } else {
            for (std::size_t k = end; k-- > begin;)
                if ((*m_listed)[k].column < column) return StopAt(i, k);
        }
    }
    // Index i is the first row at or after the position, so the one before it is right whether or
    // not the cell's own row is in the walk. Position -1 gives i = 0 and so wraps to the last
    // problem.
    i = i == 0 ? m_positions.size() - 1 : i - 1;  // round past the start
    return StopAt(i, m_listed->End(m_lines[i]) - 1);
}

std::optional<ProblemWalk::Stop> ProblemWalk::At(std::size_t k, int position) const {
    const std::size_t i = RowIndexFrom(position);
    if (i == m_positions.size() || m_positions[i] != position) return std::nullopt;
    if (k < m_listed->Begin(m_lines[i]) || k >= m_listed->End(m_lines[i])) return std::nullopt;
    return StopAt(i, k);
}
