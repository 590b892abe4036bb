#include "adif/LogTable.h"

#include <charconv>

#include "grid/IGrid.h"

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
        char number[16];
        for (int row = 1; row < table->GetRowCount(); ++row) {
            const auto end = std::to_chars(number, number + sizeof number, row).ptr;
            table->SetItemText(row, 0, std::string_view(number, static_cast<std::size_t>(end - number)));
        }
        autoSizeStyle = table->GetAutoSizeStyle();
    }
    grid.AutoSizeColumn(0, autoSizeStyle, false);
    grid.ResetScrollBars();
}
