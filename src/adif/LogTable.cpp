#include "adif/LogTable.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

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
        std::vector<char> digits(kBlock * 11);
        std::vector<std::string_view> numbers(kBlock);
        for (int first = 1; first < table->GetRowCount(); first += kBlock) {
            const int count = std::min(kBlock, table->GetRowCount() - first);
            char* out = digits.data();
            for (int i = 0; i < count; ++i) {
                char* const end = std::to_chars(out, out + 11, first + i).ptr;
                numbers[static_cast<std::size_t>(i)] = std::string_view(out, static_cast<std::size_t>(end - out));
                out = end;
            }
            table->SetItemTexts(first, 0, count, 1, numbers.data());
        }
        autoSizeStyle = table->GetAutoSizeStyle();
    }
    grid.AutoSizeColumn(0, autoSizeStyle, false);
    grid.ResetScrollBars();
}
