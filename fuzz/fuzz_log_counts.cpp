// The counts of the charts on a fuzzed table. The first two bytes pick the header (the fields
// the counting reads, in some order and some twice), the fixed columns and how often the rows
// are repeated (so that the counting spreads over several blocks and threads); the rest is
// the table, rows split at LF and cells at tabs. Every QSO must count once in each chart whose
// fields the log has, and the filter of every number must let through exactly its QSOs.
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/JobProgress.h"
#include "check/CountFilters.h"
#include "check/LogCounts.h"
#include "FuzzedTable.h"
#include "table/CellStore.h"
#include "table/RowFilter.h"

namespace {

constexpr const char* kHeaders[] = {"BAND", "FREQ", "MODE", "SUBMODE", "QSO_DATE", "DXCC",
                                    "QSL_RCVD", "LOTW_QSL_RCVD"};
constexpr const char* kLastHeaders[] = {"EQSL_QSL_RCVD", "band", "DXCC", "CALL"};
constexpr int kMaxRows = 24;

void Fill(CellStore& cells, const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const FuzzedTable fuzzed = ReadFuzzedTable(
        text, data[0], {std::begin(kHeaders), std::end(kHeaders)},
        kLastHeaders[data[1] % std::size(kLastHeaders)], kMaxRows);
    FillFuzzedTable(*cells.Write(), fuzzed, data[1] >> 4 & 1, 1 + (data[1] >> 2 & 3) * 100);
}

// The QSOs `filter` lets through; aborts when it does not parse.
int Matching(const CellTable& table, const std::vector<FilterForm>& forms,
             const std::string& filter) {
    FilterOptions options;
    options.forms = forms;
    std::string error;
    const std::optional<RowFilter> parsed = RowFilter::Parse(filter, table, options, error);
    if (!parsed)
        std::abort();
    return static_cast<int>(MatchingRows(table, *parsed, 1, table.GetRowCount()).size());
}

void Expect(bool holds) {
    if (!holds)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    CellStore cells;
    Fill(cells, data, size);
    NoJobProgress progress;
    const std::optional<LogCounts> counts = CountLog(cells, progress);
    Expect(counts.has_value());
    const auto table = cells.Read();
    const std::vector<FilterForm> forms = CountFilterForms(*table);
    const LogCountColumns& columns = counts->columns;
    Expect(counts->qsos == table->GetRowCount() - 1);

    int total = 0;
    for (const BandCount& band : counts->bands) {
        total += band.qsos;
        Expect(Matching(*table, forms, BandFilterText(band)) == band.qsos);
    }
    Expect(total == (columns.band >= 0 || columns.freq >= 0 ? counts->qsos : 0));

    total = 0;
    for (const ModeCount& mode : counts->modes) {
        total += mode.qsos;
        Expect(Matching(*table, forms, ModeFilterText(mode)) == mode.qsos);
        int submodes = 0;
        for (const SubmodeCount& submode : mode.submodes) {
            submodes += submode.qsos;
            Expect(Matching(*table, forms, SubmodeFilterText(mode, submode, columns)) ==
                   submode.qsos);
        }
        Expect(submodes == mode.qsos);
    }
    Expect(total == (columns.mode >= 0 ? counts->qsos : 0));

    for (const auto* periods : {&counts->years, &counts->months}) {
        total = counts->qsosWithoutDate;
        for (const PeriodCount& period : *periods) {
            total += period.qsos;
            if (period.qsos > 0)  // the empty ones are left to the sum
                Expect(Matching(*table, forms, period.month ? MonthFilterText(period.year, period.month)
                                                            : YearFilterText(period.year)) ==
                       period.qsos);
        }
        Expect(total == (columns.date >= 0 ? counts->qsos : 0));
    }

    total = counts->dxcc.qsosWithoutEntity;
    for (const DxccRow& row : counts->dxcc.rows) {
        total += row.all.qsos;
        Expect(Matching(*table, forms, DxccFilterText(*row.entity, nullptr)) == row.all.qsos);
        int onBands = 0;
        for (std::size_t b = 0; b < row.bands.size(); ++b) {
            onBands += row.bands[b].qsos;
            if (!row.bands[b].IsWorked())
                continue;
            for (const BandCount& band : counts->bands)
                if (band.adif == counts->dxcc.bands[b])
                    Expect(Matching(*table, forms, DxccFilterText(*row.entity, &band)) ==
                           row.bands[b].qsos);
        }
        Expect(onBands <= row.all.qsos);
    }
    Expect(total == (columns.dxcc >= 0 ? counts->qsos : 0));
    return 0;
}
