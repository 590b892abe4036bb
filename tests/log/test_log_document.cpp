// The log document: what a load keeps and forgets, and the findings of a check, which stay
// with their rows when the rows are sorted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adif/LogTable.h"
#include "base/JobProgress.h"
#include "check/ContentRules.h"
#include "log/LogDocument.h"
#include "support/TempDir.h"
#include "table/FieldSort.h"

namespace {

const std::string kRules = std::string(TALLYSCOPE_FIXTURES) + "/check/rules.adi";
// No resource library there: the check takes the built-in lists.
const std::string kNoFolder = "/nonexistent";
const CheckColours kColours{0xFFFFFF, 0x00FFFF, 0x0000FF};

struct StoppingProgress final : IJobProgress {
    void SetLabel(const std::string&) override {}
    void SetPosition(int) override {}
    bool StopRequested() const override { return true; }
};

// A finding as a person reads it: the line, the field's name, why, and the cell's text.
struct ReadFinding {
    int line;
    std::string field;
    CheckReason reason;
    std::string text;
    friend bool operator==(const ReadFinding& a, const ReadFinding& b) {
        return a.line == b.line && a.field == b.field && a.reason == b.reason && a.text == b.text;
    }
};

void PrintTo(const ReadFinding& f, std::ostream* out) {
    *out << f.line << " " << f.field << " " << static_cast<int>(f.reason) << " '" << f.text << "'";
}

// The document's findings read from the table as it is now.
std::vector<ReadFinding> ReadFindings(const LogDocument& document) {
    const auto table = document.Cells().Read();
    const std::vector<int> rows = RowsOfLines(*table);
    std::vector<ReadFinding> read;
    for (const CheckFinding& finding : document.Findings())
        read.push_back({finding.line, table->GetItemText(0, finding.column), finding.reason,
                        table->GetItemText(rows[static_cast<std::size_t>(finding.line)],
                                           finding.column)});
    return read;
}

int ColumnNamed(const CellTable& table, const std::string& name) {
    for (int c = 0; c < table.GetColumnCount(); ++c)
        if (table.GetItemTextView(0, c) == name) return c;
    return -1;
}

// Every marked cell of the fixture, by line and within a line by column, with the test that
// marked it; the same whether the check colours the cells (the window) or not (the CLI), and
// still true of the rows once they are sorted.
TEST(LogDocument, TheFindingsOfACheckSayWhyAndStayWithTheirRows) {
    using R = CheckReason;
    const std::vector<ReadFinding> expected = {
        {2, "CALL", R::CallTooShort, "K1"},
        {3, "CALL", R::CallTooShort, " K1 "},
        {4, "CALL", R::CallTooShort, ""},
        {7, "MODE", R::ModeNotListed, "USB"},
        {8, "MODE", R::ModeNotListed, "C"},
        {10, "BAND", R::BandNotListed, "20"},
        {12, "BAND", R::BandMissing, ""},
        {13, "BAND", R::BandMissing, ""},
        {15, "FREQ", R::FrequencyWithoutSeparator, "14200"},
        {19, "APP_X_TIME_ON", R::TimeNotDigits, "12:30"},
        {20, "APP_X_TIME_ON", R::TimeNotDigits, "123"},
        {22, "QSO_DATE", R::DateNotDigits, "2024-01-02"},
        {23, "QSO_DATE", R::DateNotDigits, "2024010"},
        {26, "CALL", R::CallTooShort, "K1"},
        {26, "QSO_DATE", R::DateNotDigits, "1.1.2024"},
        {26, "FREQ", R::FrequencyWithoutSeparator, "7100"},
    };
    for (const bool colour : {false, true}) {
        SCOPED_TRACE(colour ? "coloured" : "not coloured");
        LogDocument document;
        NoJobProgress progress;
        ASSERT_TRUE(IsLoaded(document.Load(kRules, progress).outcome));
        const ContentCheckReport report =
            document.Check(kNoFolder, kNoFolder, progress, colour ? &kColours : nullptr);
        EXPECT_TRUE(report.errorsFound);
        ASSERT_TRUE(document.LastCheck().has_value());
        EXPECT_TRUE(document.LastCheck()->frequencyWithoutSeparator);
        EXPECT_EQ(ReadFindings(document), expected);
        {
            const auto table = document.Cells().Read();
            const int call = ColumnNamed(*table, "CALL");
            EXPECT_EQ(table->GetItemBkColour(2, call), colour ? kColours.markedCell : CLR_NO_COLOUR);
        }

        // By COMMENT, descending: every row moves, and each finding's line leads to its cell.
        {
            auto table = document.Cells().Write();
            ASSERT_TRUE(SortRows(*table, FieldSortKind::Text, ColumnNamed(*table, "COMMENT"), false));
            ASSERT_NE(table->GetItemText(2, 0), "2");
        }
        EXPECT_EQ(ReadFindings(document), expected);
    }
}

// A load for the check alone (tallyscope-cli check) fills only the fields the check reads,
// and the check finds in them what it finds in the whole table. The other fields keep their
// columns, empty, and the Line numbers are there. Such a check need not list its problems.
TEST(LogDocument, ALoadForTheCheckAloneFillsItsFieldsAndTheCheckFindsTheSame) {
    NoJobProgress progress;
    LogDocument whole, forCheck;
    ASSERT_TRUE(IsLoaded(whole.Load(kRules, progress).outcome));
    ASSERT_TRUE(IsLoaded(forCheck.Load(kRules, progress, nullptr, nullptr, CheckReadsField).outcome));
    whole.Check(kNoFolder, kNoFolder, progress, nullptr);
    forCheck.Check(kNoFolder, kNoFolder, progress, nullptr, /*listProblems=*/false);
    EXPECT_FALSE(ReadFindings(whole).empty());
    ASSERT_NE(whole.Problems(), nullptr);
    EXPECT_EQ(forCheck.Problems(), nullptr);
    EXPECT_EQ(ReadFindings(forCheck), ReadFindings(whole));
    EXPECT_EQ(forCheck.LastCheck()->frequencyWithoutSeparator, whole.LastCheck()->frequencyWithoutSeparator);

    const auto all = whole.Cells().Read();
    const auto some = forCheck.Cells().Read();
    ASSERT_EQ(some->GetRowCount(), all->GetRowCount());
    ASSERT_EQ(some->GetColumnCount(), all->GetColumnCount());
    for (int c = 0; c < all->GetColumnCount(); ++c) {
        const std::string header = all->GetItemText(0, c);
        EXPECT_EQ(some->GetItemText(0, c), header);
        const bool filled = c == 0 || CheckReadsField(header);  // column 0: the Line numbers
        if (header == "COMMENT") {
            EXPECT_FALSE(filled);
        }
        if (header == "APP_X_TIME_ON" || header == "TIME_OFF" || header == "APP_FIELDMARK_QTC") {
            EXPECT_TRUE(filled) << header;
        }
        for (int row = 1; row < all->GetRowCount(); ++row)
            EXPECT_EQ(some->GetItemText(row, c), filled ? all->GetItemText(row, c) : "") << header << " row " << row;
    }
}

// A load that changed the table forgets the last check; one that left it (a file without a
// log, or stopped before the table changed) keeps all it knew. The loaded flag follows the
// table.
TEST(LogDocument, ALoadForgetsOrKeepsWhatTheDocumentKnew) {
    TempDir dir;
    const struct {
        const char* what;
        std::string path;
        bool stop;
        bool loaded;
        bool checkKept;
    } cases[] = {
        {"another log", dir.File("other.adi", "<CALL:4>W1AW<EOR>"), false, true, false},
        // A file without a log changes nothing: the log before stays, with its check.
        {"no such file", dir.Path() + "/missing.adi", false, true, true},
        {"an empty file", dir.File("empty.adi", ""), false, true, true},
        {"a file without a record", dir.File("header.adi", "<EOH>\n"), false, true, true},
        {"a load stopped at once", dir.File("stopped.adi", "<CALL:4>W1AW<EOR>"), true, true, true},
    };
    for (const auto& c : cases) {
        LogDocument document;
        NoJobProgress progress;
        ASSERT_TRUE(IsLoaded(document.Load(kRules, progress).outcome));
        document.Check(kNoFolder, kNoFolder, progress, &kColours);
        const FileIdentity rules = document.File();
        EXPECT_GT(rules.size, 0u);

        StoppingProgress stopping;
        document.Load(c.path, c.stop ? static_cast<IJobProgress&>(stopping) : progress);
        EXPECT_EQ(document.IsLogLoaded(), c.loaded) << c.what;
        EXPECT_EQ(document.LastCheck().has_value(), c.checkKept) << c.what;
        EXPECT_EQ(document.Findings().empty(), !c.checkKept) << c.what;
        EXPECT_EQ(document.File() == rules, c.checkKept) << c.what;
    }
}

}  // namespace
