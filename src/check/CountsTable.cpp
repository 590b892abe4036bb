/*
 * Lays the counts of one chart out as rows of text cells, and translates chart kinds to and from
 * their names. CountsTable picks the layout by kind: band, mode and period rows are written in
 * place, while the DXCC matrix goes through DxccTable, which adds a header and total rows.
 * DxccCellText supplies the W and C marks there. MissingCountFields works on the log's columns
 * alone, so it needs no counts.
 */
#include "check/CountsTable.h"

#include <cstdio>

#include "table/TextCase.h"

namespace {

// Both name lookups and EveryCountBy read this table, so its order is the order of the kinds. A
// new kind needs an entry here and a case in the switches below.
constexpr struct {
    CountBy by;
    std::string_view name;
} kCountByNames[] = {
    {CountBy::Band, "band"}, {CountBy::Mode, "mode"}, {CountBy::Year, "year"},
    {CountBy::Month, "month"}, {CountBy::Dxcc, "dxcc"},
};

// `field` picks the tally that fills the row, so one function serves all four total rows. The two
// empty cells stand under ENTITY and DELETED, which keeps the bands aligned: two bands make 3 + 2
// + 1 = 6 cells.
void AddTotals(CountsRows& rows, const char* name, const DxccTotals& totals,
               int DxccTally::*field) {
    std::vector<std::string> row{name, "", ""};
    for (const DxccTally& band : totals.bands)
        row.push_back(std::to_string(band.*field));
    row.push_back(std::to_string(totals.all.*field));
    rows.push_back(std::move(row));
}

CountsRows DxccTable(const DxccMatrix& matrix, std::uint8_t sources) {
    CountsRows rows;
    std::vector<std::string> header{"DXCC", "ENTITY", "DELETED"};
    for (const AdifBand* band : matrix.bands)
        header.push_back(UpperCaseText(band->name));
    header.push_back("ALL");
    rows.push_back(std::move(header));
    for (const DxccRow& entity : matrix.rows) {
        std::vector<std::string> row{std::to_string(entity.entity->code),
                                     std::string(entity.entity->name),
                                     entity.entity->deleted ? "Y" : ""};
        // Cells go in by position, so entity.bands must follow the order and number of
        // matrix.bands, or the marks land under the wrong header.
        for (const DxccCell& cell : entity.bands)
            row.push_back(DxccCellText(cell, sources));
        row.push_back(DxccCellText(entity.all, sources));
        rows.push_back(std::move(row));
    }
    const DxccTotals totals = TotalDxcc(matrix, sources);
    AddTotals(rows, "WORKED", totals, &DxccTally::worked);
    AddTotals(rows, "CONFIRMED", totals, &DxccTally::confirmed);
    AddTotals(rows, "DELETED WORKED", totals, &DxccTally::deletedWorked);
    AddTotals(rows, "DELETED CONFIRMED", totals, &DxccTally::deletedConfirmed);
    return rows;
}

}  // namespace

std::string_view CountByName(CountBy by) {
    for (const auto& entry : kCountByNames)
        if (entry.by == by)
            return entry.name;
    return {};
}

std::optional<CountBy> CountByFromName(std::string_view name) {
    // The match is exact, letter case included: "Band" finds nothing.
    for (const auto& entry : kCountByNames)
        if (entry.name == name)
            return entry.by;
    return std::nullopt;
}

std::vector<CountBy> EveryCountBy() {
    std::vector<CountBy> every;
    for (const auto& entry : kCountByNames)
        every.push_back(entry.by);
    return every;
}

std::string MissingCountFields(const LogCountColumns& columns, CountBy by) {
    switch (by) {
        case CountBy::Band:
            return columns.band < 0 && columns.freq < 0 ? "BAND or FREQ" : "";
        case CountBy::Mode:
            return columns.mode < 0 ? "MODE" : "";
        case CountBy::Year:
        case CountBy::Month:
            return columns.date < 0 ? "QSO_DATE" : "";
        case CountBy::Dxcc:
            return columns.dxcc < 0 ? "DXCC" : "";
    }
    return {};
}

std::string DxccCellText(const DxccCell& cell, std::uint8_t sources) {
    // The worked test comes first, so a cell that is not worked stays empty whatever its
    // confirmations.
    return !cell.IsWorked() ? "" : cell.IsConfirmed(sources) ? "C" : "W";
}

std::string MonthText(int year, int month) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d", year, month);
    return text;
}

CountsRows CountsTable(const LogCounts& counts, CountBy by, std::uint8_t sources) {
    CountsRows rows;
    switch (by) {
        case CountBy::Band:
            for (const BandCount& band : counts.bands)
                rows.push_back({band.band, std::to_string(band.qsos)});
            break;
        case CountBy::Mode:
            // A mode's name is repeated on each of its submode rows, and a mode with an empty
            // submodes list gives no row.
            for (const ModeCount& mode : counts.modes)
                for (const SubmodeCount& submode : mode.submodes)
                    rows.push_back({mode.mode, submode.submode, std::to_string(submode.qsos)});
            break;
        case CountBy::Year:
        case CountBy::Month:
            for (const PeriodCount& period : by == CountBy::Year ? counts.years : counts.months)
                rows.push_back({by == CountBy::Year ? std::to_string(period.year)
                                                    : MonthText(period.year, period.month),
                                std::to_string(period.qsos)});
            if (counts.qsosWithoutDate > 0)
                rows.push_back({"", std::to_string(counts.qsosWithoutDate)});
            break;
        case CountBy::Dxcc:
            rows = DxccTable(counts.dxcc, sources);
            break;
    }
    return rows;
}
