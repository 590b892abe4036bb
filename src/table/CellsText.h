// The cells of a copy as the clipboard takes them, in the two forms that spreadsheets, word
// processors and mail programs paste:
//   tsv   a line a row, each ended by LF, a tab between the cells of a row; a value holding a
//         tab, a line break or a quote stands in quotes, its quotes doubled, as spreadsheets
//         read it;
//   html  a <table>, a <tr> a row, the field names in <th> cells, each value escaped; a cell
//         has no end tag (HTML lets a table's cells leave it out), which halves a copy of
//         many empty cells.
// Both are UTF-8: a cell that is valid UTF-8 as it stands, any other as Windows-1252, as the
// screen shows it.
//
// A copy is made in blocks of rows (AppendCellRows), so that a caller can say how far it has
// come between them and put each block where it wants it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CellTable;

struct CellsText {
    std::string tsv;
    std::string html;
};

// The start of the HTML: the page and the table opened.
void BeginCellsText(CellsText& text);
// Row 0's texts of `columns` (table columns) as the first row: the field names.
void AppendCellNames(const CellTable& table, const std::vector<int>& columns, CellsText& text);
// The cells of `count` table rows from `rows` in `columns`, a row after the last one
// appended (formatted on pool threads for many rows).
void AppendCellRows(const CellTable& table, const int* rows, std::size_t count,
                    const std::vector<int>& columns, CellsText& text);
// The end of the HTML: the table and the page closed.
void EndCellsText(CellsText& text);
