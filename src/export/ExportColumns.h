// The columns of a log table that an export writes, and the name each field is written under.
#pragma once

#include <optional>
#include <string>
#include <vector>

class CellTable;

struct ExportColumn {
    int column = -1;   // in the table
    std::string name;  // the field's name as the export writes it
};

// Every column but the fixed ones (the "Line" numbers), in the table's order, named as row 0
// names them.
std::vector<ExportColumn> AllExportColumns(const CellTable& table);

// The table columns `columns`, in that order, named as row 0 names them (the columns a grid
// shows); fixed columns and columns the table lacks are left out.
std::vector<ExportColumn> ExportColumnsOf(const CellTable& table, const std::vector<int>& columns);

// The columns of the fields `names` names (in any letter case), in that order; nothing, with
// the reason in `error`, when a name is not a field of the log or is named twice.
std::optional<std::vector<ExportColumn>> NamedExportColumns(const CellTable& table,
                                                            const std::vector<std::string>& names,
                                                            std::string& error);
