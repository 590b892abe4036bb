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
#include <vector>

#include "base/AppFolders.h"
#include "base/JobProgress.h"
#include "check/ContentCheck.h"
#include "check/ReferenceLists.h"
#include "cli/CliCommands.h"
#include "cli/CliLoad.h"
#include "cli/TsvWriter.h"
#include "table/CellTable.h"
#include "table/HeadlessGrid.h"

namespace {

// A cell the tests marked.
struct MarkedCell {
    int row;
    int column;
};

// The marked cells of one row, in column order, appended to `cells`.
void AddMarkedCells(int row, const RowFindings& findings, std::vector<MarkedCell>& cells) {
    const std::size_t first = cells.size();
    for (int i = 0; i < findings.cellCount; ++i)
        if (findings.cells[i].marked) cells.push_back({row, findings.cells[i].column});
    std::sort(cells.begin() + static_cast<std::ptrdiff_t>(first), cells.end(),
              [](const MarkedCell& a, const MarkedCell& b) { return a.column < b.column; });
}

// One line per marked cell: its row's "Line" number, its header text and its own text.
std::string MarkedCellLines(const CellTable& table, const std::vector<MarkedCell>& cells) {
    std::string out;
    for (const MarkedCell& cell : cells) {
        AppendEscaped(out, table.GetItemTextView(cell.row, 0));
        out.push_back('\t');
        AppendEscaped(out, table.GetItemTextView(0, cell.column));
        out.push_back('\t');
        AppendEscaped(out, table.GetItemTextView(cell.row, cell.column));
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
    HeadlessGrid grid;
    const CliLoad load = LoadLogForCli(path, grid);
    if (!load.loaded)
        return kExitNoEntries;

    const std::string programDir = ProgramDir();
    const std::string dataDir = FindDataDir(programDir);
    ReferenceLists lists;
    NoJobProgress progress;
    // The cells are not coloured: what the tests marked is read from their findings.
    std::vector<MarkedCell> marked;
    CheckOutput output;
    output.colourCells = false;
    output.onRow = [&](int row, const RowFindings& findings) {
        AddMarkedCells(row, findings, marked);
    };
    const ContentCheckReport report = RunContentCheck(
        grid.Cells(), CheckColours{}, progress,
        [&]() -> const ReferenceLists& {
            LoadReferenceLists(lists, programDir, dataDir);
            return lists;
        },
        output);

    std::string out = MarkedCellLines(*grid.Cells().Read(), marked);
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
