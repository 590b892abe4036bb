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
#include "base/ParallelFor.h"
#include "check/ContentCheck.h"
#include "check/ReferenceLists.h"
#include "cli/CliCommands.h"
#include "cli/CliLoad.h"
#include "cli/TsvWriter.h"
#include "settings/GridSettings.h"
#include "table/CellTable.h"
#include "table/HeadlessGrid.h"

namespace {

// The colours of the check in a fresh table: the built-in ones, which differ from each other,
// so that the cells in the marked colour are exactly the cells the tests marked.
CheckColours DefaultCheckColours() {
    const GridSettings defaults = DefaultGridSettings(SystemColours{});
    return {defaults.backColour, defaults.invalidColour, MarkedCellColour(defaults.invalidColour)};
}

// The cells in the marked colour among rows first to end - 1, one line each, appended to
// `out`.
void AppendMarkedCells(const CellTable& table, int first, int end, COLORREF marked,
                       std::string& out) {
    constexpr int kRowsAtOnce = 256;
    const int columns = table.GetColumnCount();
    std::vector<COLORREF> colours(static_cast<std::size_t>(kRowsAtOnce) * columns);
    for (; first < end; first += kRowsAtOnce) {
        const int count = std::min(kRowsAtOnce, end - first);
        table.GetItemBkColours(first, 0, count, columns, colours.data());
        for (int i = 0; i < count * columns; ++i) {
            if (colours[static_cast<std::size_t>(i)] != marked)
                continue;
            const int row = first + i / columns;
            const int column = i % columns;
            AppendEscaped(out, table.GetItemTextView(row, 0));
            out.push_back('\t');
            AppendEscaped(out, table.GetItemTextView(0, column));
            out.push_back('\t');
            AppendEscaped(out, table.GetItemTextView(row, column));
            out.push_back('\n');
        }
    }
}

// Every marked cell of the table in row order, the rows looked through on several threads.
std::string MarkedCells(const CellTable& table, COLORREF marked) {
    constexpr int kRowsPerBlock = 16384;
    const int first = table.GetFixedRowCount();
    const int rows = table.GetRowCount();
    const std::size_t blocks =
        static_cast<std::size_t>(std::max(0, rows - first + kRowsPerBlock - 1) / kRowsPerBlock);
    std::vector<std::string> lines(blocks);
    ParallelFor(blocks, [&](std::size_t block, unsigned) {
        const int begin = first + static_cast<int>(block) * kRowsPerBlock;
        AppendMarkedCells(table, begin, std::min(rows, begin + kRowsPerBlock), marked,
                          lines[block]);
    });
    std::string out;
    for (const std::string& block : lines)
        out += block;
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
    const CheckColours colours = DefaultCheckColours();
    NoJobProgress progress;
    const ContentCheckReport report =
        RunContentCheck(grid.Cells(), colours, progress, [&]() -> const ReferenceLists& {
            LoadReferenceLists(lists, programDir, dataDir);
            return lists;
        });

    std::string out;
    if (!report.missingColumn)
        out = MarkedCells(*grid.Cells().Read(), colours.markedCell);
    for (const CheckMessage& message : CheckMessages(report))
        AppendMessage(message.text, out);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write the check: %s\n", kCliName, std::strerror(errno));
        return kCheckWriteError;
    }
    if (load.readError) {
        std::fprintf(stderr,
                     "%s: %s could not be read to its end; the check covers what was read\n",
                     kCliName, path.c_str());
        return kCheckReadError;
    }
    if (report.missingColumn)
        return kCheckMissingColumn;
    return report.errorsFound ? kCheckMarked : kCheckClean;
}
