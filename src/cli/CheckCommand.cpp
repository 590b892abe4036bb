// tallyscope-cli check FILE: the program's content check without a window. Loads FILE as the
// program does, checks it with the reference lists of the program's folders, and prints on
// standard output one line per marked cell, in row order and within a row in column order
// ("Line" number, tab, header text, tab, cell text, each with the escapes of dump), then the
// messages the program ends with, each followed by LF, their line breaks written as LF. With
// a required column missing, only its message.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "adif/LogTable.h"
#include "base/AppFolders.h"
#include "check/ContentRules.h"
#include "base/OrderedOutput.h"
#include "base/JobProgress.h"
#include "cli/CliCommands.h"
#include "cli/CliLoad.h"
#include "export/TsvWriter.h"
#include "log/LogDocument.h"

namespace {

// Marked cells formatted by one thread at a time: a log with errors in every tenth record
// has a hundred thousand of them.
constexpr std::size_t kFindingsPerBlock = 8192;

// The row that holds each finding's record now. A table in file order, as the load leaves it,
// holds each record in the row of its number; the rows of the records are looked up only in a
// table in another order.
std::vector<int> RowsOfFindings(const CellTable& table, const std::vector<CheckFinding>& findings) {
    std::vector<int> rows(findings.size(), -1);  // -1: a row without a number
    std::vector<int> rowsOfLines;
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const int line = findings[i].line;
        if (line <= 0) continue;
        if (rowsOfLines.empty() && LineOfRow(table, line) == line) {
            rows[i] = line;
            continue;
        }
        if (rowsOfLines.empty()) rowsOfLines = RowsOfLines(table);
        rows[i] = rowsOfLines[static_cast<std::size_t>(line)];
    }
    return rows;
}

// Writes one line per marked cell: its row's "Line" number, its header text and its own text;
// formatted in blocks on the pool and written in order. False when writing failed.
bool WriteMarkedCells(const CellTable& table, const std::vector<CheckFinding>& findings, std::FILE* out) {
    const std::vector<int> rows = RowsOfFindings(table, findings);
    const std::size_t blocks = (findings.size() + kFindingsPerBlock - 1) / kFindingsPerBlock;
    return WriteBlocksInOrder(
        blocks,
        [&](std::size_t block, TextBuffer& buffer) {
            std::string text;
            const std::size_t end = std::min(findings.size(), (block + 1) * kFindingsPerBlock);
            for (std::size_t i = block * kFindingsPerBlock; i < end; ++i) {
                AppendEscaped(text, table.GetItemTextView(rows[i], 0));
                text.push_back('\t');
                AppendEscaped(text, table.GetItemTextView(0, findings[i].column));
                text.push_back('\t');
                AppendEscaped(text, table.GetItemTextView(rows[i], findings[i].column));
                text.push_back('\n');
            }
            buffer.Reserve(0, text.size());
            std::memcpy(buffer.Data(), text.data(), text.size());
            return text.size();
        },
        [&](const char* data, std::size_t length) { return std::fwrite(data, 1, length, out) == length; });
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
    // The check reads a few fields and prints only what it marked in them.
    const CliLoad load = LoadLogForCli(path, document, CheckReadsField);
    if (!load.loaded)
        return kExitNoEntries;

    const std::string programDir = ProgramDir();
    NoJobProgress progress;
    // The cells are not coloured, nor listed as problems: what the tests marked is read from
    // the findings.
    const ContentCheckReport report =
        document.Check(programDir, FindDataDir(programDir), progress, /*colours=*/nullptr,
                       /*listProblems=*/false);

    std::string messages;
    for (const CheckMessage& message : CheckMessages(report))
        AppendMessage(message.text, messages);
    if (!WriteMarkedCells(*document.Cells().Read(), document.Findings(), stdout) ||
        std::fwrite(messages.data(), 1, messages.size(), stdout) != messages.size() ||
        std::fflush(stdout) != 0) {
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
