// One load of a log, as the log document runs it for the window and for tallyscope-cli.
#pragma once

#include <string>

#include "adif/AdifHeader.h"
#include "adif/AdifReader.h"

class CellStore;
class IGrid;
class IJobProgress;
class IStatusText;

// How a load ended and, when the file could not be opened or its table would not fit, why:
// CAdifReader::OpenError() and Table(), which LoadFailureReason() turns into words.
struct LoadLogResult {
    LoadOutcome outcome = LoadOutcome::Stopped;
    int openError = 0;
    TableSize table;
    FileIdentity file;  // the file as it was when it was opened; zeros when it could not be
    FieldSpellings spellings;  // how the file wrote the names of the table's fields
    AdifHeader header;         // the file's header (its USERDEFn declarations above all)
    ReadNotes notes;           // what the reader noticed of the file's structure, by table row and column
};

// Reads the ADIF file at `path` into `cells` with the reader's two passes, values without
// angle brackets; when the table then holds a log, adds its "Line" column. `screen`, when
// given, is the grid that shows the table: its drawing is suspended while the table is
// rebuilt and resumed however the load ends, and the columns are sized (and, ten or fewer,
// fitted to its width) before the "Line" column comes and is sized in turn. `progress` hears
// of both passes and may stop the load; the QSO count goes to `statusText` when given. Runs
// on the calling thread. `fills`, when given, names the fields whose cells are filled (see
// CAdifReader::SetFieldsToFill).
LoadLogResult LoadLog(CellStore& cells, const std::string& path, IJobProgress& progress,
                      IGrid* screen = nullptr, IStatusText* statusText = nullptr,
                      const FieldFilter& fills = {});

// Fits the columns of a loaded log on `screen` as its load left them: every column to its
// widest text, "Line" included, then, for ten fields or fewer, the fields stretched to the
// screen's width. For a log shown in another font.
void FitLogColumns(const CellStore& cells, IGrid& screen);
