// Writes a table as tab-separated values: cells joined by a tab, rows ended by LF; inside a
// cell a backslash is written "\\", a tab "\t", a CR "\r" and a LF "\n".
#pragma once

#include <cstdio>

class CellTable;

// From row `firstRow` on. False when writing failed.
bool WriteTsv(const CellTable& table, std::FILE* out, int firstRow = 0);
