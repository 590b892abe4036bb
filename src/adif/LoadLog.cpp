#include "adif/LoadLog.h"

#include "adif/AdifLog.h"
#include "adif/LoadFailure.h"
#include "adif/LogTable.h"
#include "table/IGrid.h"

LoadLogResult LoadLog(IGrid& grid, const std::string& path, IJobProgress& progress,
                      IStatusText* statusText) {
    CAdifReader reader;
    reader.Attach(&grid, &progress, statusText);
    const LoadOutcome outcome = reader.Load(path, /*stripBrackets=*/true);
    if (IsLoaded(outcome)) AddLineNumberColumn(grid);
    // The reader suspended drawing when it shaped the grid.
    grid.SetRedraw(true, false);
    grid.ResetScrollBars();
    const LoadLogResult result{outcome, reader.OpenError(), reader.Table(), reader.Spellings()};
    if (IsLoaded(outcome))
        qCInfo(AdifLog, "%s: loaded%s", path.c_str(),
               outcome == LoadOutcome::ReadError ? " up to a read error"
               : outcome == LoadOutcome::Changed ? ", changed while it was read"
                                                 : "");
    else
        qCInfo(AdifLog, "%s: not loaded: %s", path.c_str(),
               LoadFailureReason(outcome, result.openError, result.table).c_str());
    return result;
}
