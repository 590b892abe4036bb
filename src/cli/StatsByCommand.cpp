// tallyscope-cli stats --by band|mode|year|month|dxcc [--format text|json]
// [--confirmed-by qsl,lotw,eqsl] FILE: the counts the Charts window shows. Loads FILE as the
// program does, counts it (CountLog) and prints the chart's table, one line a row with its
// cells joined by a tab and the escapes of dump (check/CountsTable.h), or the same numbers as
// a JSON document (CountsJson.h). A log without the fields a chart counts by gives a message
// on standard error that names them, and exit code 4.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "base/JobProgress.h"
#include "check/CountsTable.h"
#include "check/LogCounts.h"
#include "cli/CliCommands.h"
#include "cli/CliLoad.h"
#include "cli/CountsJson.h"
#include "export/TsvWriter.h"
#include "log/LogDocument.h"

namespace {

// "qsl,lotw,eqsl" in any order, any of them; nothing for another word.
std::optional<std::uint8_t> SourcesFromText(const std::string& text) {
    std::uint8_t sources = 0;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find(',', begin);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(begin, end - begin);
        if (word == "qsl") sources |= kConfirmedByCard;
        else if (word == "lotw") sources |= kConfirmedByLotw;
        else if (word == "eqsl") sources |= kConfirmedByEqsl;
        else return std::nullopt;
        begin = end + 1;
    }
    return sources;
}

std::string TextLines(const CountsRows& rows) {
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t cell = 0; cell < row.size(); ++cell) {
            if (cell > 0) out.push_back('\t');
            AppendEscaped(out, row[cell]);
        }
        out.push_back('\n');
    }
    return out;
}

}  // namespace

int WriteStats(const std::string& out, const std::string& path, const CliLoad& load,
               int done);  // StatsCommand.cpp

int RunStatsBy(const CliArguments& arguments) {
    const std::optional<CountBy> by = CountByFromName(arguments.Option("--by", ""));
    const std::string format = arguments.Option("--format", "text");
    const std::optional<std::uint8_t> sources =
        SourcesFromText(arguments.Option("--confirmed-by", "qsl,lotw,eqsl"));
    if (!by || (format != "text" && format != "json") || !sources)
        return ReportBadUsage();

    const std::string& path = arguments.operands.at(0);
    LogDocument document;
    const CliLoad load = LoadLogForCli(path, document);
    if (!load.loaded)
        return kExitNoEntries;
    NoJobProgress progress;
    const std::optional<LogCounts> counts = document.CountLog(progress);
    const std::string missing = MissingCountFields(counts->columns, *by);
    if (!missing.empty()) {
        std::fprintf(stderr, "%s: %s: the log has no %s field\n", kCliName, path.c_str(),
                     missing.c_str());
        return kStatsNotEnoughData;
    }

    const std::string out = format == "json" ? CountsJson(*counts, *by, *sources)
                                             : TextLines(CountsTable(*counts, *by, *sources));
    return WriteStats(out, path, load, kStatsDone);
}
