/*
 * Reports each repeated contact as a warning on its CALL cell. Prepare does the whole comparison
 * once and keeps the columns and the duplicates. CheckRows then only cuts its row range out of
 * that list, and Describe builds the text for a finding when asked. Both read what Prepare stored,
 * so it has to run first, with the same table.
 */
#include "validate/DuplicateRuleSet.h"

#include <algorithm>
#include <iterator>

#include "table/CellTable.h"

namespace {

const RuleInfo kDuplicateRules[] = {
    {"duplicate", Severity::Warning,
     "a QSO logged twice: the same CALL (letter case and blanks aside), band (BAND, or FREQ's), "
     "MODE and SUBMODE, within 15 minutes of an earlier record",
     "K1ABC 20m SSB at 1200 and again at 1207"},
};

// The record's "Line" number: its first cell where the log table has one.
std::string LineOf(const CellTable& table, int row) {
    return table.GetFixedColumnCount() > 0 ? std::string(table.GetItemTextView(row, 0))
                                           : std::to_string(row);
}

}  // namespace

DuplicateRuleSet::DuplicateRuleSet(const DuplicateRule& rule) : m_rule(rule) {}

AdifSpan<RuleInfo> DuplicateRuleSet::Rules() const {
    return {kDuplicateRules, std::size(kDuplicateRules)};
}

// FindDuplicates looks the columns up for itself; m_columns is kept for CheckRows and Describe.
void DuplicateRuleSet::Prepare(const CellTable& table, unsigned) {
    m_columns = FindDuplicateColumns(table);
    m_found = FindDuplicates(table, m_rule);
}

void DuplicateRuleSet::CheckRows(const CellTable&, int first, int end, unsigned,
                                 std::vector<Finding>& out) const {
    const auto& byRow = m_found.byRow;
    // byRow is in row order, so a binary search finds the first duplicate at or after `first`;
    // `end` is excluded, and adjoining ranges share no finding.
    auto d = std::lower_bound(byRow.begin(), byRow.end(), first,
                              [](const Duplicate& x, int row) { return x.row < row; });
    for (; d != byRow.end() && d->row < end; ++d) {
        Finding finding;
        finding.row = d->row;
        // Not -1 here: without a CALL column FindDuplicates compares nothing and byRow is empty.
        finding.column = m_columns.call;
        finding.rule = &kDuplicateRules[0];
        out.push_back(finding);
    }
}

std::string DuplicateRuleSet::Describe(const CellTable& table, const Finding& finding) const {
    const Duplicate* d = m_found.Of(finding.row);
    if (!d)
        return {};
    // The key is read again as it was compared, so a record with only FREQ shows its band's name.
    const DuplicateKey key = DuplicateKeyOf(table, m_columns, m_rule, d->row);
    const std::string what =
        std::string(key.call) + " " + std::string(key.band) + " " + ShownMode(key);
    if (d->exact)
        return "An exact copy of line " + LineOf(table, d->first) + " (" + what + ")";
    return "A duplicate of line " + LineOf(table, d->first) + " (" + what + "), " +
           DifferenceText(d->seconds);
}

std::string_view DuplicateRuleSet::Value(const CellTable& table, const Finding& finding) const {
    return table.GetItemTextView(finding.row, finding.column);
}

std::string_view DuplicateRuleSet::Field(const CellTable& table, const Finding& finding) const {
    return table.GetItemTextView(0, finding.column);
}
