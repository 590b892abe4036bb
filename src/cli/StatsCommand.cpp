// tallyscope-cli stats FILE: the statistics the window's Statistics dialog shows.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/JobProgress.h"
#include "check/Statistics.h"
#include "cli/CliCommands.h"
#include "cli/CliLoad.h"
#include "cli/TsvWriter.h"
#include "table/CellTable.h"
#include "table/HeadlessGrid.h"

int RunStats(const std::vector<std::string>& operands) {
    const std::string& path = operands.at(0);
    HeadlessGrid grid;
    const CliLoad load = LoadLogForCli(path, grid);
    if (!load.loaded) return kExitNoEntries;
    NoJobProgress progress;
    const auto statistics = CountStatistics(grid.Cells(), progress);
    if (!statistics) {
        std::fputs("Not enough data for calculation.\n", stderr);
        return kExitNotEnoughData;
    }
    // The band table as the dialog shows it, without its header row.
    CellTable bands;
    SetupStatisticsGrid(bands);
    FillBandTable(bands, statistics->bands);
    if (std::printf("QSOs: %d\nUnique Callsigns: %d\n", statistics->qsos,
                    statistics->uniqueCallsigns) < 0 ||
        !WriteTsv(bands, stdout, 1)) {
        std::fprintf(stderr, "%s: cannot write the statistics: %s\n", kCliName,
                     std::strerror(errno));
        return kExitWriteError;
    }
    if (load.readError) {
        std::fprintf(stderr,
                     "%s: %s could not be read to its end; the statistics cover what was read\n",
                     kCliName, path.c_str());
        return kExitCountedPartly;
    }
    return kExitDone;
}
