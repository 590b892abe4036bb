#include "adif/LoadLog.h"

#include "adif/AdifLog.h"
#include "adif/LoadFailure.h"
#include "adif/LogTable.h"
#include "table/CellStore.h"
#include "table/IGrid.h"

#include <new>

LoadLogResult LoadLog(IGrid& grid, const std::string& path, IJobProgress& progress,
                      IStatusText* statusText) {
    CAdifReader reader;
    reader.Attach(&grid, &progress, statusText);
    LoadOutcome outcome = LoadOutcome::TooLarge;
    TableSize table;
    try {
        outcome = reader.Load(path, /*stripBrackets=*/true);
        table = reader.Table();
        if (IsLoaded(outcome)) AddLineNumberColumn(grid);
    } catch (const std::bad_alloc&) {
        // Memory that runs out anywhere in a load ends it as a table that would not fit; what
        // the grid holds by then is half a table, and goes.
        outcome = LoadOutcome::TooLarge;
        table = reader.Table();
        table.outOfMemory = true;
        table.gridKept = false;
        grid.Cells().Write()->DeleteNonFixedRows();
    }
    // The reader suspended drawing when it shaped the grid.
    grid.SetRedraw(true, false);
    grid.ResetScrollBars();
    const LoadLogResult result{outcome, reader.OpenError(), table, reader.Spellings()};
    if (IsLoaded(outcome))
        qCInfo(AdifLog, "%s: loaded%s", path.c_str(),
               outcome == LoadOutcome::ReadError        ? " up to a read error"
               : outcome == LoadOutcome::Changed        ? ", changed while it was read"
               : outcome == LoadOutcome::StoppedPartway ? " up to a stop"
               : outcome == LoadOutcome::PassesDisagree ? " up to where its passes disagree"
                                                        : "");
    else
        qCInfo(AdifLog, "%s: not loaded: %s", path.c_str(),
               LoadFailureReason(outcome, result.openError, result.table).c_str());
    return result;
}
