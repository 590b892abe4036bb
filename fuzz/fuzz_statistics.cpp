// The statistics on a fuzzed table. The first byte picks the header (the fields the counting
// looks for, and some it does not), the second the fixed columns and how often the rows are
// repeated (so that the counting spreads over several blocks and threads); the rest is the
// table, rows split at LF and cells at tabs. The counting must give what the rules give one
// row after the other: the bands in the order they first occur, each with its QSOs and its
// QSOs per entity, the distinct callsigns; and the band table must hold a row per band.
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/CellNumbers.h"
#include "base/JobProgress.h"
#include "check/BandPlan.h"
#include "check/Statistics.h"
#include "FuzzedTable.h"
#include "table/CellStore.h"
#include "table/TextCase.h"

namespace {

constexpr const char* kHeaders[] = {"CALL", "DXCC", "BAND", "FREQ", "MODE", "CALL"};
constexpr const char* kOtherHeaders[] = {" BAND ", "band", "QSO_DATE", "DXCC "};
constexpr int kMaxRows = 40;

// Fills `cells` from the input: the header, then the rows up to 121 times over (some 5000).
void Fill(CellStore& cells, const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const FuzzedTable fuzzed = ReadFuzzedTable(
        text, data[0], {std::begin(kHeaders), std::end(kHeaders)},
        kOtherHeaders[data[1] % std::size(kOtherHeaders)], kMaxRows);
    FillFuzzedTable(*cells.Write(), fuzzed, data[1] >> 4 & 1, 1 + (data[1] >> 2 & 3) * 40);
}

struct Expected {
    std::vector<std::string> bands;  // in the order they first occur
    std::map<std::string, int> qsos;
    std::map<std::string, std::map<int, int>> entities;
    std::set<std::string> callsigns;
};

// The rules, one row after the other.
Expected CountRowByRow(const CellTable& table, const StatisticsColumns& columns) {
    Expected expected;
    for (int r = 1; r < table.GetRowCount(); ++r) {
        const std::string band = columns.band >= 0
                                     ? UpperCaseText(table.GetItemTextView(r, columns.band))
                                     : BandFromFrequency(table.GetItemTextView(r, columns.freq));
        if (expected.qsos.count(band) == 0)
            expected.bands.push_back(band);
        ++expected.qsos[band];
        if (columns.dxcc >= 0) {
            const std::string_view dxcc = table.GetItemTextView(r, columns.dxcc);
            const long long code = dxcc.empty() ? 0 : ReadInteger(dxcc);
            if (code >= 1 && code < kEntityCodes)
                ++expected.entities[band][static_cast<int>(code)];
        }
        const std::string_view call = table.GetItemTextView(r, columns.call);
        if (!call.empty())
            expected.callsigns.emplace(call);
    }
    return expected;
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
    const std::optional<LogStatistics> counted = CountStatistics(cells, progress);
    const auto table = cells.Read();
    const StatisticsColumns columns = FindStatisticsColumns(*table);
    if (counted.has_value() != columns.AreEnough())
        std::abort();
    if (!counted)
        return 0;
    const Expected expected = CountRowByRow(*table, columns);
    if (counted->qsos != table->GetRowCount() - 1 ||
        counted->uniqueCallsigns != static_cast<int>(expected.callsigns.size()) ||
        counted->bands.size() != expected.bands.size())
        std::abort();
    for (std::size_t i = 0; i < counted->bands.size(); ++i) {
        const BandTally& tally = counted->bands[i];
        if (tally.band != expected.bands[i] || tally.qsos != expected.qsos.at(tally.band))
            std::abort();
        const auto found = expected.entities.find(tally.band);
        const std::map<int, int> none;
        const std::map<int, int>& entities = found == expected.entities.end() ? none : found->second;
        if (tally.CountedEntities() != static_cast<int>(entities.size()))
            std::abort();
        for (const auto& [code, qsos] : entities)
            if (tally.entities.size() <= static_cast<std::size_t>(code) ||
                tally.entities[static_cast<std::size_t>(code)] != qsos)
                std::abort();
    }
    CellStore bandTable;
    {
        auto band = bandTable.Write();
        FillBandTable(*band, counted->bands);
        if (band->GetRowCount() != static_cast<int>(counted->bands.size()) + 1)
            std::abort();
    }
    return 0;
}
