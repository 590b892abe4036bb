// The validator on a fuzzed table. The first two bytes pick the header among fields the rules
// tie together (and a user-defined, an unknown and an APP_ field); the third the last column,
// the fixed columns and how often the rows are repeated (so that a run spreads over several
// blocks and threads). The rest is a header of ADIF fields up to the first LF (its USERDEF
// declarations declare fields), then the table, rows split at LF and cells at tabs.
// What must hold:
//  - the findings come in row order, within a row in column order, and each names a rule of
//    the validator with a message;
//  - the counts are those of the findings;
//  - a second run on the same table gives the same findings, values and messages.
#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "adif/AdifHeader.h"
#include "base/JobProgress.h"
#include "FuzzedTable.h"
#include "table/CellStore.h"
#include "validate/Validator.h"

namespace {

constexpr const char* kHeaders[] = {"MODE",   "SUBMODE",    "BAND",      "FREQ",  "QSO_DATE",     "TIME_ON",
                                    "TIME_OFF", "QSO_DATE_OFF", "DXCC",   "STATE", "CNTY",         "VE_PROV",
                                    "GRIDSQUARE", "CQZ",        "SWR",      "NOTES"};
constexpr const char* kLastHeaders[] = {"CREDIT_GRANTED", "LAT", "USACA_COUNTIES", "X_UNKNOWN", "APP_X", "NAME_INTL",
                                        "POTA_REF",       "BAND_RX"};

struct Seen {
    int row, column;
    std::string rule, value, message, field;
    bool operator==(const Seen& o) const {
        return row == o.row && column == o.column && rule == o.rule && value == o.value && message == o.message &&
               field == o.field;
    }
};

std::vector<Seen> Validate(CellStore& grid, const AdifHeader& header) {
    Validator validator(header);
    const std::vector<const RuleInfo*> rules = validator.Rules();
    NoJobProgress progress;
    std::vector<Seen> seen;
    const ValidationSummary summary = validator.Run(grid, progress, [&](const CellTable& table, const std::vector<Finding>& findings) {
        for (const Finding& f : findings) {
            if (std::find(rules.begin(), rules.end(), f.rule) == rules.end()) std::abort();
            if (!seen.empty() && (f.row < seen.back().row || (f.row == seen.back().row && f.column < seen.back().column)))
                std::abort();
            std::string message = validator.Describe(table, f);
            if (message.empty()) std::abort();
            seen.push_back({f.row, f.column, std::string(f.rule->id), std::string(validator.Value(table, f)), std::move(message),
                            std::string(validator.Field(table, f))});
        }
    });
    if (summary.stopped || summary.errors + summary.warnings + summary.notes != static_cast<long long>(seen.size())) std::abort();
    long long byRule = 0;
    for (const auto& [rule, count] : summary.byRule) byRule += count;
    if (byRule != static_cast<long long>(seen.size())) std::abort();
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);
    const std::size_t headerEnd = text.find('\n');
    const AdifHeader header{true, ParseAdifHeader(text.substr(0, headerEnd))};
    text.remove_prefix(headerEnd == std::string_view::npos ? text.size() : headerEnd + 1);
    const unsigned pick = data[0] | static_cast<unsigned>(data[1]) << 8;
    const FuzzedTable fuzzed = ReadFuzzedTable(text, pick, {std::begin(kHeaders), std::end(kHeaders)},
                                               kLastHeaders[data[2] % std::size(kLastHeaders)], 40);
    CellStore grid;
    FillFuzzedTable(*grid.Write(), fuzzed, data[2] >> 3 & 1, 1 + (data[2] >> 4 & 3) * 30);
    if (Validate(grid, header) != Validate(grid, header)) std::abort();
    return 0;
}
