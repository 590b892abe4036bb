#include "validate/Validator.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <unordered_map>

#include "base/JobProgress.h"
#include "base/ParallelFor.h"
#include "table/CellStore.h"
#include "validate/AdifRuleSet.h"
#include "validate/DuplicateRuleSet.h"

namespace {

// Rows checked and handed on under one read access: short enough that a writer never waits
// long, long enough to share out over threads.
constexpr int kRowsPerBatch = 16384;
// Rows one thread checks at a time.
constexpr int kRowsPerBlock = 1024;

constexpr char kLabel[] = "Validating QSOs ...";

// Within a row, findings without a cell first, then by column; a stable sort keeps the sets'
// and rules' order within a cell.
bool InOrder(const Finding& a, const Finding& b) {
    if (a.row != b.row) return a.row < b.row;
    return a.column < b.column;
}

// The "Line" number of a table row: the record's number in its first (fixed) column, the row
// itself in a table without one.
int LineOf(const CellTable& table, int row) {
    if (row <= 0) return 0;
    if (table.GetFixedColumnCount() == 0) return row;
    int line = 0;
    const std::string_view text = table.GetItemTextView(row, 0);
    std::from_chars(text.data(), text.data() + text.size(), line);
    return line;
}

}  // namespace

Validator::Validator(const AdifHeader& header, const ReadNotes& notes) {
    m_sets.push_back(std::make_unique<AdifRuleSet>(header, notes));
    m_sets.push_back(std::make_unique<DuplicateRuleSet>(DuplicateRule{}));
}

Validator::~Validator() = default;

void Validator::AddRuleSet(std::unique_ptr<IRuleSet> rules) { m_sets.push_back(std::move(rules)); }

ValidationSummary Validator::Run(const CellStore& cells, IJobProgress& progress, const FindingSink& sink) {
    ValidationSummary summary;
    std::unordered_map<const RuleInfo*, long long> counts;
    const auto deliver = [&](const CellTable& table, std::vector<Finding>& findings) {
        if (findings.empty()) return;
        for (Finding& f : findings) {
            f.line = LineOf(table, f.row);
            ++counts[f.rule];
            switch (f.rule->severity) {
                case Severity::Error: ++summary.errors; break;
                case Severity::Warning: ++summary.warnings; break;
                case Severity::Note: ++summary.notes; break;
            }
        }
        sink(table, findings);
    };

    const unsigned workers = ParallelThreadLimit();
    int rows = 0;
    int firstRow = 0;
    {
        const auto table = cells.Read();
        rows = table->GetRowCount();
        firstRow = std::min(std::max(table->GetFixedRowCount(), 1), rows);
        for (const auto& set : m_sets) set->Prepare(*table, workers);
        std::vector<Finding> file;
        for (const auto& set : m_sets) set->CheckFile(*table, file);
        std::stable_sort(file.begin(), file.end(), InOrder);
        deliver(*table, file);
    }
    summary.records = rows - firstRow;

    PercentProgress percent(progress, static_cast<std::uint64_t>(summary.records), kLabel);
    std::vector<std::vector<Finding>> blocks((kRowsPerBatch + kRowsPerBlock - 1) / kRowsPerBlock);
    std::vector<unsigned char> done(blocks.size());
    std::vector<Finding> batch;
    int row = firstRow;
    while (row < rows) {
        if (progress.StopRequested()) {
            summary.stopped = true;
            break;
        }
        percent.Report(static_cast<std::uint64_t>(row - firstRow));
        // The batch ends before the next row that reports, as reports go out without the lock.
        const std::uint64_t nextReport = percent.NextReport();
        const int end = static_cast<int>(std::min<std::uint64_t>(
            {static_cast<std::uint64_t>(rows), static_cast<std::uint64_t>(row) + kRowsPerBatch,
             nextReport > static_cast<std::uint64_t>(rows) ? static_cast<std::uint64_t>(rows) : firstRow + nextReport}));
        const std::size_t count = static_cast<std::size_t>((end - row + kRowsPerBlock - 1) / kRowsPerBlock);
        const auto table = cells.Read();
        std::fill(done.begin(), done.end(), 0);
        ParallelFor(count, [&](std::size_t block, unsigned worker) {
            if (progress.StopRequested()) return;
            const int begin = row + static_cast<int>(block) * kRowsPerBlock;
            const int blockEnd = std::min(end, begin + kRowsPerBlock);
            std::vector<Finding>& found = blocks[block];
            found.clear();
            for (const auto& set : m_sets) {
                const std::size_t before = found.size();
                set->CheckRows(*table, begin, blockEnd, worker, found);
                if (before > 0)
                    std::inplace_merge(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(before), found.end(),
                                       InOrder);
            }
            done[block] = 1;
        });
        // Only the blocks before the first one a stop skipped count, so what is handed on is
        // every row up to a point; the batch's findings go on together.
        std::size_t checked = 0;
        batch.clear();
        while (checked < count && done[checked]) {
            batch.insert(batch.end(), blocks[checked].begin(), blocks[checked].end());
            ++checked;
        }
        deliver(*table, batch);
        if (checked < count) {
            summary.stopped = true;
            break;
        }
        row = end;
    }
    if (!summary.stopped) percent.Report(static_cast<std::uint64_t>(summary.records));

    for (const RuleInfo* rule : Rules()) {
        const auto found = counts.find(rule);
        if (found != counts.end()) summary.byRule.emplace_back(rule, found->second);
    }
    return summary;
}

const IRuleSet* Validator::OwnerOf(const Finding& finding) const {
    for (const auto& set : m_sets) {
        const AdifSpan<RuleInfo> rules = set->Rules();
        if (finding.rule >= rules.begin() && finding.rule < rules.end()) return set.get();
    }
    return nullptr;
}

std::string Validator::Describe(const CellTable& table, const Finding& finding) const {
    const IRuleSet* set = OwnerOf(finding);
    return set ? set->Describe(table, finding) : std::string();
}

std::string_view Validator::Value(const CellTable& table, const Finding& finding) const {
    const IRuleSet* set = OwnerOf(finding);
    return set ? set->Value(table, finding) : std::string_view();
}

std::string_view Validator::Field(const CellTable& table, const Finding& finding) const {
    const IRuleSet* set = OwnerOf(finding);
    return set ? set->Field(table, finding) : std::string_view();
}

std::vector<const RuleInfo*> Validator::Rules() const {
    std::vector<const RuleInfo*> rules;
    for (const auto& set : m_sets)
        for (const RuleInfo& rule : set->Rules()) rules.push_back(&rule);
    return rules;
}
