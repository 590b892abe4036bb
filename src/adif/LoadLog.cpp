#include "adif/LoadLog.h"

#include "adif/AdifLog.h"
#include "adif/LogTable.h"
#include "table/IGrid.h"

namespace {

const char* NameOf(LoadOutcome outcome) {
    switch (outcome) {
        case LoadOutcome::Loaded: return "loaded";
        case LoadOutcome::ReadError: return "loaded up to a read error";
        case LoadOutcome::CannotOpen: return "not loaded: cannot be opened";
        case LoadOutcome::Empty: return "not loaded: empty";
        case LoadOutcome::NoRecords: return "not loaded: no records";
        case LoadOutcome::Stopped: return "not loaded: stopped";
    }
    return "?";
}

}  // namespace

LoadOutcome LoadLog(IGrid& grid, const std::string& path, IJobProgress& progress,
                    IStatusText* statusText) {
    CAdifReader reader;
    reader.Attach(&grid, &progress, statusText);
    const LoadOutcome outcome = reader.Load(path, /*stripBrackets=*/true);
    if (IsLoaded(outcome)) AddLineNumberColumn(grid);
    // The reader suspended drawing when it shaped the grid.
    grid.SetRedraw(true, false);
    grid.ResetScrollBars();
    qCInfo(AdifLog, "%s: %s", path.c_str(), NameOf(outcome));
    return outcome;
}
