// tallyscope-cli check FILE: the program's content check without a window. Loads FILE as the
// program does, checks it with the reference lists of the program's folders, and prints on
// standard output one line per marked cell, in row order and within a row in column order
// ("Line" number, tab, header text, tab, cell text, each with the escapes of dump), then the
// messages the program ends with, each followed by LF, their line breaks written as LF. With
// a required column missing, only its message.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "adif/LogTable.h"
#include "base/AppFolders.h"
#include "base/JobProgress.h"
#include "cli/CliCommands.h"
#include "cli/CliLoad.h"
#include "export/TsvWriter.h"
#include "log/LogDocument.h"

namespace {

// One line per marked cell: its row's "Line" number, its header text and its own text.
std::string MarkedCellLines(const CellTable& table, const std::vector<CheckFinding>& findings) {
    std::string out;
    // A table in file order, as the load leaves it, holds each record in the row of its
    // number; the rows of the records are looked up only in a table in another order.
    std::vector<int> rows;
    const auto rowOf = [&](int line) {
        if (line <= 0) return -1;  // a row without a number
        if (rows.empty() && LineOfRow(table, line) == line) return line;
        if (rows.empty()) rows = RowsOfLines(table);
        return rows[static_cast<std::size_t>(line)];
    };
    for (const CheckFinding& finding : findings) {
        const int row = rowOf(finding.line);
        AppendEscaped(out, table.GetItemTextView(row, 0));
        out.push_back('\t');
        AppendEscaped(out, table.GetItemTextView(0, finding.column));
        out.push_back('\t');
        AppendEscaped(out, table.GetItemTextView(row, finding.column));
        out.push_back('\n');
    }
    return out;
}

// A message with its line breaks as LF: a CR LF pair becomes one LF.
void AppendMessage(const char* text, std::string& out) {
    for (const char* p = text; *p; ++p) {
        if (p[0] == '\r' && p[1] == '\n')
            continue;
        out.push_back(*p);
    }
    out.push_back('\n');
}

}  // namespace

int RunCheck(const std::vector<std::string>& operands) {
    const std::string& path = operands.at(0);
    LogDocument document;
    const CliLoad load = LoadLogForCli(path, document);
    if (!load.loaded)
        return kExitNoEntries;

    const std::string programDir = ProgramDir();
    NoJobProgress progress;
    // The cells are not coloured: what the tests marked is read from the findings.
    const ContentCheckReport report =
        document.Check(programDir, FindDataDir(programDir), progress, /*colours=*/nullptr);

    std::string out = MarkedCellLines(*document.Cells().Read(), document.Findings());
    for (const CheckMessage& message : CheckMessages(report))
        AppendMessage(message.text, out);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write the check: %s\n", kCliName, std::strerror(errno));
        return kCheckWriteError;
    }
    if (load.readError) {
        ReportReadError(path, load, "the check covers what was read");
        return kCheckReadError;
    }
    if (report.missingColumn)
        return kCheckMissingColumn;
    return report.errorsFound ? kCheckMarked : kCheckClean;
}
