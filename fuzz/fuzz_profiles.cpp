// The services' profiles on a fuzzed table, with the TQSL configuration of the test fixtures.
// The first two bytes pick the header among the fields the profiles read; the third the last
// column, the fixed columns and how often the rows are repeated (so that a run spreads over
// several blocks and threads). The rest is the table, rows split at LF and cells at tabs.
// What must hold:
//  - the findings come in row order, within a row in column order, and each names a rule of
//    the validator with a message in which every placeholder is filled;
//  - the counts are those of the findings;
//  - a second run on the same table gives the same findings, values and messages.
#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzedTable.h"
#include "base/JobProgress.h"
#include "table/CellStore.h"
#include "validate/ServiceProfiles.h"
#include "validate/Validator.h"

namespace {

constexpr const char* kHeaders[] = {"CALL",      "BAND",      "FREQ",       "MODE",       "SUBMODE",     "QSO_DATE",
                                    "TIME_ON",   "PROP_MODE", "SAT_NAME",   "STATION_CALLSIGN", "OPERATOR", "MY_DXCC",
                                    "MY_STATE",  "MY_CNTY",   "MY_CQ_ZONE", "MY_SIG"};
constexpr const char* kLastHeaders[] = {"MY_SIG_INFO", "MY_POTA_REF", "MY_ITU_ZONE", "BAND_RX", "FREQ_RX", "SIG_INFO"};

const ProfileContext& Context() {
    static const ProfileContext context = [] {
        ProfileContext c = MakeProfileContext(TqslConfigLoad{});
        std::string error;
        c.tqsl = ReadTqslConfig(TALLYSCOPE_TQSL_FIXTURE, error);
        if (!c.tqsl) std::abort();
        return c;
    }();
    return context;
}

struct Seen {
    int row, column;
    std::string rule, value, message, field;
    bool operator==(const Seen& o) const {
        return row == o.row && column == o.column && rule == o.rule && value == o.value && message == o.message &&
               field == o.field;
    }
};

std::vector<Seen> Validate(CellStore& cells) {
    Validator validator(AdifHeader{});
    AddProfileRuleSets(validator, ServiceProfiles(), Context());
    const std::vector<const RuleInfo*> rules = validator.Rules();
    NoJobProgress progress;
    std::vector<Seen> seen;
    const ValidationSummary summary = validator.Run(cells, progress, [&](const CellTable& table, const std::vector<Finding>& findings) {
        for (const Finding& f : findings) {
            if (std::find(rules.begin(), rules.end(), f.rule) == rules.end()) std::abort();
            if (!seen.empty() && (f.row < seen.back().row || (f.row == seen.back().row && f.column < seen.back().column)))
                std::abort();
            std::string message = validator.Describe(table, f);
            if (message.empty()) std::abort();
            const std::string_view value = validator.Value(table, f);
            // A placeholder left in the message: a judge that did not name a part its message uses.
            const std::size_t open = message.find('{');
            if (open != std::string::npos && message.find('}', open) != std::string::npos &&
                value.find('{') == std::string_view::npos)
                std::abort();
            seen.push_back({f.row, f.column, std::string(f.rule->id), std::string(value), std::move(message),
                            std::string(validator.Field(table, f))});
        }
    });
    if (summary.stopped || summary.errors + summary.warnings + summary.notes != static_cast<long long>(seen.size())) std::abort();
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C.UTF-8");
    Context();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);
    const unsigned pick = data[0] | static_cast<unsigned>(data[1]) << 8;
    const FuzzedTable fuzzed = ReadFuzzedTable(text, pick, {std::begin(kHeaders), std::end(kHeaders)},
                                               kLastHeaders[data[2] % std::size(kLastHeaders)], 40);
    CellStore cells;
    FillFuzzedTable(*cells.Write(), fuzzed, data[2] >> 3 & 1, 1 + (data[2] >> 4 & 3) * 30);
    if (Validate(cells) != Validate(cells)) std::abort();
    return 0;
}
