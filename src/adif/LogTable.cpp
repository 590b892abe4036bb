/*
 * Shapes the log table and keeps its record numbers. The numbers are stored as text in column 0,
 * so they stay with their rows when these are reordered; LineOfRow reads one back and RowsOfLines
 * inverts them all.
 */
#include "adif/LogTable.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>
#include <vector>

#include "base/CellNumbers.h"
#include "base/ParallelFor.h"
#include "table/CellStore.h"

void SetupEmptyLogTable(CellTable& table) {
    table.SetColumnCount(15);
    table.SetRowCount(26);
    table.SetFixedColumnCount(0);
    table.SetFixedRowCount(1);
}

void AddLineNumberColumn(CellStore& cells) {
    int rows;
    {
        // This access ends with the block: the workers below each ask for write access and would
        // wait on it.
        auto table = cells.Write();
        // A table that already has its fixed column is only renumbered.
        if (table->GetFixedColumnCount() != 1) {
            table->InsertColumn("Line", DT_SINGLELINE | DT_VCENTER, 0);
            table->SetFixedColumnCount(1);
        }
        rows = table->GetRowCount();
    }
    // In blocks of rows on several threads, each storing its numbers outside the lock and
    // placing a block's references under it: a million numbers cost a few milliseconds.
    constexpr int kBlock = 16384;
    // Rounded up, with row 0 left out: 40001 rows hold 40000 numbers, so 3 blocks, the last
    // starting at row 32769 with 7232 numbers. A heading row alone gives no blocks.
    const std::size_t blocks = rows > 1 ? static_cast<std::size_t>((rows - 1 + kBlock - 1) / kBlock) : 0;
    std::vector<std::unique_ptr<TextArena::Writer>> writers(ParallelThreadCount(blocks));
    ParallelFor(blocks, [&](std::size_t block, unsigned worker) {
        std::unique_ptr<TextArena::Writer>& writer = writers[worker];
        // Each worker makes its writer at its first block and reuses it, so no two threads store
        // through the same one.
        if (!writer) writer = cells.Write()->NewTextWriter();
        const int first = 1 + static_cast<int>(block) * kBlock;
        const int count = std::min(kBlock, rows - first);
        std::vector<CellRef> numbers(static_cast<std::size_t>(count));
        // Room for the longest 32-bit int with its sign; to_chars adds no terminator.
        char digits[11];
        for (int i = 0; i < count; ++i) {
            const char* digitsEnd = std::to_chars(digits, digits + sizeof digits, first + i).ptr;
            numbers[static_cast<std::size_t>(i)] =
                writer->Store(std::string_view(digits, static_cast<std::size_t>(digitsEnd - digits)));
        }
        CellRef* const column = numbers.data();
        cells.Write()->SetItemRefs(first, 0, count, 1, &column, *writer);
    });
}

int LineOfRow(const CellTable& table, int row) {
    if (table.GetFixedColumnCount() < 1 || row < table.GetFixedRowCount()) return 0;
    // The upper bound lets RowsOfLines use the result as an index; 0 can mean "none" because
    // numbering starts at 1.
    const long long line = ReadInteger(table.GetItemTextView(row, 0));
    return line > 0 && line < table.GetRowCount() ? static_cast<int>(line) : 0;
}

std::vector<int> RowsOfLines(const CellTable& table) {
    std::vector<int> rows(static_cast<std::size_t>(table.GetRowCount()), -1);
    // Entry 0 stays -1, and if two rows give the same number the later row wins.
    for (int row = table.GetFixedRowCount(); row < table.GetRowCount(); ++row)
        if (const int line = LineOfRow(table, row)) rows[static_cast<std::size_t>(line)] = row;
    return rows;
}
