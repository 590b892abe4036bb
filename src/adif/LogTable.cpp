#include "adif/LogTable.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "table/CellBlock.h"
#include "table/IGrid.h"

void SetupEmptyLogTable(CellTable& table) {
    table.SetColumnCount(15);
    table.SetRowCount(26);
    table.SetFixedColumnCount(0);
    table.SetFixedRowCount(1);
}

void AddLineNumberColumn(IGrid& grid) {
    int autoSizeStyle;
    {
        auto table = grid.Cells().Write();
        if (table->GetFixedColumnCount() != 1) {
            table->InsertColumn("Line", DT_SINGLELINE | DT_VCENTER, 0);
            table->SetFixedColumnCount(1);
        }
        // In blocks of rows: a million numbers are written in a few milliseconds.
        constexpr int kBlock = 4096;
        CellBlock numbers(1);
        char digits[11];
        for (int first = 1; first < table->GetRowCount(); first += kBlock) {
            const int end = std::min(first + kBlock, table->GetRowCount());
            numbers.Clear();
            for (int row = first; row < end; ++row) {
                const char* digitsEnd = std::to_chars(digits, digits + sizeof digits, row).ptr;
                numbers.Add(std::string_view(digits, static_cast<std::size_t>(digitsEnd - digits)));
            }
            numbers.WriteTo(*table, first);
        }
        autoSizeStyle = table->GetAutoSizeStyle();
    }
    grid.AutoSizeColumn(0, autoSizeStyle, false);
    grid.ResetScrollBars();
}
