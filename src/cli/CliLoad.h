// The load every command of tallyscope-cli starts with.
#pragma once

#include <string>

#include "adif/AdifReader.h"
#include "adif/FieldSpellings.h"

class LogDocument;

struct CliLoad {
    bool loaded = false;     // the document holds the log, line numbers included
    // The table does not hold the whole file as it is: it could not be read to its end (it
    // holds what was read), or it changed while it was read.
    bool readError = false;
    bool changed = false;  // of those: another program wrote the file meanwhile
    bool passesDisagree = false;  // of those: the reader's two passes found different records
    long long records = 0;        // counted by the first pass
    long long recordsRead = 0;    // in the grid
    FieldSpellings spellings;     // how the file wrote its field names
};

// Loads `path` into `document` as the window does. When the file holds no valid entries, says
// why on standard error, "tallyscope-cli: FILE: REASON" and then "No valid entries found.";
// when its table would not fit in the memory, only why. `fills`, when given, names the only
// fields the command reads (see CAdifReader::SetFieldsToFill).
CliLoad LoadLogForCli(const std::string& path, LogDocument& document, const FieldFilter& fills = {});

// For a load with a read error, on standard error: "tallyscope-cli: FILE could not be read to
// its end; " (or, when the first pass read more, "... to its end (N of M QSOs read); ") and
// `coverage` ("the table holds what was read"),
// "tallyscope-cli: FILE changed while it was read; the table may mix the file as it was with
// the file as it is", or "tallyscope-cli: FILE: the two readings of the file did not find the
// same records (M, then N read); " and `coverage`.
void ReportReadError(const std::string& path, const CliLoad& load, const char* coverage);
