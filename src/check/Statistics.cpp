#include "check/Statistics.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "base/CellNumbers.h"
#include "base/JobProgress.h"
#include "check/BandPlan.h"
#include "check/DistinctTexts.h"
#include "check/ListLines.h"
#include "table/CellStore.h"
#include "table/FieldSort.h"
#include "table/TextCase.h"

namespace {

constexpr char kCollectingLabel[] = "Collecting QSOs ...";

// The code a DXCC text stands for, read as atoi reads it; 0 when no entity counts for it.
int EntityCode(std::string_view text) {
    if (text.empty())
        return 0;
    const long long code = ReadInteger(text);
    return code >= 1 && code < kEntityCodes ? static_cast<int>(code) : 0;
}

// The first row after `row` whose percentage done (100 * row / rows, cut) is higher, or
// `rows`: the rows up to it can be counted under one read lock without a report between them.
int NextReportRow(int row, int rows) {
    const long long percent = 100LL * row / rows;
    const long long next = ((percent + 1) * rows + 99) / 100;
    return static_cast<int>(std::min<long long>(next, rows));
}

// The counts while the rows are read.
class Counter {
public:
    explicit Counter(const StatisticsColumns& columns) : m_columns(columns) {}

    void CountRow(const CellTable& table, int row) {
        const std::string_view call = table.GetItemTextView(row, m_columns.call);
        BandTally& tally =
            m_columns.band >= 0
                ? TallyOfBandText(table.GetItemTextView(row, m_columns.band))
                : TallyOf(BandFromFrequency(table.GetItemTextView(row, m_columns.freq)));
        const int code =
            m_columns.dxcc >= 0 ? EntityCode(table.GetItemTextView(row, m_columns.dxcc)) : 0;
        ++tally.qsos;
        if (code != 0) {
            if (tally.entities.empty())
                tally.entities.assign(kEntityCodes, 0);
            ++tally.entities[static_cast<std::size_t>(code)];
        }
        if (!call.empty())
            m_callsigns.Add(call);
    }

    // Takes in the callsigns still waiting in a batch: before the read lock ends, as they
    // are the table's own bytes.
    void Flush() { m_callsigns.Flush(); }

    LogStatistics Take(int qsos) {
        Flush();
        LogStatistics statistics;
        statistics.qsos = qsos;
        statistics.uniqueCallsigns = static_cast<int>(m_callsigns.Size());
        statistics.bands = std::move(m_tallies);
        return statistics;
    }

private:
    // The tally of a band, a new one at the end for a band not seen before.
    BandTally& TallyOf(const std::string& band) {
        const auto [found, isNew] = m_bandIndex.try_emplace(band, m_tallies.size());
        if (isNew)
            m_tallies.push_back({band, 0, {}});
        return m_tallies[found->second];
    }

    // The tally of a BAND cell's text: its band is the text in upper case. A log holds few
    // distinct texts, so each is converted once.
    BandTally& TallyOfBandText(std::string_view text) {
        m_text.assign(text);
        const auto known = m_bandTextIndex.find(m_text);
        if (known != m_bandTextIndex.end())
            return m_tallies[known->second];
        BandTally& tally = TallyOf(UpperCaseText(text));
        m_bandTextIndex.emplace(m_text, static_cast<std::size_t>(&tally - m_tallies.data()));
        return tally;
    }

    const StatisticsColumns m_columns;
    std::vector<BandTally> m_tallies;
    std::unordered_map<std::string, std::size_t> m_bandIndex;      // band -> its tally
    std::unordered_map<std::string, std::size_t> m_bandTextIndex;  // BAND text -> its tally
    std::string m_text;  // the row's BAND text, one buffer for every row
    DistinctTexts m_callsigns;
};

}  // namespace

int BandTally::CountedEntities() const {
    return static_cast<int>(
        std::count_if(entities.begin(), entities.end(), [](std::int32_t n) { return n > 0; }));
}

StatisticsColumns FindStatisticsColumns(const CellTable& table) {
    StatisticsColumns columns;
    const struct {
        std::string_view name;
        int StatisticsColumns::*column;
    } kFields[] = {
        {"CALL", &StatisticsColumns::call}, {"DXCC", &StatisticsColumns::dxcc},
        {"BAND", &StatisticsColumns::band}, {"FREQ", &StatisticsColumns::freq},
        {"MODE", &StatisticsColumns::mode},
    };
    if (table.GetRowCount() == 0)
        return columns;
    for (int c = table.GetFixedColumnCount(); c < table.GetColumnCount(); ++c) {
        // The same white space as around the names of the reference lists.
        const std::string_view header = TrimListSpace(table.GetItemTextView(0, c));
        for (const auto& field : kFields)
            if (header == field.name)
                columns.*field.column = c;
    }
    return columns;
}

std::optional<LogStatistics> CountStatistics(const CellStore& cells, IJobProgress& progress) {
    int rows = 0;
    StatisticsColumns columns;
    {
        const auto table = cells.Read();
        rows = table->GetRowCount();
        columns = FindStatisticsColumns(*table);
    }
    if (!columns.AreEnough())
        return std::nullopt;

    Counter counter(columns);
    PercentProgress percent(progress, static_cast<std::uint64_t>(rows), kCollectingLabel);
    for (int row = 1; row < rows;) {
        percent.Report(static_cast<std::uint64_t>(row));
        const int end = NextReportRow(row, rows);
        const auto table = cells.Read();
        for (; row < end; ++row) {
            if (progress.StopRequested())
                return counter.Take(rows - 1);
            counter.CountRow(*table, row);
        }
        counter.Flush();
    }
    return counter.Take(rows - 1);
}

void SetupStatisticsGrid(CellTable& table) {
    table.SetColumnCount(3);
    table.SetRowCount(1);
    table.SetFixedRowCount(1);
    table.SetFixedColumnCount(0);
    table.SetFullRowMode(true);
    table.SetSingleRowSelection(true);
    table.SetEditable(false);
    table.SetHeaderSelection(false);
    table.SetTitleTips(false);
    table.SetCellDragAndDrop(false);
    table.SetHeaderSort(false);
}

void FillBandTable(CellTable& table, const std::vector<BandTally>& bands) {
    table.SetItemText(0, 0, "BAND");
    table.SetItemText(0, 1, "QSOs");
    table.SetItemText(0, 2, "DXCC");
    for (const BandTally& tally : bands) {
        const int row = table.InsertRow("");
        table.SetItemText(row, 0, tally.band);
        table.SetItemText(row, 1, std::to_string(tally.qsos));
        if (const int entities = tally.CountedEntities())
            table.SetItemText(row, 2, std::to_string(entities));
    }
    SortRows(table, FieldSortKind::Text, 0, true);
}
