/*
 * Moves texts between a CellTable and nested vectors of strings. FillLogTable only builds the
 * header and the numbered rows, then hands them to FillTable, which shapes and fills the table;
 * the two readers copy cells out by index and leave the table as it is.
 */
#include "TableRows.h"

#include <algorithm>

void FillTable(CellTable& table, const TextRows& rows, int fixedRows, int fixedColumns) {
    std::size_t columns = 0;
    for (const auto& row : rows) columns = std::max(columns, row.size());
    table.SetColumnCount(static_cast<int>(columns));
    table.SetRowCount(static_cast<int>(rows.size()));
    // Set after the shape, because a fixed count larger than the grid would make the grid grow,
    // and shrinking the grid below a fixed count would lower that count.
    table.SetFixedRowCount(fixedRows);
    table.SetFixedColumnCount(fixedColumns);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            table.SetItemText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
}

TextRows RowsOf(const CellTable& table) {
    TextRows rows(static_cast<std::size_t>(table.GetRowCount()));
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColumnCount(); ++c)
            rows[static_cast<std::size_t>(r)].push_back(table.GetItemText(r, c));
    return rows;
}

std::vector<std::string> ColumnOf(const CellTable& table, int column, int firstRow) {
    std::vector<std::string> texts;
    for (int r = firstRow; r < table.GetRowCount(); ++r)
        texts.push_back(table.GetItemText(r, column));
    return texts;
}

void FillLogTable(CellTable& table, const std::vector<std::string>& fields,
                  const TextRows& qsos) {
    TextRows rows{{"Line"}};
    rows[0].insert(rows[0].end(), fields.begin(), fields.end());
    for (const auto& qso : qsos) {
        // The size is read before the push and already counts the header, so the first QSO gets 1
        // and the second 2.
        rows.push_back({std::to_string(rows.size())});
        rows.back().insert(rows.back().end(), qso.begin(), qso.end());
    }
    FillTable(table, rows, 1, 1);
}
