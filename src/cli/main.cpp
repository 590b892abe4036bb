// tallyscope-cli: the log's table without a window, for scripts.
//
//   tallyscope-cli dump FILE    the table as TSV, as the program shows it after a load
//   tallyscope-cli check FILE   the content check: the marked cells, then the summary
//
// Exit codes of dump: 0 done; 1 the file holds no valid entries; 2 bad usage; 3 the table was
// written but the file could not be read to its end; 4 the output could not be written.
// Those of check: cli/CheckCommand.h.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CheckCommand.h"
#include "cli/LoadFile.h"
#include "cli/TsvWriter.h"
#include "table/HeadlessGrid.h"

namespace {

constexpr const char* kUsage = "usage: tallyscope-cli dump FILE\n       tallyscope-cli check FILE\n";

int Dump(const std::string& path) {
    HeadlessGrid grid;
    const LoadOutcome outcome = LoadFile(grid, path);
    if (!IsLoaded(outcome)) return 1;
    if (!WriteTsv(*grid.Cells().Read(), stdout)) {
        std::fprintf(stderr, "tallyscope-cli: cannot write the table: %s\n", std::strerror(errno));
        return 4;
    }
    if (outcome == LoadOutcome::ReadError) {
        ReportReadError(path, "the table");
        return 3;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return Dump(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "check") == 0) return CheckCommand(argv[2]);
    std::fputs(kUsage, stderr);
    return 2;
}
