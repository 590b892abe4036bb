// One run of the content check over a log's cell store, as the log document runs it for the
// window's check job and for tallyscope-cli check: the column scan, the required columns, the
// reference lists, then the row loop that tests each QSO row and colours it. The job adds its
// messages and the repaint; the rules themselves are ContentRules.h.
#pragma once

#include <functional>
#include <vector>

#include "check/ContentRules.h"

class CellStore;
class CellTable;
class IJobProgress;

struct ContentCheckReport {
    // The message of the first required column that is missing; then no row was checked
    // and the lists were not loaded.
    const char* missingColumn = nullptr;
    bool errorsFound = false;                // some cell was marked
    bool frequencyWithoutSeparator = false;  // some FREQ cell was marked for want of one
};

// A cell the tests marked, by the row it had during the run.
struct MarkedCell {
    int row;
    int column;
    CheckReason reason;
};

// What a run does with the rows it has checked: the program colours the cells; a caller that
// only wants to know what the tests found (tallyscope-cli) reads the marked cells instead and
// leaves the table as it is.
struct CheckOutput {
    bool colourCells = true;
    // When given, gets the marked cells of every row checked, in row order and within a row
    // by column.
    std::vector<MarkedCell>* marked = nullptr;
};

// Runs the check on the table in `cells` with the row and column counts it has when the run
// starts. `loadLists` is called once, after the required columns have been found, for the
// reference lists to test against. Before each QSO row the run asks `progress` whether to
// stop; it reports the percentage of rows done as it grows, the first time with the label
// "Checking QSOs ...". Rows are coloured in batches, each under one write lock of the store,
// so a painter sees every row either as it was or wholly checked; no lock is held while
// `progress` hears of anything. Runs on the calling thread.
ContentCheckReport RunContentCheck(CellStore& cells, const CheckColours& colours,
                                   IJobProgress& progress,
                                   const std::function<const ReferenceLists&()>& loadLists,
                                   const CheckOutput& output = {});

enum class CheckMessageIcon { Error, Information };

struct CheckMessage {
    const char* text;  // line breaks as CR LF or LF, as the program shows them
    CheckMessageIcon icon;
};

// The messages that end a run, in the order they are shown.
std::vector<CheckMessage> CheckMessages(const ContentCheckReport& report);
