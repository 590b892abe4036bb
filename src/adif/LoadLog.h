// One load of a log, as the program's load job and tallyscope-cli dump both run it.
#pragma once

#include <string>

#include "adif/AdifReader.h"

class IGrid;
class IJobProgress;
class IStatusText;

// How a load ended and, when the file could not be opened or its table would not fit, why:
// CAdifReader::OpenError() and Table(), which LoadFailureReason() turns into words.
struct LoadLogResult {
    LoadOutcome outcome = LoadOutcome::Stopped;
    int openError = 0;
    TableSize table;
    FieldSpellings spellings;  // how the file wrote the names of the table's fields
};

// Reads the ADIF file at `path` into `grid` with the reader's two passes, values without
// angle brackets; when the grid then holds a log, adds its "Line" column. However the load
// ends, the grid draws again afterwards. `progress` hears of both passes and may stop the
// load; the QSO count goes to `statusText` when given. Runs on the calling thread.
LoadLogResult LoadLog(IGrid& grid, const std::string& path, IJobProgress& progress,
                      IStatusText* statusText = nullptr);
