// The log table: the loaded log as the content of a grid. Row 0 holds the upper-case field
// names, column 0 ("Line") the record numbers, every other row one QSO.
#pragma once

class CellTable;
class IGrid;

// The empty table a grid shows before the first load: 26 rows, 15 columns, one fixed row.
void SetupEmptyLogTable(CellTable& table);

// A load stretches the fields to the grid's width when they are this many or fewer.
constexpr int kMaxStretchedFields = 10;

// Completes a table the reader has filled: inserts the fixed "Line" column when the table
// has none, numbers the rows 1, 2, 3 ... in their current order, and fits column 0.
void AddLineNumberColumn(IGrid& grid);

// Fits the columns of a loaded log as its load left them: every column to its widest text,
// "Line" included, then, with kMaxStretchedFields fields or fewer, the fields stretched to the
// grid's width. For a log shown in another font.
void FitLogColumns(IGrid& grid);
