// Tables written and read as rows of text, so that a test states a table as it would look.
#pragma once

#include <string>
#include <vector>

#include "table/CellTable.h"

using TextRows = std::vector<std::vector<std::string>>;

// Shapes the table to the rows (as many columns as the longest row has cells; missing cells
// stay empty), with the first `fixedRows` rows and `fixedColumns` columns fixed, and fills it.
void FillTable(CellTable& table, const TextRows& rows, int fixedRows = 0, int fixedColumns = 0);

// A log table as a load leaves it: the fixed "Line" column first, numbering the QSOs, then
// `fields` in row 0 (fixed) and a row per QSO.
void FillLogTable(CellTable& table, const std::vector<std::string>& fields,
                  const TextRows& qsos);

// Every row of the table, every cell of each.
TextRows RowsOf(const CellTable& table);

// The texts of one column from `firstRow` down.
std::vector<std::string> ColumnOf(const CellTable& table, int column, int firstRow = 0);
