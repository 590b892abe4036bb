/*
 * Pairs column numbers of the table with the names found in row 0, which is the list the export
 * writers walk. A table without fixed rows has no names to give, so it yields no columns, and a
 * lookup by name then fails on its first name. The lookup searches the full list, so it can never
 * pick a fixed column.
 */
#include "export/ExportColumns.h"

#include <algorithm>

#include "base/AsciiCase.h"
#include "table/CellTable.h"

namespace {

}  // namespace

std::vector<ExportColumn> AllExportColumns(const CellTable& table) {
    std::vector<ExportColumn> columns;
    if (table.GetFixedRowCount() == 0) return columns;
    for (int column = table.GetFixedColumnCount(); column < table.GetColumnCount(); ++column)
        columns.push_back({column, table.GetItemText(0, column)});
    return columns;
}

// A column given twice stays twice in the result; only the lookup by name refuses duplicates.
std::vector<ExportColumn> ExportColumnsOf(const CellTable& table, const std::vector<int>& columns) {
    std::vector<ExportColumn> named;
    if (table.GetFixedRowCount() == 0) return named;
    for (const int column : columns)
        if (column >= table.GetFixedColumnCount() && column < table.GetColumnCount())
            named.push_back({column, table.GetItemText(0, column)});
    return named;
}

std::optional<std::vector<ExportColumn>> NamedExportColumns(const CellTable& table,
                                                            const std::vector<std::string>& names,
                                                            std::string& error) {
    const std::vector<ExportColumn> all = AllExportColumns(table);
    std::vector<ExportColumn> columns;
    for (const std::string& name : names) {
        const std::string wanted = UpperCopy(name);
        // When two columns differ only in letter case, the leftmost is taken.
        const auto found = std::find_if(all.begin(), all.end(), [&](const ExportColumn& c) {
            return UpperCopy(c.name) == wanted;
        });
        if (found == all.end()) {
            error = "this log has no field " + name + ".";
            return std::nullopt;
        }
        // Compares column numbers, not spellings, so "call" after "CALL" is caught as well.
        if (std::any_of(columns.begin(), columns.end(),
                        [&](const ExportColumn& c) { return c.column == found->column; })) {
            error = "the field " + name + " is named twice.";
            return std::nullopt;
        }
        columns.push_back(*found);
    }
    return columns;
}
