// Writes a table as tab-separated values: cells joined by a tab, rows ended by LF; inside a
// cell a backslash is written "\\", a tab "\t", a CR "\r" and a LF "\n".
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class CellTable;

// False when writing failed.
bool WriteTsv(const CellTable& table, std::FILE* out);

// Appends `text` to `out` with the escapes of a cell.
void AppendEscaped(std::string& out, std::string_view text);
