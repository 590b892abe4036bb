#include "cli/CliLoad.h"

#include <cstdio>

#include "adif/AdifReader.h"
#include "adif/LoadFailure.h"
#include "adif/LogTable.h"
#include "cli/CliCommands.h"
#include "table/HeadlessGrid.h"

CliLoad LoadLogForCli(const std::string& path, HeadlessGrid& grid) {
    SetupEmptyLogTable(*grid.Cells().Write());
    CAdifReader reader;
    reader.Attach(&grid, nullptr);
    const LoadResult result = reader.Load(path, /*stripBrackets=*/true);
    if (result != LoadResult::Loaded) {
        std::fprintf(stderr, "%s: %s: %s\n", kCliName, path.c_str(),
                     LoadFailureReason(result, reader.OpenError()).c_str());
        std::fputs("No valid entries found.\n", stderr);
        return {};
    }
    AddLineNumberColumn(grid);
    return {true, reader.HadReadError()};
}
