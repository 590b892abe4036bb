/*
 * Builds the constant problem list from either a check's marked cells or a validation's findings,
 * and words its entries on demand. FromCheck and Gatherer::Finish both hand their problems to
 * Take, which sorts them by record line and counts severities. After that the two kinds differ by
 * m_validator: where it is set, Message, Value and Field ask the validator, otherwise they use the
 * check's own rule table and the cell texts. The rule table's order ties a CheckReason to its rule
 * in both directions, so the two have to change together.
 */
#include "log/Problems.h"

#include <algorithm>

#include "adif/LogTable.h"
#include "table/CellTable.h"
#include "validate/ServiceProfile.h"
#include "validate/Validator.h"

namespace {

// The check's reasons in the order of CheckReason, None aside.
const RuleInfo kCheckRules[] = {
    {"call-length", Severity::Error, "CALL has 3 characters or more", "G4"},
    {"mode-list", Severity::Error, "MODE is in the mode list", "USB"},
    {"freq-length", Severity::Error, "FREQ has 3 characters or more in a log without BAND",
     "14"},
    {"freq-separator", Severity::Error, "FREQ has a decimal point or comma", "14200"},
    {"band-list", Severity::Error, "BAND is in the band list", "20"},
    {"band-missing", Severity::Error, "BAND is given, or FREQ stands for it", ""},
    {"time-digits", Severity::Error, "TIME_ON (or TIME_OFF) begins with 4 digits", "12:30"},
    {"date-digits", Severity::Error, "QSO_DATE begins with 8 digits", "2024-06-17"},
};
constexpr int kCheckRuleCount = static_cast<int>(std::size(kCheckRules));

// A rule is known by its address in kCheckRules, so a problem has to point at the table's entry
// and not at a copy. The third entry gives 2, and Message adds 1 to get its reason back.
int CheckRuleIndex(const RuleInfo* rule) {
    const std::ptrdiff_t index = rule - kCheckRules;
    return index >= 0 && index < kCheckRuleCount ? static_cast<int>(index) : -1;
}

// "CALL G4", or "CALL" alone for an empty cell, as a message begins.
std::string Subject(std::string_view field, std::string_view value) {
    std::string text(field);
    if (!value.empty()) {
        text += ' ';
        text += value;
    }
    return text;
}

// An empty value gets its own wording where "fewer than 3 characters" would be a roundabout way to
// say it. None, or a value outside the enumeration, leaves just the subject.
std::string CheckMessage(CheckReason reason, std::string_view field, std::string_view value) {
    const std::string subject = Subject(field, value);
    switch (reason) {
        case CheckReason::None:
            break;
        case CheckReason::CallTooShort:
            return value.empty() ? subject + " is empty" : subject + " has fewer than 3 characters";
        case CheckReason::ModeNotListed:
            return value.empty() ? subject + " is empty" : subject + " is not in the mode list";
        case CheckReason::FrequencyTooShort:
            return subject + " has fewer than 3 characters, and the log has no BAND";
        case CheckReason::FrequencyWithoutSeparator:
            return subject + " has no decimal point or comma: write it as 14.220 or 1.9049";
        case CheckReason::BandNotListed:
            return subject + " is not in the band list";
        case CheckReason::BandMissing:
            // The parentheses make the ending about FREQ follow both wordings, not just the
            // second.
            return (value.empty() ? subject + " is empty" : subject + " has fewer than 2 characters") +
                   ", and no FREQ stands for it";
        case CheckReason::TimeNotDigits:
            return subject + " does not begin with 4 digits (HHMM)";
        case CheckReason::DateNotDigits:
            return subject + " does not begin with 8 digits (YYYYMMDD)";
    }
    return subject;
}

}  // namespace

const RuleInfo& CheckRule(CheckReason reason) {
    // Reasons count from 1 and the table from 0. The clamp keeps the index inside the table for
    // any value, so None comes out as the first rule.
    const int index = std::clamp(static_cast<int>(reason) - 1, 0, kCheckRuleCount - 1);
    return kCheckRules[index];
}

std::shared_ptr<const ProblemList> ProblemList::FromCheck(const std::vector<CheckFinding>& marked,
                                                          int rows) {
    std::vector<Problem> found;
    found.reserve(marked.size());
    for (const CheckFinding& finding : marked)
        found.push_back({finding.line, finding.column, &CheckRule(finding.reason), 0});
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<ProblemList> list(new ProblemList);
    list->m_origin = ProblemOrigin::Check;
    list->Take(std::move(found), rows);
    long long byRule[kCheckRuleCount] = {};
    // The index cannot be -1 here, since each rule came from CheckRule just above.
    for (const Problem& problem : list->m_problems) ++byRule[CheckRuleIndex(problem.rule)];
    // Going through the table rather than the findings gives the rules in table order, and those
    // that found nothing are left out.
    for (int i = 0; i < kCheckRuleCount; ++i)
        if (byRule[i] > 0) list->m_byRule.emplace_back(&kCheckRules[i], byRule[i]);
    return list;
}

ProblemList::Gatherer::Gatherer(int rows) : m_rows(rows) {}

// Turns rows into record lines at once, while the rows still stand as the findings name them; a
// later sort would make the row numbers wrong.
void ProblemList::Gatherer::Add(const CellTable& table, const std::vector<Finding>& findings) {
    m_found.reserve(m_found.size() + findings.size());
    int row = -1, line = 0;
    for (const Finding& finding : findings) {
        if (finding.row != row) {
            row = finding.row;
            line = row > 0 ? LineOfRow(table, row) : 0;
        }
        m_found.push_back({line, finding.column, finding.rule, finding.note});
    }
}

std::shared_ptr<const ProblemList> ProblemList::Gatherer::Finish(
    const ValidationSummary& summary, std::shared_ptr<const Validator> validator,
    std::shared_ptr<const ProfileContext> context, std::vector<const ServiceProfile*> profiles) {
    std::shared_ptr<ProblemList> list(new ProblemList);
    list->m_origin = ProblemOrigin::Validation;
    list->Take(std::move(m_found), m_rows);
    // The gathered problems have moved into the list, so a second Finish would make an empty one.
    m_found = {};
    // The counts by rule are the run's own, not recounted from the problems as FromCheck does.
    list->m_byRule = summary.byRule;
    list->m_bStopped = summary.stopped;
    // The list shares the validator and the context it judges by, because messages are made long
    // after the run and both must still exist then.
    list->m_validator = std::move(validator);
    list->m_context = std::move(context);
    list->m_profiles = std::move(profiles);
    return list;
}

void ProblemList::Take(std::vector<Problem> found, int rows) {
    // A record's line is below the table's row count; anything else goes with the file's.
    const std::size_t lines = static_cast<std::size_t>(std::max(rows, 1));
    for (Problem& problem : found)
        if (problem.line < 0 || static_cast<std::size_t>(problem.line) >= lines) problem.line = 0;
    // Counted into place by line: stable, so a line's problems keep the order they came in.
    m_first.assign(lines + 1, 0);
    for (const Problem& problem : found) ++m_first[static_cast<std::size_t>(problem.line) + 1];
    for (std::size_t line = 1; line <= lines; ++line) m_first[line] += m_first[line - 1];
    // A separate copy of the range starts moves forward as problems are placed; m_first itself
    // must stay as it is for Begin and End.
    std::vector<std::size_t> next(m_first.begin(), m_first.end() - 1);
    m_problems.resize(found.size());
    for (const Problem& problem : found)
        m_problems[next[static_cast<std::size_t>(problem.line)]++] = problem;
    // The severity is used directly as an index into the three counters, and each problem needs a
    // rule that is not null.
    for (const Problem& problem : m_problems) ++m_counts[static_cast<int>(problem.rule->severity)];
}

std::string ProblemList::TqslStatus() const {
    return m_context ? m_context->tqslStatus : std::string();
}

std::string ProblemList::Message(const CellTable& table, const Problem& problem, int row) const {
    // The validator gets the row that holds the record now, not the one it had when the problem
    // was found.
    if (m_validator)
        return m_validator->Describe(table, {row, problem.column, problem.rule, problem.note});
    const int index = CheckRuleIndex(problem.rule);
    return CheckMessage(static_cast<CheckReason>(index + 1), Field(table, problem, row),
                        Value(table, problem, row));
}

std::string_view ProblemList::Value(const CellTable& table, const Problem& problem, int row) const {
    if (m_validator)
        return m_validator->Value(table, {row, problem.column, problem.rule, problem.note});
    return row > 0 ? table.GetItemTextView(row, problem.column) : std::string_view();
}

std::string_view ProblemList::Field(const CellTable& table, const Problem& problem, int row) const {
    if (m_validator)
        return m_validator->Field(table, {row, problem.column, problem.rule, problem.note});
    // The field name is read from the column's cell in row 0, so the record's row plays no part
    // for a check.
    return table.GetItemTextView(0, problem.column);
}
