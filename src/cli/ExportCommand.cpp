// tallyscope-cli export [OPTIONS] FILE OUT: the log, or the rows and fields asked for, as ADI,
// ADX or CSV, written by the exporter the window uses.
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/JobProgress.h"
#include "cli/CliCommands.h"
#include "cli/CliLoad.h"
#include "export/ExportLog.h"
#include "log/LogDocument.h"
#include "log/RowNarrowing.h"
#include "table/RowFilter.h"

namespace {

// What ParseArguments gathers and RunExport reads; FILE is operands[0] and OUT is operands[1].
struct ExportArguments {
    // Empty unless --format was given, which lets RunExport fall back on the path of OUT.
    std::optional<ExportFormat> format;
    // Empty means every column; a given but blank list is a different case and goes through the
    // lookup of names.
    std::optional<std::string> columns;
    std::string where;
    long long split = 0;  // records per file; 0: one file
    std::vector<std::string> operands;
};

// Says why on standard error; the exit code of bad usage.
int Refuse(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", kCliName, why.c_str());
    return kExitUsage;
}

// For arguments of the wrong shape, where Refuse names a single bad value.
int Usage() {
    std::fputs(CliUsage().c_str(), stderr);
    return kExitUsage;
}

// Options before, between or after the operands, as "--name value" or "--name=value"; "--"
// ends them. 0 when the arguments are good, else the exit code.
int ParseArguments(const std::vector<std::string>& arguments, ExportArguments& parsed) {
    // Turns false at "--", after which a word such as "--log.adi" is taken as an operand.
    bool options = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" is too short to be an option, so it lands among the operands, where RunExport
        // takes it as standard output.
        if (!options || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
            parsed.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options = false;
            continue;
        }
        // Only the first equals sign separates: "--where=a=b" gives the name "--where" and the
        // value "a=b". Without one, substr takes the whole argument as the name.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        std::string value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // Takes the next word whatever it looks like, even one starting with "--", and moves i
            // past it so that it is not read again.
            value = arguments[++i];
        } else {
            return Usage();
        }
        if (name == "--format") {
            parsed.format = ExportFormatNamed(value);
            if (!parsed.format) return Refuse("--format: " + value + " is none of adi, adx and csv");
        } else if (name == "--columns") {
            parsed.columns = value;
        } else if (name == "--where") {
            parsed.where = value;
        } else if (name == "--split") {
            char* end = nullptr;
            // strtoll sets errno on overflow but never clears it, so a value left from earlier
            // would refuse a good number.
            errno = 0;
            parsed.split = std::strtoll(value.c_str(), &end, 10);
            // "500x" is refused because end stops at the x; a number too large comes back as the
            // largest long long, which only errno tells apart from a real one.
            if (value.empty() || *end || errno || parsed.split < 1)
                return Refuse("--split: " + value + " is not a number of records above 0");
        } else {
            return Usage();
        }
    }
    // Counted only after the loop, since operands may stand anywhere among the options.
    return parsed.operands.size() == 2 ? 0 : Usage();
}

// Keeps empty pieces and trims nothing: "call,,band" gives "call", "" and "band", and an empty
// text gives one empty name.
std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> names;
    std::size_t from = 0;
    for (std::size_t comma; (comma = text.find(',', from)) != std::string::npos; from = comma + 1)
        names.push_back(text.substr(from, comma - from));
    names.push_back(text.substr(from));
    return names;
}

// Writes to standard output; false, having said why, when that fails.
bool ExportToStandardOutput(const LogDocument& document, const ExportRequest& request,
                            ExportCounts& counts) {
    const auto table = document.Cells().Read();
    QFile out;
    NoJobProgress progress;
    // Cleared so that the message below can tell a system error from one that only QFile knows
    // about.
    errno = 0;
    // Descriptor 1 is standard output, and DontCloseHandle leaves it open when `out` goes away.
    // The flush belongs to the test because QFile buffers: a full disk may show only there.
    const bool written = out.open(1, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) &&
                         WriteExport(*table, request, out, progress, counts) == ExportStatus::Written &&
                         out.flush();
    if (!written)
        std::fprintf(stderr, "%s: cannot write the export: %s\n", kCliName,
                     errno ? std::strerror(errno) : out.errorString().toLocal8Bit().constData());
    return written;
}

// Writes `request` into `out`, or split into parts of `split` records; false, having said
// why, when a file could not be written (the parts before it are written).
bool ExportToFiles(const LogDocument& document, ExportRequest request, const std::string& out,
                   long long split, ExportCounts& counts) {
    NoJobProgress progress;
    // Taken out of the request, whose own list is then refilled with the rows of each part.
    const std::vector<int> rows = std::move(request.rows);
    // Without a split one part holds everything. With 2500 rows and a split of 1000 the parts are
    // [0, 1000), [1000, 2000) and [2000, 2500).
    const std::size_t perPart = split > 0 ? static_cast<std::size_t>(split) : rows.size();
    int parts = 0;
    std::size_t from = 0;
    // The test comes last so that an export without any matching row still writes one file.
    do {
        const std::size_t end = std::min(rows.size(), from + perPart);
        request.rows.assign(rows.begin() + static_cast<std::ptrdiff_t>(from),
                            rows.begin() + static_cast<std::ptrdiff_t>(end));
        from = end;
        // Parts are numbered from 1; without a split OUT is used as given and `parts` stays 0.
        const std::string path = split > 0 ? SplitPartPath(out, request.format, ++parts) : out;
        const ExportFileResult result = document.Export(request, path, progress);
        // Summed over the parts, so that the caller's note covers the whole export.
        counts.replacedCharacters += result.counts.replacedCharacters;
        if (result.status != ExportStatus::Written) {
            std::fprintf(stderr, "%s: %s\n", kCliName, result.error.c_str());
            return false;
        }
    } while (from < rows.size());
    // A part left from an earlier export into more parts would be taken for one of these.
    if (split > 0) {
        // Looks only at the number right after the last part: after three parts, at the fourth.
        const std::string next = SplitPartPath(out, request.format, parts + 1);
        if (QFile::exists(QString::fromStdString(next)))
            std::fprintf(stderr, "%s: note: %s is not part of this export\n", kCliName, next.c_str());
    }
    return true;
}

}  // namespace

int RunExport(const std::vector<std::string>& arguments) {
    ExportArguments parsed;
    if (const int refused = ParseArguments(arguments, parsed)) return refused;
    const std::string& path = parsed.operands[0];
    const std::string& out = parsed.operands[1];
    // An explicit --format wins over what the path of OUT suggests; ADI is used when neither
    // settles it.
    const ExportFormat format =
        parsed.format ? *parsed.format : ExportFormatOfPath(out).value_or(ExportFormat::Adi);
    // Refused before the log is loaded, as the arguments alone decide it.
    if (parsed.split > 0 && out == "-") return Refuse("--split writes files, not standard output");

    LogDocument document;
    const CliLoad load = LoadLogForCli(path, document);
    // A log read only in part can still count as loaded; its readError is reported after the
    // export.
    if (!load.loaded) return kExitNoEntries;

    ExportRequest request;
    {
        // Lives only in this block, so it is gone before the writing starts, where
        // ExportToStandardOutput takes its own.
        const auto table = document.Cells().Read();
        std::string error;
        std::vector<ExportColumn> columns;
        if (parsed.columns) {
            auto named = NamedExportColumns(*table, SplitAtCommas(*parsed.columns), error);
            if (!named) return Refuse("--columns: " + error);
            columns = std::move(*named);
        } else {
            columns = AllExportColumns(*table);
        }
        const std::optional<RowFilter> filter =
            RowFilter::Parse(parsed.where, *table, LogFilterOptions(*table), error);
        if (!filter) return Refuse("--where: " + error);
        // The search starts after the fixed rows, which keeps the header out of the exported
        // records.
        request = document.MakeExportRequest(
            format,
            MatchingRows(*table, *filter, table->GetFixedRowCount(), table->GetRowCount()),
            std::move(columns));
    }

    ExportCounts counts;
    // Only the branch for files gives the request away; neither branch leaves it needed
    // afterwards.
    const bool written = out == "-" ? ExportToStandardOutput(document, request, counts)
                                    : ExportToFiles(document, std::move(request), out, parsed.split, counts);
    if (!written) return kExportWriteError;
    // A note only: the replacements leave the exit code as it is.
    if (counts.replacedCharacters > 0)
        std::fprintf(stderr, "%s: note: %zu characters that XML cannot hold were written as U+FFFD\n",
                     kCliName, counts.replacedCharacters);
    // Comes last: the output is complete by now, but the exit code still tells a script that the
    // log was not.
    if (load.readError) {
        ReportReadError(path, load, "the export holds what was read");
        return kExitReadError;
    }
    return kExitDone;
}
