// A validation's run over a table: progress, Stop, findings handed on in order a batch at a
// time, and what a finding tells of itself.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "ValidationRun.h"

namespace {

// Records its reports; asks to stop once StopRequested has been asked `stopAfter` times.
class Progress final : public IJobProgress {
public:
    // With the default of -1 StopRequested answers false without counting, so the run goes to its
    // end.
    explicit Progress(int stopAfter = -1) : m_stopAfter(stopAfter) {}
    void SetLabel(const std::string& text) override { labels.push_back(text); }
    void SetPosition(int percent) override { positions.push_back(percent); }
    // The count is compared before it is raised: with 0 the first question is answered yes, with 5
    // the first five are answered no and the sixth yes.
    bool StopRequested() const override { return m_stopAfter >= 0 && m_asked++ >= m_stopAfter; }

    std::vector<std::string> labels;
    std::vector<int> positions;

private:
    int m_stopAfter;
    // Mutable because StopRequested is const, and atomic so that questions from several threads
    // are all counted. The labels and positions above have no such guard, so they rely on reports
    // that don't overlap.
    mutable std::atomic<int> m_asked{0};
};

// A log of `rows` records, every one with two findings (MODE USB, CQZ 0).
void FillFaultyLog(CellStore& grid, int rows) {
    FillLog(*grid.Write(), std::vector<Record>(static_cast<std::size_t>(rows),
                                                       Record{{"CALL", "K1ABC"}, {"MODE", "USB"}, {"CQZ", "0"}}));
}

// What one run handed to its sink, kept beside the summary so that a test can compare the two.
// `batches` counts the calls of the sink and `largestBatch` the findings in the fullest one.
struct Outcome {
    ValidationSummary summary;
    std::vector<Finding> findings;
    std::size_t largestBatch = 0;
    int batches = 0;
};

// The Validator ends with this function while the tests go on to read `rule->id` in the findings,
// so the ADIF rules pointed to have to outlive the validator that reported them.
Outcome Validate(CellStore& grid, IJobProgress& progress) {
    Validator validator(AdifHeader{});
    Outcome run;
    // The sink appends without a lock, which requires that Run calls it from one thread at a time.
    // Batches are joined in the order they arrive, so `findings` shows the order of delivery.
    run.summary = validator.Run(grid, progress, [&](const CellTable&, const std::vector<Finding>& batch) {
        run.findings.insert(run.findings.end(), batch.begin(), batch.end());
        run.largestBatch = std::max(run.largestBatch, batch.size());
        ++run.batches;
    });
    return run;
}

TEST(Validator, ProgressGrowsToTheEndWithItsLabel) {
    CellStore grid;
    FillFaultyLog(grid, 40000);
    Progress progress;
    const Outcome run = Validate(grid, progress);
    EXPECT_FALSE(run.summary.stopped);
    EXPECT_EQ(run.summary.records, 40000);
    EXPECT_EQ(run.summary.errors, 80000);
    EXPECT_EQ(run.summary.warnings, 0);
    // MODE stands before CQZ in the record, yet its rule, enumeration, comes second here: the
    // counts follow the order of the rules, not that of the columns or of the findings.
    ASSERT_EQ(run.summary.byRule.size(), 2u);
    EXPECT_EQ(run.summary.byRule[0].first->id, "positive-integer");  // in the order of the rules
    EXPECT_EQ(run.summary.byRule[1].first->id, "enumeration");
    EXPECT_EQ(run.summary.byRule[1].second, 40000);
    EXPECT_EQ(progress.labels, std::vector<std::string>{"Validating QSOs ..."});
    ASSERT_FALSE(progress.positions.empty());
    // Equal neighbours count as sorted, so a percentage may be reported twice but may not fall
    // back.
    EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
    EXPECT_EQ(progress.positions.back(), 100);
}

TEST(Validator, FindingsComeInOrderAndInBatchesOfBoundedSize) {
    // A hundred thousand findings reach the sink in order, a block of rows at a time, never
    // gathered whole.
    CellStore grid;
    FillFaultyLog(grid, 50000);
    Progress progress;
    const Outcome run = Validate(grid, progress);
    ASSERT_EQ(run.findings.size(), 100000u);
    for (std::size_t i = 1; i < run.findings.size(); ++i) {
        const Finding& a = run.findings[i - 1];
        const Finding& b = run.findings[i];
        // The order is strict: within a row the column has to rise, so a finding delivered twice
        // fails here just as one out of place does.
        ASSERT_TRUE(a.row < b.row || (a.row == b.row && a.column < b.column)) << i;
    }
    // With two findings a row, this bound is that of a block of 1024 rows. The 50000 rows then
    // need at least 49 blocks, as 48 hold only 49152, which gives the lower limit on the batches.
    EXPECT_LE(run.largestBatch, 2u * 1024u);
    EXPECT_GE(run.batches, 49);
}

TEST(Validator, AStopKeepsTheFindingsOfTheRowsBeforeIt) {
    CellStore grid;
    FillFaultyLog(grid, 100000);
    Progress all;
    // The run without a stop is the yardstick: what a stopped run delivers has to be the beginning
    // of this list.
    const Outcome whole = Validate(grid, all);
    for (int stopAfter : {0, 1, 5, 40}) {
        SCOPED_TRACE(stopAfter);
        Progress stopping(stopAfter);
        const Outcome stopped = Validate(grid, stopping);
        EXPECT_TRUE(stopped.summary.stopped);
        // This shows that the stop came before the end, and it also keeps the index into
        // `whole.findings` below within its bounds. The log must be long enough for the question
        // after the fortieth to come before the last rows are done.
        ASSERT_LT(stopped.findings.size(), whole.findings.size());
        // Every finding of a run up to some row, and none after it.
        for (std::size_t i = 0; i < stopped.findings.size(); ++i) {
            ASSERT_EQ(stopped.findings[i].row, whole.findings[i].row) << i;
            ASSERT_EQ(stopped.findings[i].rule, whole.findings[i].rule) << i;
        }
        // The summary counts only what the sink received; findings of rows dropped by the stop
        // must not appear in it.
        EXPECT_EQ(stopped.summary.errors, static_cast<long long>(stopped.findings.size()));
    }
}

TEST(Validator, AValueOfMegabytesIsJudgedAndQuotedShort) {
    CellStore grid;
    // The tab stands after 3 MiB of x, far beyond the 40 characters a message quotes, so it is
    // found only if the whole value is judged.
    const std::string comment = std::string(3 << 20, 'x') + "\t" + std::string(1 << 20, 'y');
    const std::string freq(2 << 20, '7');
    FillLog(*grid.Write(), {{{"COMMENT", comment}, {"FREQ", freq}, {"BAND", "20m"}}});
    Validator validator(AdifHeader{});
    NoJobProgress progress;
    std::vector<std::string> messages;
    validator.Run(grid, progress, [&](const CellTable& table, const std::vector<Finding>& findings) {
        for (const Finding& f : findings) {
            // COMMENT is column 1. Value gives the text in full length, here 4194305 characters
            // for COMMENT, while Describe shortens it.
            EXPECT_EQ(validator.Value(table, f).size(), f.column == 1 ? comment.size() : freq.size());
            messages.push_back(validator.Describe(table, f));
        }
    });
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "COMMENT " + std::string(40, 'x') + "... holds a tab, in a field of one line");
    // rfind from position 0 can match only at the start, so this tests a prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(messages[1].rfind("FREQ " + std::string(40, '7') + "... MHz is outside BAND 20m", 0), 0u) << messages[1];
}

TEST(Validator, OtherRuleSetsRunBesideTheAdifRules) {
    // A set of one rule: every CALL of a record is a finding of its own.
    class CallRules final : public IRuleSet {
    public:
        AdifSpan<RuleInfo> Rules() const override { return {&m_rule, 1}; }
        void Prepare(const CellTable&, unsigned) override {}
        void CheckFile(const CellTable&, std::vector<Finding>&) const override {}
        // The rows run from `first` up to but not including `end`. Each finding points to this
        // set's own m_rule, so the set has to live as long as its findings are read.
        void CheckRows(const CellTable&, int first, int end, unsigned, std::vector<Finding>& out) const override {
            for (int r = first; r < end; ++r) out.push_back({r, 1, &m_rule, 0});
        }
        std::string Describe(const CellTable&, const Finding&) const override { return "a call"; }
        std::string_view Value(const CellTable& t, const Finding& f) const override { return t.GetItemTextView(f.row, f.column); }
        std::string_view Field(const CellTable&, const Finding&) const override { return "CALL"; }

    private:
        // A member and not a temporary, since Rules and the findings hand out its address. The set
        // is held by a unique_ptr, so that address stays the same when the validator takes it
        // over.
        const RuleInfo m_rule{"call", Severity::Warning, "every call", "<CALL:5>K1ABC"};
    };
    CellStore grid;
    FillLog(*grid.Write(), {{{"CALL", "K1ABC"}, {"CQZ", "0"}}, {{"CALL", "K1ABD"}}});
    Validator validator(AdifHeader{});
    // Added before Run, so that its rules take part in the run. The validator owns the set from
    // here on.
    validator.AddRuleSet(std::make_unique<CallRules>());
    NoJobProgress progress;
    std::vector<std::string> lines;
    const ValidationSummary summary = validator.Run(grid, progress, [&](const CellTable& table, const std::vector<Finding>& findings) {
        for (const Finding& f : findings)
            lines.push_back(std::to_string(f.row) + " " + std::string(validator.Field(table, f)) + " " +
                            std::string(f.rule->id) + ": " + validator.Describe(table, f));
    });
    // The findings of both sets are merged by row and then by column: in record 1 CALL, column 1,
    // comes before CQZ, though its rule belongs to the set added later.
    EXPECT_EQ(lines, (std::vector<std::string>{"1 CALL call: a call", "1 CQZ positive-integer: CQZ 0 is not a positive integer: it is 0",
                                               "2 CALL call: a call"}));
    EXPECT_EQ(summary.warnings, 2);
    // In the summary and in Rules() the added rule stands behind the ADIF rules, the reverse of
    // its place among the findings of record 1.
    EXPECT_EQ(summary.byRule.back().first->id, "call");
    EXPECT_EQ(validator.Rules().back()->id, "call");
}

}  // namespace

namespace {

// `row` is the place in the table as it is ordered now, `line` the record's place as it was filled
// in. After the reordering row 1 holds the third record, whose CQZ 45 is out of range, and row 3
// holds the first, whose CQZ is 0. The middle record is right and gives nothing.
TEST(Validator, AFindingKnowsItsRecordsLineWhateverTheRowsOrder) {
    CellStore grid;
    FillLog(*grid.Write(), {{{"CQZ", "0"}}, {{"CQZ", "5"}}, {{"CQZ", "45"}}});
    ASSERT_TRUE(grid.Write()->ReorderRows({3, 2, 1}));  // the last record first
    Progress progress;
    const Outcome run = Validate(grid, progress);
    ASSERT_EQ(run.findings.size(), 2u);
    EXPECT_EQ(run.findings[0].row, 1);
    EXPECT_EQ(run.findings[0].line, 3);
    EXPECT_EQ(run.findings[0].rule->id, "range");
    EXPECT_EQ(run.findings[1].row, 3);
    EXPECT_EQ(run.findings[1].line, 1);
    EXPECT_EQ(run.findings[1].rule->id, "positive-integer");
}

}  // namespace
