#include "check/ContentCheck.h"

#include <algorithm>
#include <type_traits>

#include "base/JobProgress.h"
#include "base/ParallelFor.h"
#include "table/CellStore.h"

namespace {

// Rows checked under one write lock: short enough that a paint never waits long for it
// (about a millisecond), long enough to share out over threads.
constexpr int kRowsPerBatch = 16384;
// Rows one thread checks at a time.
constexpr int kRowsPerBlock = 1024;

constexpr char kLabel[] = "Checking QSOs ...";

// The check's row loop. A batch of rows is checked under one lock of the store (a write lock when
// the cells are coloured), in blocks on several threads; each row's colours are worked out in
// a copy of the batch's colours, and its marked cells in a list of its block's, and only the
// rows before the first one that was not checked (after a stop) are written back, count for
// the report and give their marked cells, so that the result is the same as that of one row
// after the other.
class CheckRowLoop {
public:
    CheckRowLoop(const CheckColumns& columns, const ReferenceLists& lists, const CheckColours& colours,
            int rows, int columnCount, IJobProgress& progress, const CheckOutput& output)
        : m_colours(colours),
          m_rows(rows),
          m_columnCount(columnCount),
          m_progress(progress),
          m_output(output),
          m_rules(ParallelThreadLimit(), ContentRules(columns, lists)) {}

    void Run(CellStore& cells, ContentCheckReport& report) {
        PercentProgress percent(m_progress, static_cast<std::uint64_t>(m_rows), kLabel);
        int row = 1;
        while (row < m_rows && !m_progress.StopRequested()) {
            percent.Report(static_cast<std::uint64_t>(row));
            // The batch ends before the next row that reports, as reports go out unlocked.
            const int end = static_cast<int>(std::min<std::uint64_t>(
                {static_cast<std::uint64_t>(m_rows),
                 static_cast<std::uint64_t>(row) + kRowsPerBatch, percent.NextReport()}));
            const int checked = m_output.colourCells
                                    ? CheckBatch(*cells.Write(), row, end, report)
                                    : CheckBatch(*cells.Read(), row, end, report);
            if (checked < end)
                break;  // stopped
            row = end;
        }
    }

private:
    enum RowFlags : unsigned char { kChecked = 1, kErrors = 2, kFrequencyWithoutSeparator = 4 };

    // Checks rows first to end - 1 and colours them when `Table` may be written; returns the
    // end of the rows checked one after the other.
    template <class Table>
    int CheckBatch(Table& table, int first, int end, ContentCheckReport& report) {
        constexpr bool colour = !std::is_const_v<Table>;
        const int count = end - first;
        const std::size_t width = static_cast<std::size_t>(m_columnCount);
        if (colour) m_batchColours.resize(static_cast<std::size_t>(count) * width);
        m_flags.assign(static_cast<std::size_t>(count), 0);
        const int fixedRows = table.GetFixedRowCount();
        const int fixedColumns = table.GetFixedColumnCount();
        const std::size_t blocks =
            static_cast<std::size_t>((count + kRowsPerBlock - 1) / kRowsPerBlock);
        if (m_output.marked) m_blockMarks.resize(std::max(m_blockMarks.size(), blocks));
        ParallelFor(blocks, [&](std::size_t block, unsigned worker) {
            const int begin = first + static_cast<int>(block) * kRowsPerBlock;
            const int blockEnd = std::min(end, begin + kRowsPerBlock);
            COLORREF* colours = nullptr;
            if constexpr (colour) {
                colours = &m_batchColours[static_cast<std::size_t>(begin - first) * width];
                table.GetItemBkColours(begin, 0, blockEnd - begin, m_columnCount, colours);
            }
            std::vector<MarkedCell>* const marked = m_output.marked ? &m_blockMarks[block] : nullptr;
            if (marked) marked->clear();
            ContentRules& rules = m_rules[worker];
            const ContentRules::TestedTexts texts = rules.TextsOf(table);
            for (int row = begin; row < blockEnd; ++row) {
                if (row > first && m_progress.StopRequested())
                    return;
                const RowFindings findings = rules.CheckRow(texts, row);
                if constexpr (colour) {
                    ColourRow(findings, m_colours, row < fixedRows ? m_columnCount : fixedColumns,
                              colours, m_columnCount);
                    colours += width;
                }
                if (marked && findings.hasErrors) AddMarkedCells(row, findings, *marked);
                m_flags[static_cast<std::size_t>(row - first)] =
                    kChecked | (findings.hasErrors ? kErrors : 0) |
                    (findings.frequencyWithoutSeparator ? kFrequencyWithoutSeparator : 0);
            }
        });
        int checked = 0;
        while (checked < count && (m_flags[static_cast<std::size_t>(checked)] & kChecked)) {
            const unsigned flags = m_flags[static_cast<std::size_t>(checked)];
            report.errorsFound = report.errorsFound || (flags & kErrors);
            report.frequencyWithoutSeparator =
                report.frequencyWithoutSeparator || (flags & kFrequencyWithoutSeparator);
            ++checked;
        }
        if constexpr (colour)
            table.SetItemBkColours(first, 0, checked, m_columnCount, m_batchColours.data());
        if (m_output.marked) {
            for (std::size_t block = 0; block < blocks; ++block)
                for (const MarkedCell& cell : m_blockMarks[block]) {
                    if (cell.row >= first + checked) break;
                    m_output.marked->push_back(cell);
                }
        }
        return first + checked;
    }

    // The row's marked cells by column (a row's tests read columns of their own).
    static void AddMarkedCells(int row, const RowFindings& findings, std::vector<MarkedCell>& marked) {
        const std::size_t rowStart = marked.size();
        for (int i = 0; i < findings.cellCount; ++i) {
            const RowFindings::Cell& cell = findings.cells[i];
            if (!cell.marked) continue;
            marked.push_back({row, cell.column, cell.reason});
            for (std::size_t k = marked.size() - 1; k > rowStart && marked[k - 1].column > marked[k].column; --k)
                std::swap(marked[k - 1], marked[k]);
        }
    }

    const CheckColours m_colours;
    const int m_rows;
    const int m_columnCount;
    IJobProgress& m_progress;
    const CheckOutput& m_output;
    std::vector<ContentRules> m_rules;  // one per thread: each keeps a buffer
    std::vector<COLORREF> m_batchColours;
    std::vector<unsigned char> m_flags;  // RowFlags of each row of the batch
    std::vector<std::vector<MarkedCell>> m_blockMarks;  // of each block of the batch, for m_output.marked
};

}  // namespace

ContentCheckReport RunContentCheck(CellStore& cells, const CheckColours& colours,
                                   IJobProgress& progress,
                                   const std::function<const ReferenceLists&()>& loadLists,
                                   const CheckOutput& output) {
    ContentCheckReport report;
    CheckColumns columns;
    int rows = 0;
    int columnCount = 0;
    {
        const auto table = cells.Read();
        rows = table->GetRowCount();
        columnCount = table->GetColumnCount();
        columns = FindCheckColumns(*table);
    }
    report.missingColumn = MissingColumnMessage(columns);
    if (report.missingColumn)
        return report;
    CheckRowLoop(columns, loadLists(), colours, rows, columnCount, progress, output)
        .Run(cells, report);
    return report;
}

std::vector<CheckMessage> CheckMessages(const ContentCheckReport& report) {
    if (report.missingColumn)
        return {{report.missingColumn, CheckMessageIcon::Error}};
    if (!report.errorsFound)
        return {{"A content scan has completed.\nNo errors found.", CheckMessageIcon::Information}};
    std::vector<CheckMessage> messages = {
        {"A content scan has completed.\r\nInvalid cells are marked in the \"Marked Cell\" "
         "color.",
         CheckMessageIcon::Error}};
    if (report.frequencyWithoutSeparator)
        messages.push_back(
            {"Frequency should be presented in KHz format.\r\nFor example: "
             "14.220 or 1.9049\r\n\r\nUse the Recaster tool to fix this problem.",
             CheckMessageIcon::Error});
    return messages;
}
