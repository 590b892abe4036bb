// The log table: the loaded log as a table. Row 0 holds the upper-case field
// names, column 0 ("Line") the record numbers, every other row one QSO.
#pragma once

#include <vector>

class CellStore;
class CellTable;

// The empty table the window shows before the first load: 26 rows, 15 columns, one fixed row.
void SetupEmptyLogTable(CellTable& table);

// Completes a table the reader has filled: inserts the fixed "Line" column when the table
// has none and numbers the rows 1, 2, 3 ... in their current order, a block of rows under
// each write access.
void AddLineNumberColumn(CellStore& cells);

// The record number a row's "Line" cell gives (the row's place in the file, whatever the rows'
// order now); 0 for a row without one.
int LineOfRow(const CellTable& table, int row);
// For every record number the row that holds it now: rows[line], -1 where no row does. As
// many entries as the table has rows.
std::vector<int> RowsOfLines(const CellTable& table);
