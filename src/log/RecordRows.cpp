#include "log/RecordRows.h"

#include <algorithm>

#include "adif/LogTable.h"
#include "base/ParallelFor.h"
#include "table/CellTable.h"

void RecordRows::Update(const CellTable& table) {
    if (m_table == &table && m_version == table.ShapeVersion() &&
        m_lineOfRow.size() == static_cast<std::size_t>(table.GetRowCount()))
        return;
    m_table = &table;
    m_version = table.ShapeVersion();
    const int rows = table.GetRowCount();
    m_lineOfRow.assign(static_cast<std::size_t>(rows), 0);
    m_rowOfLine.assign(static_cast<std::size_t>(rows), -1);
    constexpr int kBlock = 16384;
    const int first = std::min(table.GetFixedRowCount(), rows);
    const std::size_t blocks = static_cast<std::size_t>((rows - first + kBlock - 1) / kBlock);
    // A line is below the row count (LineOfRow), so each block writes its own entries; two
    // rows that claim one line (a log table never has them) leave either.
    ParallelFor(blocks, [&](std::size_t block, unsigned) {
        const int begin = first + static_cast<int>(block) * kBlock;
        const int end = std::min(rows, begin + kBlock);
        for (int row = begin; row < end; ++row)
            m_lineOfRow[static_cast<std::size_t>(row)] = LineOfRow(table, row);
    });
    for (int row = first; row < rows; ++row)
        if (const int line = m_lineOfRow[static_cast<std::size_t>(row)])
            m_rowOfLine[static_cast<std::size_t>(line)] = row;
}
