#include "cli/CliLoad.h"

#include <cstdio>

#include "adif/LoadFailure.h"
#include "adif/LoadLog.h"
#include "adif/LogTable.h"
#include "base/JobProgress.h"
#include "cli/CliCommands.h"
#include "table/HeadlessGrid.h"

CliLoad LoadLogForCli(const std::string& path, HeadlessGrid& grid) {
    SetupEmptyLogTable(*grid.Cells().Write());
    NoJobProgress progress;
    const LoadLogResult result = LoadLog(grid, path, progress);
    if (!IsLoaded(result.outcome)) {
        std::fprintf(stderr, "%s: %s: %s\n", kCliName, path.c_str(),
                     LoadFailureReason(result.outcome, result.openError).c_str());
        std::fputs("No valid entries found.\n", stderr);
        return {};
    }
    return {true, result.outcome == LoadOutcome::ReadError};
}
