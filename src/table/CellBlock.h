// The way a job writes many cells: their texts are gathered row after row, outside the
// store's lock, and then written into the table at once (SetItemTexts) under one write
// access, so that painting never waits long and a million cells cost a few locks.
//
//   CellBlock block(columns);
//   for (...) block.Add(text);                      // the next cell, row after row
//   block.WriteTo(*grid.Cells().Write(), firstRow);  // from column 0
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CellTable;

class CellBlock {
public:
    // Rows of `columns` cells, written from `firstColumn` on.
    explicit CellBlock(int columns, int firstColumn = 0);

    // The next cell's text (copied).
    void Add(std::string_view text);
    // The rows gathered so far (complete ones).
    int Rows() const;
    void Clear();
    // Writes the complete rows gathered so far into `table`, the first one at `firstRow`;
    // false, changing nothing, when they do not lie inside the table. Keeps the block.
    bool WriteTo(CellTable& table, int firstRow);

private:
    int m_columns;
    int m_firstColumn;
    std::string m_bytes;
    std::vector<std::size_t> m_ends;  // where each cell's text ends in m_bytes
    std::vector<std::string_view> m_texts;
};
