/*
 * Cuts a cell range down to the table's bounds and joins the texts of what remains.
 */
#include "grid/GridSelection.h"

#include "base/DisplayText.h"

CellRange ClampToTable(const CellRange& range, const ShownTable& table) {
    if (range.minRow > range.maxRow || range.minColumn > range.maxColumn) return {};
    CellRange clamped = range;
    clamped.minRow = std::max(range.minRow, 0);
    clamped.minColumn = std::max(range.minColumn, 0);
    clamped.maxRow = std::min(range.maxRow, table.GetRowCount() - 1);
    clamped.maxColumn = std::min(range.maxColumn, table.GetColumnCount() - 1);
    // The minimums only rise and the maximums only fall, so a range wholly outside ends up
    // reversed: rows 12 to 15 of 10 become 12 to 9.
    return clamped.IsValid() ? clamped : CellRange{};
}

QString RangeText(const ShownTable& table, const CellRange& range) {
    QString text;
    const CellRange cells = ClampToTable(range, table);
    if (!cells.IsValid()) return text;
    for (int r = cells.minRow; r <= cells.maxRow; ++r) {
        // Separators go before all but the first, so the text has no trailing line feed or tab.
        if (r > cells.minRow) text += QLatin1Char('\n');
        for (int c = cells.minColumn; c <= cells.maxColumn; ++c) {
            if (c > cells.minColumn) text += QLatin1Char('\t');
            text += TextFromBytes(table.GetItemTextView(r, c));
        }
    }
    return text;
}
