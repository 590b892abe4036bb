// A table made of fuzzed bytes, for the targets of the check and the statistics: a header of
// names picked by the bits of a byte, then rows split at LF and cells at tabs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "table/CellTable.h"

struct FuzzedTable {
    std::vector<std::string> header;  // "Line" first
    std::vector<std::vector<std::string_view>> rows;  // views of the fuzzed bytes
};

// The header: "Line", each of `names` whose bit is set in `pick`, then `last`; the rows: the
// first `maxRows` lines of `text`.
inline FuzzedTable ReadFuzzedTable(std::string_view text, unsigned pick,
                                   const std::vector<const char*>& names, const char* last,
                                   std::size_t maxRows) {
    FuzzedTable fuzzed;
    fuzzed.header.push_back("Line");
    for (std::size_t i = 0; i < names.size(); ++i)
        if (pick >> i & 1)
            fuzzed.header.push_back(names[i]);
    fuzzed.header.push_back(last);
    while (!text.empty() && fuzzed.rows.size() < maxRows) {
        const std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(std::min(text.size(), line.size() + 1));
        std::vector<std::string_view> cells;
        for (std::string_view left = line;;) {
            const std::size_t tab = left.find('\t');
            cells.push_back(left.substr(0, tab));
            if (tab == std::string_view::npos)
                break;
            left.remove_prefix(tab + 1);
        }
        fuzzed.rows.push_back(std::move(cells));
    }
    return fuzzed;
}

// Shapes `table` to the header and the rows, `repeats` times over, after the "Line" column
// (which holds each row's number), with one fixed row and `fixedColumns` fixed columns.
inline void FillFuzzedTable(CellTable& table, const FuzzedTable& fuzzed, int fixedColumns,
                            int repeats = 1) {
    const int columns = static_cast<int>(fuzzed.header.size());
    const int rows = static_cast<int>(fuzzed.rows.size());
    table.SetColumnCount(columns);
    table.SetRowCount(rows * repeats + 1);
    table.SetFixedRowCount(1);
    table.SetFixedColumnCount(fixedColumns);
    for (int c = 0; c < columns; ++c)
        table.SetItemText(0, c, fuzzed.header[static_cast<std::size_t>(c)]);
    for (int row = 1; row <= rows * repeats; ++row) {
        const auto& cells = fuzzed.rows[static_cast<std::size_t>((row - 1) % rows)];
        table.SetItemText(row, 0, std::to_string(row));
        for (std::size_t c = 0; c < cells.size() && c + 1 < fuzzed.header.size(); ++c)
            table.SetItemText(row, static_cast<int>(c) + 1, cells[c]);
    }
}
