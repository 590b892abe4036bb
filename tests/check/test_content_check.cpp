// The content check without a window: the column scan and the required columns, the colour
// of every cell of a fixture log that holds each rule's cases, logs whose columns change the
// rules, a row's colours from the colours it had, the progress, Stop, running twice, and the
// messages that end a run.
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "adif/LoadLog.h"
#include "adif/LogTable.h"
#include "base/JobProgress.h"
#include "check/ContentCheck.h"
#include "check/ReferenceLists.h"
#include "support/TableRows.h"
#include "table/CellStore.h"

namespace {

constexpr CheckColours kColours = {0x111111, 0x222222, 0x333333};

// A cell's own back colour as a letter: '-' none, 'B' grid background, 'I' invalid rows,
// 'M' marked; '?' anything else.
char Letter(COLORREF colour, const CheckColours& colours = kColours) {
    if (colour == CLR_NO_COLOUR)
        return '-';
    if (colour == colours.gridBack)
        return 'B';
    if (colour == colours.invalidRows)
        return 'I';
    if (colour == colours.markedCell)
        return 'M';
    return '?';
}

// The letters of every row below the header, one string a row.
std::vector<std::string> Letters(CellStore& grid, const CheckColours& colours = kColours) {
    const auto table = grid.Read();
    std::vector<std::string> rows;
    for (int r = 1; r < table->GetRowCount(); ++r) {
        std::string row;
        for (int c = 0; c < table->GetColumnCount(); ++c)
            row += Letter(table->GetItemBkColour(r, c), colours);
        rows.push_back(row);
    }
    return rows;
}

// Reports recorded; asks to stop from the report of `stopAt` percent on.
struct Recorder : IJobProgress {
    std::vector<std::string> calls;
    int stopAt = 101;
    std::atomic<bool> stop{false};
    void SetLabel(const std::string& text) override { calls.push_back(text); }
    void SetPosition(int percent) override {
        calls.push_back(std::to_string(percent));
        if (percent >= stopAt)
            stop = true;
    }
    bool StopRequested() const override { return stop; }
};

ContentCheckReport Check(CellStore& grid, IJobProgress& progress,
                         const CheckColours& colours = kColours,
                         const ReferenceLists& lists = {BuiltInBandList(), BuiltInModeList()}) {
    return RunContentCheck(grid, colours, progress,
                           [&]() -> const ReferenceLists& { return lists; });
}

ContentCheckReport Check(CellStore& grid) {
    NoJobProgress progress;
    return Check(grid, progress);
}

// A log table as a load leaves it: the header row, the fixed "Line" column, then the rows.
void Fill(CellStore& grid, const TextRows& rows) {
    TextRows table;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        table.push_back({r == 0 ? "Line" : std::to_string(r)});
        table.back().insert(table.back().end(), rows[r].begin(), rows[r].end());
    }
    FillTable(*grid.Write(), table, 1, 1);
}

void LoadFixture(CellStore& grid) {
    SetupEmptyLogTable(*grid.Write());
    NoJobProgress progress;
    ASSERT_EQ(
        LoadLog(grid, std::string(TALLYSCOPE_FIXTURES) + "/check/rules.adi", progress).outcome,
        LoadOutcome::Loaded);
}

TEST(ContentCheckColumns, TheScanTakesEachHeaderByItsFirstTestAndKeepsTheRightmost) {
    const auto scan = [](std::vector<std::string> headers) {
        CellStore grid;
        Fill(grid, {headers});
        return FindCheckColumns(*grid.Read());
    };
    const CheckColumns columns = scan(
        {"CALL", "QSO_DATE", "TIME_ON", "TIME_OFF", "BAND", "FREQ", "MODE", "APP_FIELDMARK_QTC"});
    EXPECT_EQ(columns.call, 1);
    EXPECT_EQ(columns.qsoDate, 2);
    EXPECT_EQ(columns.timeOn, 3);
    EXPECT_EQ(columns.timeOff, 4);
    EXPECT_EQ(columns.band, 5);
    EXPECT_EQ(columns.freq, 6);
    EXPECT_EQ(columns.mode, 7);
    EXPECT_EQ(columns.qtc, 8);

    const CheckColumns odd = scan({" CALL ", "call", "APP_X_TIME_ON", "TIME_ON", "MY_TIME_ON_X",
                                   "TIME_OFF_TIME_ON", "X_TIME_OFF", "", "BANDS", "FREQ_RX"});
    EXPECT_EQ(odd.call, 1);     // trimmed; letter case counts
    EXPECT_EQ(odd.timeOn, 6);   // contains TIME_ON, which is tested before TIME_OFF
    EXPECT_EQ(odd.timeOff, 7);  // rightmost
    EXPECT_EQ(odd.band, -1);
    EXPECT_EQ(odd.freq, -1);
    EXPECT_EQ(odd.qsoDate, -1);
}

TEST(ContentCheckColumns, AMissingRequiredColumnGivesTheFirstMessageOnly) {
    const struct {
        std::vector<std::string> headers;
        const char* message;  // null: all there
    } cases[] = {
        {{"QSO_DATE", "TIME_ON", "BAND"}, "The <CALL> column is not found."},
        {{"CALL", "QSO_DATE", "TIME_ON", "BAND"}, "The <MODE> column is not found."},
        {{"CALL", "MODE", "TIME_ON", "BAND"}, "The <QSO_DATE> column is not found."},
        {{"CALL", "MODE", "QSO_DATE", "BAND"},
         "Either the <TIME_ON> (or <TIME_OFF>) column is not found."},
        {{"CALL", "MODE", "QSO_DATE", "TIME_ON"},
         "Either the <FREQ> or <BAND> column is not found."},
        {{"CALL", "MODE", "QSO_DATE", "TIME_OFF", "FREQ"}, nullptr},
        {{"CALL", "MODE", "QSO_DATE", "X_TIME_ON", "BAND"}, nullptr},
    };
    for (const auto& c : cases) {
        CellStore grid;
        Fill(grid, {c.headers, std::vector<std::string>(c.headers.size(), "K")});
        const ContentCheckReport report = Check(grid);
        ASSERT_EQ(report.missingColumn == nullptr, c.message == nullptr) << c.headers.size();
        if (!c.message)
            continue;
        EXPECT_STREQ(report.missingColumn, c.message);
        // Nothing is checked, and the lists are not loaded.
        EXPECT_EQ(Letters(grid), std::vector<std::string>{std::string(c.headers.size() + 1, '-')});
        bool loaded = false;
        NoJobProgress progress;
        RunContentCheck(grid, kColours, progress, [&]() -> const ReferenceLists& {
            loaded = true;
            static const ReferenceLists lists;
            return lists;
        });
        EXPECT_FALSE(loaded);
    }
}

// The colour of every cell of the fixture (see tests/fixtures/check/make-rules.py), with
// the built-in lists. Columns: Line, CALL, QSO_DATE, TIME_ON, TIME_OFF, BAND, FREQ, MODE,
// APP_X_TIME_ON (the time tested), COMMENT, APP_FIELDMARK_QTC.
const std::vector<std::string> kFixtureColours = {
    "-BBBBBBBBBB",  //  1 a clean QSO
    "-MIIIIIIIII",  //  2 call K1
    "-MIIIIIIIII",  //  3 call trimmed to K1
    "-MIIIIIIIII",  //  4 no call
    "-BBBBBBBBBB",  //  5 mode ssb
    "-BBBBBBBBBB",  //  6 mode Ssb
    "-IIIIIIMIII",  //  7 mode USB, a submode
    "-IIIIIIMIII",  //  8 mode C
    "-BBBBBBBBBB",  //  9 band 20m
    "-IIIIMIIIII",  // 10 band 20
    "-BBBBBBBBBB",  // 11 no band, a frequency: the band is left alone
    "-IIIIMIIIII",  // 12 no band, frequency 1
    "-IIIIMIIIII",  // 13 no band, no frequency: beside a BAND column the FREQ is not marked
    "-BBBBBBBBBB",  // 14 band 40M, frequency 28.5: not compared
    "-IIIIIMIIII",  // 15 frequency 14200
    "-BBBBBBBBBB",  // 16 frequency 14,200
    "-BBBBBBBBBB",  // 17 frequency 14, beside a BAND column
    "-BBBBBBBBBB",  // 18 time 123000
    "-IIIIIIIMII",  // 19 time 12:30
    "-IIIIIIIMII",  // 20 time 123
    "-BBBBBBBBBB",  // 21 date month 13
    "-IMIIIIIIII",  // 22 date with hyphens
    "-IMIIIIIIII",  // 23 date of seven digits
    "-----------",  // 24 a QTC record: untouched
    "-----------",  // 25 a QTC record of blanks
    "-MMIIIMIIII",  // 26 three errors
};

TEST(ContentCheck, TheFixtureGetsTheColoursOfItsCasesTwiceOver) {
    CellStore grid;
    LoadFixture(grid);
    for (int run = 1; run <= 2; ++run) {
        const ContentCheckReport report = Check(grid);
        EXPECT_EQ(report.missingColumn, nullptr);
        EXPECT_TRUE(report.errorsFound);
        EXPECT_TRUE(report.frequencyWithoutSeparator);
        const std::vector<std::string> letters = Letters(grid);
        ASSERT_EQ(letters.size(), kFixtureColours.size());
        for (std::size_t r = 0; r < letters.size(); ++r)
            EXPECT_EQ(letters[r], kFixtureColours[r]) << "run " << run << ", row " << r + 1;
    }
    // With other colours, every coloured cell takes the new ones.
    const CheckColours other = {0x444444, 0x555555, 0x666666};
    NoJobProgress progress;
    Check(grid, progress, other);
    EXPECT_EQ(Letters(grid, other), kFixtureColours);
}

// The check changes no text and moves no row.
TEST(ContentCheck, TextsStayAsTheyAre) {
    CellStore loaded, checked;
    LoadFixture(loaded);
    LoadFixture(checked);
    Check(checked);
    const auto a = loaded.Read();
    const auto b = checked.Read();
    ASSERT_EQ(a->GetRowCount(), b->GetRowCount());
    for (int r = 0; r < a->GetRowCount(); ++r)
        for (int c = 0; c < a->GetColumnCount(); ++c)
            ASSERT_EQ(a->GetItemText(r, c), b->GetItemText(r, c)) << r << "," << c;
}

// Logs whose columns change what a rule does. Each has the columns CALL, QSO_DATE, MODE and
// those named, and one QSO row; the letters are those of the named columns.
TEST(ContentCheck, TheColumnsALogHasDecideSomeRules) {
    const struct {
        const char* name;
        std::vector<std::string> headers;
        std::vector<std::string> values;
        const char* letters;
        bool frequencyMessage;
    } cases[] = {
        {"frequency 14 without a BAND column", {"TIME_ON", "FREQ"}, {"1230", "14"}, "IM", false},
        {"frequency 14.2 without a BAND column",
         {"TIME_ON", "FREQ"},
         {"1230", "14.2"},
         "BB",
         false},
        {"empty frequency without a BAND column", {"TIME_ON", "FREQ"}, {"1230", ""}, "IM", false},
        {"frequency 142 without a separator", {"TIME_ON", "FREQ"}, {"1230", "142"}, "IM", true},
        {"empty band without a FREQ column", {"TIME_ON", "BAND"}, {"1230", ""}, "IM", false},
        {"band 2 without a FREQ column", {"TIME_ON", "BAND"}, {"1230", "2"}, "IM", false},
        {"band 2 beside frequency 14",
         {"TIME_ON", "BAND", "FREQ"},
         {"1230", "2", "14"},
         "BBB",
         false},
        {"band 2 beside frequency 1",
         {"TIME_ON", "BAND", "FREQ"},
         {"1230", "2", "1"},
         "IMI",
         false},
        {"TIME_OFF only, valid", {"TIME_OFF", "BAND"}, {"0915", "20M"}, "BB", false},
        {"TIME_OFF only, invalid", {"TIME_OFF", "BAND"}, {"9:15", "20M"}, "MI", false},
        {"TIME_OFF beside TIME_ON is not tested",
         {"TIME_ON", "TIME_OFF", "BAND"},
         {"0915", "9:15", "20M"},
         "BBB",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> headers = {"CALL", "QSO_DATE", "MODE"};
        std::vector<std::string> values = {"K1A", "20240102", "CW"};
        headers.insert(headers.end(), c.headers.begin(), c.headers.end());
        values.insert(values.end(), c.values.begin(), c.values.end());
        CellStore grid;
        Fill(grid, {headers, values});
        const ContentCheckReport report = Check(grid);
        const std::string letters = Letters(grid).at(0);
        EXPECT_EQ(letters.substr(4), c.letters);
        EXPECT_EQ(report.frequencyWithoutSeparator, c.frequencyMessage);
    }
}

// The rules read characters, not bytes, of texts in UTF-8.
TEST(ContentCheck, LengthsCountCharacters) {
    const struct {
        std::string call;
        char letter;
    } cases[] = {
        {"K1\xC3\x84", 'B'},        // K1Ä: three characters
        {"\xC3\x84\xC3\x96", 'M'},  // ÄÖ: two characters in four bytes
        {"\xC4\xD6", 'M'},          // two bytes that are no UTF-8: two characters
        {"K\xC4\xD6", 'B'},
    };
    for (const auto& c : cases) {
        CellStore grid;
        Fill(grid, {{"CALL", "QSO_DATE", "MODE", "TIME_ON", "BAND"},
                    {c.call, "20240102", "CW", "1230", "20M"}});
        Check(grid);
        EXPECT_EQ(Letters(grid).at(0)[1], c.letter) << c.call;
    }
}

// Lists of other names, in any letter case, and empty ones.
TEST(ContentCheck, ModesAndBandsAreLookedUpInTheListsGiven) {
    const struct {
        const char* name;
        ReferenceLists lists;
        const char* mode;
        const char* band;
        const char* letters;  // MODE, BAND
    } cases[] = {
        {"cw in the list, CW in the log", {{"20M"}, {"cw", "SSB"}}, "CW", "20m", "BB"},
        {"ssb in the log", {{"20M"}, {"cw", "SSB"}}, "ssb", "20M", "BB"},
        {"FT8 not in the list", {{"20M"}, {"cw", "SSB"}}, "FT8", "20M", "MI"},
        {"empty lists", {{}, {}}, "CW", "20M", "MM"},
        {"empty lists, a band of one character", {{}, {}}, "CW", "2", "MI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CellStore grid;
        Fill(grid, {{"CALL", "QSO_DATE", "TIME_ON", "MODE", "BAND", "FREQ"},
                    {"K1A", "20240102", "1230", c.mode, c.band, "14.2"}});
        NoJobProgress progress;
        Check(grid, progress, kColours, c.lists);
        EXPECT_EQ(Letters(grid).at(0).substr(4, 2), c.letters);
    }
}

// A row's colours from those it had: the marked colour of an untested cell stays in a row
// with errors; a clean row takes the background everywhere; fixed cells and QTC records keep
// theirs.
TEST(ContentCheck, ARowsColoursFollowFromTheColoursItHad) {
    const COLORREF none = CLR_NO_COLOUR, B = kColours.gridBack, I = kColours.invalidRows,
                   M = kColours.markedCell, other = 0x777777;
    RowFindings clean;
    clean.cells[0] = {1, false, CheckReason::None};
    clean.cellCount = 1;
    RowFindings errors = clean;
    errors.cells[1] = {2, true, CheckReason::ModeNotListed};
    errors.cellCount = 2;
    errors.hasErrors = true;
    RowFindings skipped;
    skipped.skipped = true;
    const struct {
        const char* name;
        const RowFindings& findings;
        int firstUnfixed;
        std::vector<COLORREF> before, after;
    } cases[] = {
        {"clean", clean, 1, {other, M, none, M}, {other, B, B, B}},
        {"with errors", errors, 1, {other, M, none, M}, {other, I, M, M}},
        {"with errors, nothing fixed", errors, 0, {other, none, none, other}, {I, I, M, I}},
        {"a fixed row", errors, 4, {other, none, none, other}, {other, B, M, other}},
        {"skipped", skipped, 1, {other, M, none, I}, {other, M, none, I}},
    };
    for (const auto& c : cases) {
        std::vector<COLORREF> colours = c.before;
        ColourRow(c.findings, kColours, c.firstUnfixed, colours.data(),
                  static_cast<int>(colours.size()));
        EXPECT_EQ(colours, c.after) << c.name;
    }
}

// `qsos` clean QSOs, and a QSO with an invalid call in each row listed.
void FillGenerated(CellStore& grid, int qsos, const std::vector<int>& invalidRows = {}) {
    TextRows rows = {{"CALL", "QSO_DATE", "TIME_ON", "BAND", "MODE"}};
    for (int r = 1; r <= qsos; ++r)
        rows.push_back({"W1AW", "20240102", "1230", "20M", "CW"});
    for (int r : invalidRows)
        rows[static_cast<std::size_t>(r)][0] = "W1";
    Fill(grid, rows);
}

// With 1000 QSO rows the first position, 1, goes out as row 11 is to be checked and the last,
// 99, as row 991 is; 99 positions, the label after the first, and no lock held meanwhile.
TEST(ContentCheck, ThousandRowsReportNinetyNinePositions) {
    CellStore grid;
    FillGenerated(grid, 1000);
    struct RowsDone : Recorder {
        CellStore* cells = nullptr;
        std::vector<int> rows;  // the first row without colours at each position
        void SetPosition(int percent) override {
            Recorder::SetPosition(percent);
            const auto table = cells->Read();  // would end the program under the run's lock
            int row = 1;
            while (row < table->GetRowCount() && table->GetItemBkColour(row, 1) != CLR_NO_COLOUR)
                ++row;
            rows.push_back(row);
        }
    } progress;
    progress.cells = &grid;
    Check(grid, progress);
    ASSERT_EQ(progress.rows.size(), 99u);
    EXPECT_EQ(progress.rows.front(), 11);
    EXPECT_EQ(progress.rows.back(), 991);
    ASSERT_EQ(progress.calls.size(), 100u);
    EXPECT_EQ(progress.calls[0], "1");
    EXPECT_EQ(progress.calls[1], "Checking QSOs ...");
    EXPECT_EQ(progress.calls.back(), "99");
    for (std::size_t i = 1; i < progress.rows.size(); ++i)
        EXPECT_GT(progress.rows[i], progress.rows[i - 1]);
}

// Stopped half-way: the rows checked keep their colours, the others keep the colours they
// had, and the report judges only the rows checked.
TEST(ContentCheck, StopHalfWayLeavesTheRestAsItWas) {
    const int qsos = 100000;
    for (const bool errorBeforeStop : {false, true}) {
        SCOPED_TRACE(errorBeforeStop ? "an error before the stop" : "errors after it only");
        CellStore grid;
        std::vector<int> invalid = {60000, qsos};
        if (errorBeforeStop)
            invalid.push_back(100);
        FillGenerated(grid, qsos, invalid);
        grid.Write()->SetItemBkColour(qsos, 2, 0x777777);  // a colour from before
        Recorder progress;
        progress.stopAt = 50;
        const ContentCheckReport report = Check(grid, progress);
        EXPECT_EQ(report.errorsFound, errorBeforeStop);
        EXPECT_EQ(progress.calls.back(), "50");
        // 50 % is reported after the stop test of row 50001 (of 100001): that row is the
        // last one checked.
        const auto table = grid.Read();
        for (int r = 1; r <= qsos; ++r) {
            const COLORREF call = table->GetItemBkColour(r, 1);
            if (r <= 50001)
                ASSERT_NE(call, CLR_NO_COLOUR) << r;
            else
                ASSERT_EQ(call, CLR_NO_COLOUR) << r;
        }
        EXPECT_EQ(table->GetItemBkColour(qsos, 2), 0x777777u);
    }
}

// Stopped while the rows of a batch are checked on several threads: what was checked, coloured
// and gathered as marked is the rows up to some row, as if they had been checked one after the
// other.
TEST(ContentCheck, AStopWithinABatchLeavesTheRowsUpToSomeRow) {
    const int qsos = 200000;  // batches of 2000 rows, in two blocks
    const std::vector<int> invalid = {120000, 120500, 121000, 121500, 122000};
    for (const int stopAfter : {120000, 121000, 122000}) {
        CellStore grid;
        FillGenerated(grid, qsos, invalid);
        struct StopAfter : IJobProgress {
            mutable std::atomic<int> asked{0};
            int limit = 0;
            void SetLabel(const std::string&) override {}
            void SetPosition(int) override {}
            bool StopRequested() const override { return ++asked > limit; }
        };
        StopAfter progress;
        progress.limit = stopAfter;
        std::vector<MarkedCell> marked;
        CheckOutput output;
        output.marked = &marked;
        const ContentCheckReport report =
            RunContentCheck(grid, kColours, progress, [&]() -> const ReferenceLists& {
                static const ReferenceLists lists{BuiltInBandList(), BuiltInModeList()};
                return lists;
            }, output);
        const auto table = grid.Read();
        int checked = 1;
        while (checked <= qsos && table->GetItemBkColour(checked, 1) != CLR_NO_COLOUR)
            ++checked;
        for (int r = checked; r <= qsos; ++r)
            ASSERT_EQ(table->GetItemBkColour(r, 1), CLR_NO_COLOUR) << r;
        EXPECT_GT(checked, 1);
        EXPECT_LE(checked, stopAfter + 1);
        bool invalidChecked = false;
        std::vector<int> markedRows;  // the invalid calls of the rows checked, and no others
        for (int r : invalid) {
            invalidChecked = invalidChecked || r < checked;
            if (r < checked) markedRows.push_back(r);
        }
        EXPECT_EQ(report.errorsFound, invalidChecked) << "stopped before row " << checked;
        ASSERT_EQ(marked.size(), markedRows.size()) << "stopped before row " << checked;
        for (std::size_t i = 0; i < marked.size(); ++i) {
            EXPECT_EQ(marked[i].row, markedRows[i]);
            EXPECT_EQ(marked[i].column, 1);
            EXPECT_EQ(marked[i].reason, CheckReason::CallTooShort);
        }
    }
}

// The verdicts the rules remember for modes and bands against those looked up afresh, on rows
// of random texts: more distinct ones than are remembered at once, in any letter case, with
// blanks around them, of up to 12 bytes (some the same but for a NUL or a ninth byte), some
// of them UTF-8 or no UTF-8 at all.
TEST(ContentRules, RememberedVerdictsAreThoseLookedUpAfresh) {
    const ReferenceLists lists{BuiltInBandList(), BuiltInModeList()};
    std::vector<std::string> pool = {"", " ", "CW", std::string("CW\0", 3), "C", "cw ", "\tcw",
                                     "20M", "20m", std::string("20m\0", 4), "2m", "\xC3\x89" "M",
                                     "\xC4" "M", "OLIVIA", "OLIVIA16", "OLIVIA16X", "OLIVIA1", "MFSK16",
                                     "MFSK16A", "\xC3\xA9\xC3\xA9", "160M   ", "  70CM"};
    std::mt19937 random(7);
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    for (const std::vector<std::string>* names : {&lists.modes, &lists.bands}) {
        for (const std::string& name : *names) {
            std::string mixed = name;
            for (char& c : mixed)
                if (pick(2)) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            pool.insert(pool.end(), {name, mixed, " " + name, name + "\r", name + "X", name.substr(1)});
        }
    }
    static const char kBytes[] = "AaZz09 \t\xC3\xA9\xC4.";
    for (int i = 0; i < 200; ++i) {
        std::string junk;
        for (std::size_t n = pick(13); n > 0; --n) junk.push_back(kBytes[pick(sizeof kBytes - 1)]);
        pool.push_back(junk);
    }
    ASSERT_GT(pool.size(), 500u);

    TextRows rows = {{"CALL", "QSO_DATE", "TIME_ON", "MODE", "BAND", "FREQ"}};
    for (int r = 0; r < 20000; ++r)
        rows.push_back({"K1A", "20240102", "1230", pool[pick(pool.size())], pool[pick(pool.size())],
                        pick(4) ? "" : "14"});
    CellStore grid;
    Fill(grid, rows);
    const auto table = grid.Read();
    const CheckColumns columns = FindCheckColumns(*table);
    ContentRules remembered(columns, lists), fresh(columns, lists, /*remember=*/false);
    for (int row = 1; row < table->GetRowCount(); ++row) {
        const RowFindings a = remembered.CheckRow(*table, row), b = fresh.CheckRow(*table, row);
        ASSERT_EQ(a.cellCount, b.cellCount) << row;
        ASSERT_EQ(a.hasErrors, b.hasErrors) << row;
        for (int i = 0; i < a.cellCount; ++i) {
            ASSERT_EQ(a.cells[i].column, b.cells[i].column) << row;
            ASSERT_EQ(a.cells[i].marked, b.cells[i].marked)
                << "row " << row << ": " << table->GetItemText(row, a.cells[i].column);
            ASSERT_EQ(a.cells[i].reason, b.cells[i].reason) << row;
        }
    }
}

TEST(ContentCheck, TheMessagesThatEndARun) {
    using Icon = CheckMessageIcon;
    const char* scanDone =
        "A content scan has completed.\r\nInvalid cells are marked in the "
        "\"Marked Cell\" color.";
    const char* frequency =
        "Frequency should be presented in KHz format.\r\nFor example: 14.220 "
        "or 1.9049\r\n\r\nUse the Recaster tool to fix this problem.";
    const struct {
        ContentCheckReport report;
        std::vector<std::pair<std::string, Icon>> messages;
    } cases[] = {
        {{}, {{"A content scan has completed.\nNo errors found.", Icon::Information}}},
        {{nullptr, true, false}, {{scanDone, Icon::Error}}},
        {{nullptr, true, true}, {{scanDone, Icon::Error}, {frequency, Icon::Error}}},
        {{"The <CALL> column is not found.", false, false},
         {{"The <CALL> column is not found.", Icon::Error}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, Icon>> messages;
        for (const CheckMessage& m : CheckMessages(c.report))
            messages.emplace_back(m.text, m.icon);
        EXPECT_EQ(messages, c.messages);
    }
}

}  // namespace
