// tallyscope-cli dump FILE: the table as TSV, as the program shows it after a load.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/CliLoad.h"
#include "export/TsvWriter.h"
#include "log/LogDocument.h"

// The table is written before a read error is reported, so a partly read file still gives its
// output. If the writing fails too, the write error's code is the one returned.
int RunDump(const std::vector<std::string>& operands) {
    // at() throws when there is no operand; the command's row asks for exactly one.
    const std::string& path = operands.at(0);
    LogDocument document;
    const CliLoad load = LoadLogForCli(path, document);
    if (!load.loaded) return kExitNoEntries;
    if (!WriteTsv(*document.Cells().Read(), stdout)) {
        std::fprintf(stderr, "%s: cannot write the table: %s\n", kCliName, std::strerror(errno));
        return kExitWriteError;
    }
    if (load.readError) {
        ReportReadError(path, load, "the table holds what was read");
        return kExitReadError;
    }
    return kExitDone;
}
