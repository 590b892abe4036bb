// The content check's row functions on a fuzzed table. The first byte picks the header (field
// names the check looks for, and some it does not), the second the fixed columns and which
// cells start in the marked colour; the rest is the table, rows split at LF and cells at tabs.
// What must hold:
//  - the check of the whole table (in batches, under the store's lock) colours every cell as
//    the rules do one row after the other (CheckRow, then ColourRow);
//  - a QTC record keeps its colours; a clean row ends in the grid background; a row with
//    errors only in the marked and the invalid-rows colours, the marked cells marked;
//  - the report tells errors exactly when some row has them; a second check changes nothing;
//  - a run that only gathers the marked cells gets those of the rules, row after row and within
//    a row by column, and the rules' remembered verdicts are those looked up afresh.
#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/JobProgress.h"
#include "check/ContentCheck.h"
#include "check/ReferenceLists.h"
#include "settings/GridSettings.h"
#include "FuzzedTable.h"
#include "table/CellStore.h"

namespace {

constexpr const char* kHeaders[] = {"CALL", "QSO_DATE", "TIME_ON", "BAND", "FREQ", "MODE",
                                    "TIME_OFF", "APP_FIELDMARK_QTC"};
constexpr const char* kOtherHeaders[] = {"APP_X_TIME_ON", " CALL ", "call", "DXCC"};

const CheckColours kColours = {Rgb(255, 255, 255), Rgb(250, 200, 220),
                               MarkedCellColour(Rgb(250, 200, 220))};

// Fills `cells` from the input; the same input fills the same table.
void Fill(CellStore& cells, const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const FuzzedTable fuzzed = ReadFuzzedTable(
        text, data[0], {std::begin(kHeaders), std::end(kHeaders)},
        kOtherHeaders[data[1] % std::size(kOtherHeaders)], 64);
    auto table = cells.Write();
    FillFuzzedTable(*table, fuzzed, data[1] >> 4 & 1);
    // Some cells start in the marked colour (as a check before left them), some in another.
    const int columns = table->GetColumnCount();
    for (int row = 1; row < table->GetRowCount(); ++row) {
        if (data[1] >> 5 & 1)
            table->SetItemBkColour(row, (row - 1) % columns, kColours.markedCell);
        if (data[1] >> 6 & 1)
            table->SetItemBkColour(row, row % columns, Rgb(1, 2, 3));
    }
}

std::vector<COLORREF> Colours(CellStore& cells) {
    const auto table = cells.Read();
    std::vector<COLORREF> colours(static_cast<std::size_t>(table->GetRowCount()) *
                                  static_cast<std::size_t>(table->GetColumnCount()));
    table->GetItemBkColours(0, 0, table->GetRowCount(), table->GetColumnCount(), colours.data());
    return colours;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const ReferenceLists lists = {{"160M", "20M", "2m", "70CM"}, {"SSB", "CW", "FT8", "mfsk"}};
    const auto loadLists = [&]() -> const ReferenceLists& { return lists; };
    NoJobProgress progress;

    CellStore checked, byRows, gathered;
    Fill(checked, data, size);
    Fill(byRows, data, size);
    Fill(gathered, data, size);
    const std::vector<COLORREF> before = Colours(checked);
    const ContentCheckReport report =
        RunContentCheck(checked, kColours, progress, loadLists);

    std::vector<MarkedCell> marked;
    CheckOutput gather;
    gather.colourCells = false;
    gather.marked = &marked;
    RunContentCheck(gathered, kColours, progress, loadLists, gather);

    // One row after the other, by the rules themselves, every verdict looked up afresh.
    bool errors = false;
    std::vector<MarkedCell> expectedMarks;
    {
        auto table = byRows.Write();
        const int rows = table->GetRowCount(), columns = table->GetColumnCount();
        const CheckColumns found = FindCheckColumns(*table);
        if ((MissingColumnMessage(found) != nullptr) != (report.missingColumn != nullptr))
            std::abort();
        if (!report.missingColumn) {
            ContentRules rules(found, lists, /*remember=*/false);
            std::vector<COLORREF> row(static_cast<std::size_t>(columns));
            for (int r = 1; r < rows; ++r) {
                const RowFindings findings = rules.CheckRow(*table, r);
                table->GetItemBkColours(r, 0, 1, columns, row.data());
                const std::vector<COLORREF> rowBefore = row;
                const int firstUnfixed = table->GetFixedColumnCount();
                ColourRow(findings, kColours, firstUnfixed, row.data(), columns);
                table->SetItemBkColours(r, 0, 1, columns, row.data());
                errors = errors || findings.hasErrors;
                bool anyMarked = false;
                const std::size_t rowMarks = expectedMarks.size();
                for (int i = 0; i < findings.cellCount; ++i) {
                    const RowFindings::Cell& cell = findings.cells[i];
                    if (cell.column < 0 || cell.column >= columns)
                        std::abort();
                    anyMarked = anyMarked || cell.marked;
                    if (cell.marked) expectedMarks.push_back({r, cell.column, cell.reason});
                    const COLORREF colour = row[static_cast<std::size_t>(cell.column)];
                    if (cell.marked && colour != kColours.markedCell)
                        std::abort();
                }
                std::sort(expectedMarks.begin() + static_cast<std::ptrdiff_t>(rowMarks), expectedMarks.end(),
                          [](const MarkedCell& a, const MarkedCell& b) { return a.column < b.column; });
                if (findings.skipped ? row != rowBefore : anyMarked != findings.hasErrors)
                    std::abort();
                for (int c = firstUnfixed; c < columns && !findings.skipped; ++c) {
                    const COLORREF colour = row[static_cast<std::size_t>(c)];
                    if (findings.hasErrors ? colour != kColours.markedCell &&
                                                 colour != kColours.invalidRows
                                           : colour != kColours.gridBack)
                        std::abort();
                }
            }
        }
    }
    if (Colours(checked) != Colours(byRows) || report.errorsFound != errors)
        std::abort();
    const auto sameCell = [](const MarkedCell& a, const MarkedCell& b) {
        return a.row == b.row && a.column == b.column && a.reason == b.reason;
    };
    if (!std::equal(marked.begin(), marked.end(), expectedMarks.begin(), expectedMarks.end(), sameCell))
        std::abort();
    if (report.missingColumn && Colours(checked) != before)
        std::abort();
    // Checked again: the same colours.
    const std::vector<COLORREF> once = Colours(checked);
    RunContentCheck(checked, kColours, progress, loadLists);
    if (Colours(checked) != once)
        std::abort();
    return 0;
}
