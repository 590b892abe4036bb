// tallyscope-cli stats FILE: the statistics the window's Statistics dialog shows. Loads FILE
// as the program does and prints on standard output "QSOs: N", "Unique Callsigns: U", then
// one line per band in the dialog's order: the band (with the escapes of dump), tab, its
// QSOs, tab, its entities (empty when none). A log without the columns the counting needs
// gives only the program's message, "Not enough data for calculation.". With --by, the
// counts of the Charts window instead (StatsByCommand.cpp).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/JobProgress.h"
#include "check/Statistics.h"
#include "cli/CliCommands.h"
#include "cli/CliLoad.h"
#include "export/TsvWriter.h"
#include "table/CellTable.h"
#include "log/LogDocument.h"

namespace {

// The band table as the dialog shows it, without its header row.
std::string BandLines(const std::vector<BandTally>& tallies) {
    CellTable bands;
    FillBandTable(bands, tallies);
    std::string out;
    for (int row = bands.GetFixedRowCount(); row < bands.GetRowCount(); ++row) {
        for (int column = 0; column < bands.GetColumnCount(); ++column) {
            if (column > 0)
                out.push_back('\t');
            AppendEscaped(out, bands.GetItemTextView(row, column));
        }
        out.push_back('\n');
    }
    return out;
}

}  // namespace

int RunStatsBy(const CliArguments& arguments);  // StatsByCommand.cpp
// Writes `out` on standard output and says how the statistics went: `done`, or the exit code
// of an output that cannot be written or of a log read in part.
int WriteStats(const std::string& out, const std::string& path, const CliLoad& load, int done);

int RunStats(const std::vector<std::string>& words) {
    const std::optional<CliArguments> arguments =
        SplitCliOptions(words, {"--by", "--format", "--confirmed-by"});
    if (!arguments || arguments->operands.size() != 1)
        return ReportBadUsage();
    if (!arguments->options.empty())
        return RunStatsBy(*arguments);
    const std::string& path = arguments->operands.at(0);
    LogDocument document;
    const CliLoad load = LoadLogForCli(path, document);
    if (!load.loaded)
        return kExitNoEntries;
    NoJobProgress progress;
    const auto statistics = document.CountStatistics(progress);

    const std::string out =
        statistics ? "QSOs: " + std::to_string(statistics->qsos) + "\nUnique Callsigns: " +
                         std::to_string(statistics->uniqueCallsigns) + "\n" +
                         BandLines(statistics->bands)
                   : "Not enough data for calculation.\n";
    return WriteStats(out, path, load, statistics ? kStatsDone : kStatsNotEnoughData);
}

int WriteStats(const std::string& out, const std::string& path, const CliLoad& load, int done) {
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write the statistics: %s\n", kCliName,
                     std::strerror(errno));
        return kStatsWriteError;
    }
    if (load.readError) {
        ReportReadError(path, load, "the statistics cover what was read");
        return kStatsReadError;
    }
    return done;
}
