// Where each record of the log table lies now: the row that holds each "Line" number, and the
// line of each row. A sort moves the records; the maps are read again from the "Line" column
// when the table's shape changed since they were (CellTable::ShapeVersion).
//
// For one thread (the window's GUI thread); Update() reads the table under the lock its
// caller holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CellTable;

class RecordRows {
public:
    // Brings the maps up to date with `table`: cheap when nothing moved, a scan of the "Line"
    // column (on the pool) when something did.
    void Update(const CellTable& table);

    // The row of record `line`; -1 when no row holds it. Line 0 is the header row.
    int RowOf(int line) const {
        if (line == 0) return 0;
        return line > 0 && static_cast<std::size_t>(line) < m_rowOfLine.size()
                   ? m_rowOfLine[static_cast<std::size_t>(line)]
                   : -1;
    }
    // The record number of `row`; 0 for the header and for a row without one.
    int LineOf(int row) const {
        return row >= 0 && static_cast<std::size_t>(row) < m_lineOfRow.size()
                   ? m_lineOfRow[static_cast<std::size_t>(row)]
                   : 0;
    }

private:
    const CellTable* m_table = nullptr;
    std::uint64_t m_version = 0;
    std::vector<int> m_rowOfLine;
    std::vector<int> m_lineOfRow;
};
