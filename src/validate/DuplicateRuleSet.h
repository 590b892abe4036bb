// The duplicates (Duplicates.h) as a rule set beside the ADIF rules: rule `duplicate`, a
// warning on the CALL of every record that repeats an earlier one, naming the record it repeats
// and how much later it was made, or that it is an exact copy. The records are compared once,
// before the rows are checked.
//
//   validator.AddRuleSet(std::make_unique<DuplicateRuleSet>(DuplicateRule{}));
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "validate/Duplicates.h"
#include "validate/RuleSet.h"

class DuplicateRuleSet final : public IRuleSet {
public:
    explicit DuplicateRuleSet(const DuplicateRule& rule);

    // What the last Prepare found.
    const Duplicates& Found() const { return m_found; }

    AdifSpan<RuleInfo> Rules() const override;
    void Prepare(const CellTable& table, unsigned workers) override;
    void CheckFile(const CellTable&, std::vector<Finding>&) const override {}
    void CheckRows(const CellTable& table, int first, int end, unsigned worker,
                   std::vector<Finding>& out) const override;
    std::string Describe(const CellTable& table, const Finding& finding) const override;
    std::string_view Value(const CellTable& table, const Finding& finding) const override;
    std::string_view Field(const CellTable& table, const Finding& finding) const override;

private:
    DuplicateRule m_rule;
    DuplicateColumns m_columns;
    Duplicates m_found;
};
