// The problems of a check or a validation as the window lists and walks them: each stays with
// its record through a sort, says what it is about from the table as it stands, colours its
// cell, and the walk visits them in the grid's order, of every row or of a view's rows only.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adif/LogTable.h"
#include "base/JobProgress.h"
#include "log/LogDocument.h"
#include "log/ProblemWalk.h"
#include "log/RecordRows.h"
#include "table/FieldSort.h"
#include "validate/ServiceProfile.h"

namespace {

const std::string kFindings = std::string(TALLYSCOPE_FIXTURES) + "/validate/findings.adi";
const std::string kRules = std::string(TALLYSCOPE_FIXTURES) + "/check/rules.adi";
const std::string kNoFolder = "/nonexistent";
const ValidationColours kValidationColours{0x0000FF, 0x00FFFF};

struct StoppingProgress final : IJobProgress {
    void SetLabel(const std::string&) override {}
    void SetPosition(int) override {}
    bool StopRequested() const override { return true; }
};

// A problem as the panel shows it.
struct ShownProblem {
    int line;
    std::string field;
    std::string rule;
    std::string value;
    std::string message;
    friend bool operator==(const ShownProblem& a, const ShownProblem& b) {
        return a.line == b.line && a.field == b.field && a.rule == b.rule && a.value == b.value &&
               a.message == b.message;
    }
};

void PrintTo(const ShownProblem& p, std::ostream* out) {
    *out << p.line << " " << p.field << " " << p.rule << " '" << p.value << "' " << p.message;
}

std::vector<ShownProblem> Shown(const LogDocument& document) {
    const auto table = document.Cells().Read();
    RecordRows rows;
    rows.Update(*table);
    const ProblemList& list = *document.Problems();
    std::vector<ShownProblem> shown;
    for (const Problem& problem : list.All()) {
        const int row = rows.RowOf(problem.line);
        shown.push_back({problem.line, std::string(list.Field(*table, problem, row)),
                         std::string(problem.rule->id),
                         std::string(list.Value(*table, problem, row)),
                         list.Message(*table, problem, row)});
    }
    return shown;
}

int ColumnNamed(const CellTable& table, const std::string& name) {
    for (int c = 0; c < table.GetColumnCount(); ++c)
        if (table.GetItemTextView(0, c) == name) return c;
    return -1;
}

ValidationSummary ValidateFindings(LogDocument& document, IJobProgress& progress,
                                   const ValidationColours* colours) {
    return document.Validate({}, std::make_shared<const ProfileContext>(), progress, colours);
}

void SortByCallDescending(LogDocument& document, RowView* view = nullptr) {
    auto table = document.Cells().Write();
    ASSERT_TRUE(SortRows(*table, FieldSortKind::Text, ColumnNamed(*table, "CALL"), false, view));
}

// What tallyscope-cli validate prints for the fixture, and the same after the rows are sorted
// the other way round: the findings follow their records.
TEST(Problems, AValidationsFindingsStayWithTheirRecordsThroughASort) {
    const std::vector<ShownProblem> expected = {
        {0, "USERDEF3", "userdef-declaration", "FREQ", "USERDEF3 declares FREQ, which is an ADIF field"},
        {2, "QSO_DATE", "date", "19990231",
         "QSO_DATE 19990231 is no calendar date: February 1999 has 28 days"},
        {2, "FREQ", "freq-band", "7.074", "FREQ 7.074 MHz lies in 40m, not in BAND 20m"},
        {2, "MODE", "enumeration", "FT4",
         "MODE FT4 is not an ADIF mode: it is a SUBMODE of MODE MFSK (MODE MFSK, SUBMODE FT4)"},
        {2, "SUBMODE", "submode-mode", "FT4", "SUBMODE FT4 belongs to MODE MFSK, not to MODE FT4"},
        {3, "FREQ", "freq-without-band", "14.074", "FREQ 14.074 has no BAND beside it: it lies in 20m"},
        {3, "SWR", "number", "high", "SWR high is not a number (USERDEF1 declares it Number)"},
        {3, "ANTENNA", "userdef-value", "RHOMBIC",
         "ANTENNA RHOMBIC is not one of the values USERDEF2 declares: YAGI, DIPOLE"},
        {3, "NAME", "non-ascii", "J\xFCrgen",
         "NAME J\xFCrgen holds byte 0xFC, which is not ASCII (the value is not UTF-8: judged as bytes)"},
        {3, "COMMENT", "control-characters", "a\tb", "COMMENT a\tb holds a tab, in a field of one line"},
        {4, "SWL", "boolean", "0", "SWL 0 is not a Boolean: ADIF writes Y or N"},
        {4, "N3FJP_X", "unknown-field", "z",
         "N3FJP_X is not an ADIF field, no APP_ field and no USERDEF of the header (1 record has it)"},
    };
    LogDocument document;
    NoJobProgress progress;
    ASSERT_TRUE(IsLoaded(document.Load(kFindings, progress).outcome));
    const ValidationSummary summary = ValidateFindings(document, progress, nullptr);
    EXPECT_EQ(summary.errors, 9);
    EXPECT_EQ(summary.warnings, 3);
    ASSERT_TRUE(document.Problems());
    const ProblemList& list = *document.Problems();
    EXPECT_EQ(list.Origin(), ProblemOrigin::Validation);
    EXPECT_EQ(list.Count(Severity::Error), 9);
    EXPECT_EQ(list.Count(Severity::Warning), 3);
    EXPECT_FALSE(list.Stopped());
    EXPECT_EQ(Shown(document), expected);

    SortByCallDescending(document);
    ASSERT_EQ(document.Cells().Read()->GetItemText(1, 0), "4");
    EXPECT_EQ(Shown(document), expected);

    // A load of another log forgets them.
    ASSERT_TRUE(IsLoaded(document.Load(kRules, progress).outcome));
    EXPECT_FALSE(document.Problems());
}

// The window's validation colours each cell it found fault with, an error over a warning, and
// takes away the colours of an earlier check; without colours the table is left as it was.
TEST(Problems, AValidationColoursTheCellsOfErrorsAndWarnings) {
    LogDocument document;
    NoJobProgress progress;
    ASSERT_TRUE(IsLoaded(document.Load(kFindings, progress).outcome));
    const CheckColours checkColours{0xFFFFFF, 0x00FF00, 0x00AA00};
    document.Check(kNoFolder, kNoFolder, progress, &checkColours);
    SortByCallDescending(document);  // line 4 in row 1, line 3 in row 2, line 2 in row 3
    int markedRow = -1, markedColumn = -1;  // a cell the check marked
    {
        const auto table = document.Cells().Read();
        ASSERT_EQ(table->GetItemBkColour(4, ColumnNamed(*table, "CALL")), checkColours.gridBack);
        for (int row = 1; row < table->GetRowCount() && markedRow < 0; ++row)
            for (int column = 1; column < table->GetColumnCount(); ++column)
                if (table->GetItemBkColour(row, column) == checkColours.markedCell) {
                    markedRow = row;
                    markedColumn = column;
                    break;
                }
        ASSERT_GE(markedRow, 0);
    }
    ValidateFindings(document, progress, &kValidationColours);
    const auto table = document.Cells().Read();
    const struct {
        int row;
        const char* field;
        COLORREF colour;
    } cells[] = {
        {3, "SUBMODE", kValidationColours.error},
        {3, "QSO_DATE", kValidationColours.error},
        {2, "SWR", kValidationColours.error},
        {2, "NAME", kValidationColours.warning},
        {2, "FREQ", kValidationColours.warning},
        {1, "N3FJP_X", kValidationColours.warning},
        {1, "CALL", CLR_NO_COLOUR},
        {0, "USERDEF3", CLR_NO_COLOUR},
    };
    for (const auto& cell : cells) {
        const int column = ColumnNamed(*table, cell.field);
        if (cell.row == 0) {
            EXPECT_EQ(column, -1);
            continue;
        }
        ASSERT_GE(column, 0) << cell.field;
        EXPECT_EQ(table->GetItemBkColour(cell.row, column), cell.colour) << cell.row << " " << cell.field;
    }
    const COLORREF wasMarked = table->GetItemBkColour(markedRow, markedColumn);
    EXPECT_NE(wasMarked, checkColours.markedCell);
    EXPECT_NE(wasMarked, checkColours.invalidRows);
}

// A stopped validation keeps what it found before the stop, and says it stopped.
TEST(Problems, AStoppedValidationSaysSo) {
    LogDocument document;
    NoJobProgress progress;
    ASSERT_TRUE(IsLoaded(document.Load(kFindings, progress).outcome));
    StoppingProgress stopping;
    const ValidationSummary summary = ValidateFindings(document, stopping, nullptr);
    EXPECT_TRUE(summary.stopped);
    ASSERT_TRUE(document.Problems());
    EXPECT_TRUE(document.Problems()->Stopped());
    EXPECT_LT(document.Problems()->Count(), 12u);
}

// The check's marked cells, each with why, in the same words whatever the row's place.
TEST(Problems, TheChecksMarkedCellsAreProblemsThatSayWhy) {
    LogDocument document;
    NoJobProgress progress;
    ASSERT_TRUE(IsLoaded(document.Load(kRules, progress).outcome));
    document.Check(kNoFolder, kNoFolder, progress, nullptr);
    ASSERT_TRUE(document.Problems());
    const ProblemList& list = *document.Problems();
    EXPECT_EQ(list.Origin(), ProblemOrigin::Check);
    ASSERT_EQ(list.Count(), document.Findings().size());
    EXPECT_EQ(list.Count(Severity::Error), static_cast<long long>(list.Count()));
    const std::vector<ShownProblem> shown = Shown(document);
    const struct {
        std::size_t index;
        ShownProblem problem;
    } samples[] = {
        {0, {2, "CALL", "call-length", "K1", "CALL K1 has fewer than 3 characters"}},
        {2, {4, "CALL", "call-length", "", "CALL is empty"}},
        {3, {7, "MODE", "mode-list", "USB", "MODE USB is not in the mode list"}},
        {6, {12, "BAND", "band-missing", "", "BAND is empty, and no FREQ stands for it"}},
        {11, {22, "QSO_DATE", "date-digits", "2024-01-02",
              "QSO_DATE 2024-01-02 does not begin with 8 digits (YYYYMMDD)"}},
    };
    for (const auto& sample : samples) {
        ASSERT_LT(sample.index, shown.size());
        EXPECT_EQ(shown[sample.index], sample.problem);
    }
    std::size_t rules = 0;
    for (const auto& [rule, count] : list.ByRule()) rules += static_cast<std::size_t>(count);
    EXPECT_EQ(rules, list.Count());
}

// The walk through the fixture's problems (the header's, then lines 2, 3 and 4) in the grid's
// order: forwards and backwards round the ends, from a cell between problems, after a sort, and
// within a view of some rows.
TEST(Problems, TheWalkFollowsTheGridsOrder) {
    LogDocument document;
    NoJobProgress progress;
    ASSERT_TRUE(IsLoaded(document.Load(kFindings, progress).outcome));
    ValidateFindings(document, progress, nullptr);
    const auto all = std::make_shared<const ListedProblems>(document.Problems(),
                                                            [](const Problem&) { return true; });
    ASSERT_EQ(all->Count(), 12u);

    // The lines met walking forwards from no cell, twelve steps and one round the end.
    const auto linesWalked = [&](const RowView& view, bool forwards) {
        const auto table = document.Cells().Read();
        RecordRows rows;
        rows.Update(*table);
        const ProblemWalk walk(all, *table, view, rows);
        EXPECT_TRUE(walk.Fits(all.get(), *table, view));
        std::vector<int> lines;
        int position = -1, column = -1;
        std::optional<std::size_t> current;
        for (std::size_t step = 0; step <= walk.Count(); ++step) {
            const std::optional<ProblemWalk::Stop> stop =
                forwards ? walk.Next(position, column, current) : walk.Previous(position, column, current);
            if (!stop) break;
            const Problem& problem = (*all)[stop->listed];
            EXPECT_EQ(rows.LineOf(view.TableRow(stop->position)), stop->position == 0 ? 0 : problem.line);
            EXPECT_EQ(walk.At(stop->listed, stop->position)->rank, stop->rank);
            lines.push_back(problem.line);
            position = stop->position;
            column = problem.column;
            current = stop->listed;
        }
        return lines;
    };
    const std::vector<int> byLine = {0, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 0};
    EXPECT_EQ(linesWalked(RowView(), true), byLine);
    EXPECT_EQ(linesWalked(RowView(), false), (std::vector<int>{4, 4, 3, 3, 3, 3, 3, 2, 2, 2, 2, 0, 4}));

    std::optional<ProblemWalk> before;
    {
        const auto table = document.Cells().Read();
        RecordRows rows;
        rows.Update(*table);
        before.emplace(all, *table, RowView(), rows);
    }
    SortByCallDescending(document);
    EXPECT_FALSE(before->Fits(all.get(), *document.Cells().Read(), RowView()));
    EXPECT_EQ(linesWalked(RowView(), true), (std::vector<int>{0, 4, 4, 3, 3, 3, 3, 3, 2, 2, 2, 2, 0}));

    // A view of lines 2 and 4 only (rows 3 and 1 after the sort): the walk stays in it.
    RowView some;
    {
        const auto table = document.Cells().Read();
        some = RowView(*table, {1, 3});
    }
    const std::vector<int> inView = linesWalked(some, true);
    EXPECT_EQ(inView, (std::vector<int>{0, 4, 4, 2, 2, 2, 2, 0}));

    // From a cell between problems: the next one to its right, else the next row's first.
    const auto table = document.Cells().Read();
    RecordRows rows;
    rows.Update(*table);
    const ProblemWalk walk(all, *table, RowView(), rows);
    const int line3 = rows.RowOf(3);  // row 2, no view: position 2
    const struct {
        const char* from;
        int column;
        bool forwards;
        int line;
        const char* field;
    } steps[] = {
        {"before the row's first", 0, true, 3, "FREQ"},
        {"between two", ColumnNamed(*table, "FREQ"), true, 3, "SWR"},
        {"past the row's last", table->GetColumnCount(), true, 2, "QSO_DATE"},
        {"back from the row's first", ColumnNamed(*table, "FREQ") - 1, false, 4, "N3FJP_X"},
        {"back from past the last", table->GetColumnCount(), false, 3, "COMMENT"},
    };
    for (const auto& step : steps) {
        const std::optional<ProblemWalk::Stop> stop = step.forwards
                                                          ? walk.Next(line3, step.column, std::nullopt)
                                                          : walk.Previous(line3, step.column, std::nullopt);
        ASSERT_TRUE(stop) << step.from;
        const Problem& problem = (*all)[stop->listed];
        EXPECT_EQ(problem.line, step.line) << step.from;
        EXPECT_EQ(table->GetItemTextView(0, problem.column), step.field) << step.from;
    }
}

// The listing lets a severity or a rule through; only rows with a listed problem pass the
// row test, and none of the header's.
TEST(Problems, AListingFiltersAndItsRowsPassTheRowTest) {
    LogDocument document;
    NoJobProgress progress;
    ASSERT_TRUE(IsLoaded(document.Load(kFindings, progress).outcome));
    ValidateFindings(document, progress, nullptr);
    SortByCallDescending(document);
    const auto table = document.Cells().Read();
    const struct {
        const char* what;
        std::function<bool(const Problem&)> listed;
        std::size_t count;
        std::vector<int> lines;  // of the rows the row test lets through, in the table's order
    } cases[] = {
        {"all", [](const Problem&) { return true; }, 12, {4, 3, 2}},
        {"warnings", [](const Problem& p) { return p.rule->severity == Severity::Warning; }, 3, {4, 3}},
        {"one rule", [](const Problem& p) { return p.rule->id == "date"; }, 1, {2}},
        {"the header's only", [](const Problem& p) { return p.line == 0; }, 1, {}},
        {"none", [](const Problem&) { return false; }, 0, {}},
    };
    for (const auto& c : cases) {
        const auto listed = std::make_shared<const ListedProblems>(document.Problems(), c.listed);
        EXPECT_EQ(listed->Count(), c.count) << c.what;
        const RowsWithProblems test(listed);
        std::vector<int> lines;
        for (int row = 0; row < table->GetRowCount(); ++row)
            if (test.Holds(*table, row)) lines.push_back(LineOfRow(*table, row));
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

}  // namespace
