#include "adif/LoadLog.h"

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
    return {outcome, reader.OpenError()};
}
