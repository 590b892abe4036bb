// tallyscope-cli: the log's table without a window, for scripts.
//
//   tallyscope-cli dump FILE    the table as TSV, as the program shows it after a load
//
// Exit codes: 0 done; 1 the file holds no valid entries; 2 bad usage; 3 the table was
// written but the file could not be read to its end; 4 the output could not be written.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "adif/LoadLog.h"
#include "adif/LogTable.h"
#include "base/JobProgress.h"
#include "cli/TsvWriter.h"
#include "table/HeadlessGrid.h"

namespace {

constexpr const char* kUsage = "usage: tallyscope-cli dump FILE\n";

int Dump(const std::string& path) {
    HeadlessGrid grid;
    SetupEmptyLogTable(*grid.Cells().Write());
    NoJobProgress progress;
    const LoadOutcome outcome = LoadLog(grid, path, progress);
    if (!IsLoaded(outcome)) {
        std::fputs("No valid entries found.\n", stderr);
        return 1;
    }
    if (!WriteTsv(*grid.Cells().Read(), stdout)) {
        std::fprintf(stderr, "tallyscope-cli: cannot write the table: %s\n", std::strerror(errno));
        return 4;
    }
    if (outcome == LoadOutcome::ReadError) {
        std::fprintf(stderr, "tallyscope-cli: %s could not be read to its end; the table holds what was read\n",
                     path.c_str());
        return 3;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return Dump(argv[2]);
    std::fputs(kUsage, stderr);
    return 2;
}
