/*
 * Loads a log into a grid without showing progress, and words the messages for failed or partial
 * reading.
 */
#include "cli/LoadFile.h"

#include <cstdio>

#include "adif/LoadLog.h"
#include "adif/LogTable.h"
#include "base/JobProgress.h"
#include "table/HeadlessGrid.h"

LoadOutcome LoadFile(HeadlessGrid& grid, const std::string& path) {
    // Write access ends with this statement, before LoadLog gets the grid.
    SetupEmptyLogTable(*grid.Cells().Write());
    NoJobProgress progress;
    const LoadOutcome outcome = LoadLog(grid, path, progress);
    if (!IsLoaded(outcome))
        std::fputs("No valid entries found.\n", stderr);
    return outcome;
}

void ReportReadError(const std::string& path, const char* what) {
    std::fprintf(stderr, "tallyscope-cli: %s could not be read to its end; %s holds what was read\n",
                 path.c_str(), what);
}
