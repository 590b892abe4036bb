// Validating small logs with services' profiles in tests: the findings of the profiles' rules
// only (those of the ADIF rules and the duplicates, which run beside them, left out), as lines "LINE FIELD rule:
// message", judged with the fixture's TQSL configuration and a fixed today.
#pragma once

#include <string>
#include <vector>

#include "ValidationRun.h"
#include "validate/AdifRules.h"
#include "validate/DuplicateRuleSet.h"
#include "validate/ServiceProfiles.h"

// The context of the tests: tests/fixtures/validate/tqsl/config.xml, today 2025-06-01.
inline ProfileContext FixtureContext() {
    std::string error;
    ProfileContext context;
    context.tqsl = ReadTqslConfig(std::string(TALLYSCOPE_FIXTURES) + "/validate/tqsl/config.xml", error);
    context.tqslStatus = context.tqsl ? "TQSL configuration " + context.tqsl->Version() : error;
    context.today = 20250601;
    return context;
}

inline std::vector<std::string> ProfileFindingLines(const std::vector<Record>& records,
                                                    const std::vector<const ServiceProfile*>& profiles,
                                                    const ProfileContext& context = FixtureContext()) {
    CellStore cells;
    FillLog(*cells.Write(), records);
    Validator validator(AdifHeader{});
    AddProfileRuleSets(validator, profiles, context);
    NoJobProgress progress;
    const AdifSpan<RuleInfo> adif = AdifRuleInfos();
    const AdifSpan<RuleInfo> duplicates = DuplicateRuleSet(DuplicateRule{}).Rules();
    std::vector<std::string> lines;
    validator.Run(cells, progress, [&](const CellTable& table, const std::vector<Finding>& findings) {
        for (const Finding& f : findings)
            if ((f.rule < adif.begin() || f.rule >= adif.end()) && (f.rule < duplicates.begin() || f.rule >= duplicates.end()))
                lines.push_back((f.row > 0 ? table.GetItemText(f.row, 0) : "0") + " " + std::string(validator.Field(table, f)) +
                                " " + std::string(f.rule->id) + ": " + validator.Describe(table, f));
    });
    return lines;
}
