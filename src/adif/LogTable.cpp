#include "adif/LogTable.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>
#include <vector>

#include "base/ParallelFor.h"
#include "table/CellTable.h"
#include "table/IGrid.h"

void SetupEmptyLogTable(CellTable& table) {
    table.SetColumnCount(15);
    table.SetRowCount(26);
    table.SetFixedColumnCount(0);
    table.SetFixedRowCount(1);
}

void AddLineNumberColumn(IGrid& grid) {
    int rows;
    int autoSizeStyle;
    {
        auto table = grid.Cells().Write();
        if (table->GetFixedColumnCount() != 1) {
            table->InsertColumn("Line", DT_SINGLELINE | DT_VCENTER, 0);
            table->SetFixedColumnCount(1);
        }
        rows = table->GetRowCount();
        autoSizeStyle = table->GetAutoSizeStyle();
    }
    // In blocks of rows on several threads, each storing its numbers outside the lock and
    // placing a block's references under it: a million numbers cost a few milliseconds.
    constexpr int kBlock = 16384;
    const std::size_t blocks = rows > 1 ? static_cast<std::size_t>((rows - 1 + kBlock - 1) / kBlock) : 0;
    std::vector<std::unique_ptr<TextArena::Writer>> writers(ParallelThreadCount(blocks));
    ParallelFor(blocks, [&](std::size_t block, unsigned worker) {
        std::unique_ptr<TextArena::Writer>& writer = writers[worker];
        if (!writer) writer = grid.Cells().Write()->NewTextWriter();
        const int first = 1 + static_cast<int>(block) * kBlock;
        const int count = std::min(kBlock, rows - first);
        std::vector<CellRef> numbers(static_cast<std::size_t>(count));
        char digits[11];
        for (int i = 0; i < count; ++i) {
            const char* digitsEnd = std::to_chars(digits, digits + sizeof digits, first + i).ptr;
            numbers[static_cast<std::size_t>(i)] =
                writer->Store(std::string_view(digits, static_cast<std::size_t>(digitsEnd - digits)));
        }
        CellRef* const column = numbers.data();
        grid.Cells().Write()->SetItemRefs(first, 0, count, 1, &column, *writer);
    });
    writers.clear();
    grid.AutoSizeColumn(0, autoSizeStyle, false);
    grid.ResetScrollBars();
}

void FitLogColumns(IGrid& grid) {
    int autoSizeStyle, fields;
    {
        const auto table = grid.Cells().Read();
        autoSizeStyle = table->GetAutoSizeStyle();
        fields = table->GetColumnCount() - table->GetFixedColumnCount();
    }
    grid.AutoSizeColumns(autoSizeStyle);
    if (fields <= kMaxStretchedFields) grid.ExpandColumnsToFit(false);
}
