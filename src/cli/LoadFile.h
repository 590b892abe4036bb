// How every command of tallyscope-cli loads its FILE: as the program does, into a grid
// without a screen, telling the user on standard error when the file holds no log or could
// not be read to its end.
#pragma once

#include <string>

#include "adif/AdifReader.h"

class HeadlessGrid;

// Loads `path` into `grid`, which starts as the program's empty table. When the result is no
// log (IsLoaded() false), "No valid entries found." has been written to standard error.
LoadOutcome LoadFile(HeadlessGrid& grid, const std::string& path);

// Standard error: the file was read only in part; what follows holds what was read.
void ReportReadError(const std::string& path, const char* what);
