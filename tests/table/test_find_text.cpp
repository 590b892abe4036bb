// Finding texts in a table: the matcher against lower-casing both texts under several
// locales, the walk over a range of rows, and the sequences of search steps with the search
// position kept between requests.
#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/DisplayText.h"
#include "table/FindText.h"
#include "table/TextCase.h"

namespace {

using namespace std::string_literals;

// Switches LC_CTYPE until the end of the scope; false when the locale is not installed.
class ScopedCType {
public:
    ScopedCType() : m_saved(std::setlocale(LC_CTYPE, nullptr)) {}
    ~ScopedCType() { std::setlocale(LC_CTYPE, m_saved.c_str()); }
    bool Use(const char* name) { return std::setlocale(LC_CTYPE, name) != nullptr; }

private:
    std::string m_saved;
};

// ---- The matcher ----------------------------------------------------------------------------

// What the matcher must answer: the cell as stored, or as the grid shows it (Windows-1252 read
// as such when it is no UTF-8), both texts lower-cased as LowerCaseText does, then compared.
bool ReferenceMatch(const std::string& cell, const std::string& pattern, bool matchCase,
                    bool wholeText, TextMatcher::Cells cells) {
    std::string shown = cell;
    if (cells == TextMatcher::Cells::AsShown)
        ShownUtf8(cell, shown);
    const std::string c = matchCase ? shown : LowerCaseText(shown);
    const std::string p = matchCase ? pattern : LowerCaseText(pattern);
    return wholeText ? c == p : c.find(p) != std::string::npos;
}

// Texts that lower-case differently from locale to locale: ASCII, UTF-8 letters, a Turkish
// capital I, the Kelvin sign (three bytes that lower-case into one), Latin-1 bytes, a GBK
// character whose second byte is an ASCII capital, bytes that decode to nothing, a cut-off
// character, a zero byte; the same words in UTF-8 and in Windows-1252, the euro sign in both.
// clang-format off
const std::vector<std::string> kTexts = {
    "",          "DL1ABC",        "dl1abc",      "DL1ABC/P",     "M\xC3\x9CLLER",
    "m\xC3\xBCller", "M\xC3\xBCller", "\xC3\x9C",   "\xC3\xBC",     "LL",
    "FIELD",     "f\xC4\xB1" "eld", "field",     "I",            "\xC4\xB0STANBUL",
    "istanbul",  "\xE2\x84\xAA" "ELVIN", "kelvin", "K",          "A\xFF" "B",
    "a\xFF" "b", "\xC3",          "A\0B"s,       "a\0b"s,        "\x81\x41" "A",
    "\x81\x61" "a", "\x41",       "\xDC" "BER",  "\xFC" "ber",   "BER",
    "\xC3\x9C" "BER", "\xC3\xBC" "ber", "\xE2\x82\xAC", "\x80",     "\xC3\x9C\xFC",
    "14.074",    "SSB",           "ssb",
};
// clang-format on

TEST(TextMatcher, AgreesWithLowerCasingBothTextsInEveryLocale) {
    int locales = 0;
    for (const char* locale :
         {"C", "C.UTF-8", "en_US.UTF-8", "tr_TR.UTF-8", "de_DE.ISO-8859-1", "zh_CN.GBK"}) {
        ScopedCType ctype;
        if (!ctype.Use(locale))
            continue;
        ++locales;
        for (const auto cells : {TextMatcher::Cells::AsStored, TextMatcher::Cells::AsShown}) {
            for (const bool matchCase : {false, true}) {
                for (const bool wholeText : {false, true}) {
                    for (const std::string& pattern : kTexts) {
                        TextMatcher matcher(pattern, matchCase, wholeText, cells);
                        for (const std::string& cell : kTexts)
                            EXPECT_EQ(matcher.Matches(cell),
                                      ReferenceMatch(cell, pattern, matchCase, wholeText, cells))
                                << locale << ": '" << pattern << "' in '" << cell << "', case "
                                << matchCase << ", whole " << wholeText << ", as shown "
                                << (cells == TextMatcher::Cells::AsShown);
                    }
                }
            }
        }
    }
    EXPECT_GE(locales, 2);  // C and C.UTF-8 are always there
}

TEST(TextMatcher, FindsUpperCaseUtf8InLowerCaseCells) {
    ScopedCType ctype;
    ASSERT_TRUE(ctype.Use("C.UTF-8"));
    const struct {
        const char* pattern;
        const char* cell;
        bool matchCase;
        bool wholeText;
        bool matches;
    } cases[] = {
        {"M\xC3\x9CLLER", "m\xC3\xBCller", false, true, true},            // MÜLLER = müller
        {"M\xC3\x9CLLER", "Hans m\xC3\xBCller", false, false, true},      // ... inside a text
        {"\xC3\x9CLL", "M\xC3\xBCller", false, false, true},              // ÜLL in Müller
        {"M\xC3\x9CLLER", "m\xC3\xBCller", true, false, false},           // case counts
        {"M\xC3\x9CLLER", "Hans m\xC3\xBCller", false, true, false},      // not the whole text
        {"M\xC3\x9CLLER", "MULLER", false, false, false},                 // Ü is not U
        {"\xD0\xAE\xD0\xA0\xD0\x98\xD0\x99", "\xD1\x8E\xD1\x80\xD0\xB8\xD0\xB9", false, true,
         true},                                                           // ЮРИЙ = юрий
    };
    for (const auto& c : cases) {
        TextMatcher matcher(c.pattern, c.matchCase, c.wholeText);
        EXPECT_EQ(matcher.Matches(c.cell), c.matches) << c.pattern << " in " << c.cell;
    }
}

// ---- The walk over a range of rows ---------------------------------------------------------

// Every cell of row-major order walked one by one: what FindInRows must find.
std::optional<FoundCell> NaiveFind(const CellTable& table, TextMatcher& matcher, int first,
                                   int last, bool upward) {
    first = std::max(first, 0);
    last = std::min(last, table.GetRowCount() - 1);
    for (int i = 0; i <= last - first; ++i) {
        const int r = upward ? last - i : first + i;
        for (int c = 0; c < table.GetColumnCount(); ++c)
            if (matcher.Matches(table.GetItemTextView(r, c)))
                return FoundCell{r, c};
    }
    return std::nullopt;
}

TEST(FindInRows, FindsTheFirstCellInTheOrderOfTheWalk) {
    // Rows enough for several blocks, few matches, some of them in one row or one column.
    const int rows = 7000, columns = 5;
    CellTable t;
    t.SetColumnCount(columns);
    t.SetRowCount(rows);
    for (const auto& [r, c] : std::vector<std::pair<int, int>>{
             {5, 4}, {2047, 3}, {2048, 0}, {2049, 4}, {3000, 2}, {3000, 1}, {3500, 0},
             {4095, 4}, {4096, 0}, {6999, 2}})
        t.SetItemText(r, c, "hit");
    for (int r = 0; r < rows; r += 7)
        t.SetItemText(r, r % columns == 0 ? 1 : 0, "miss");
    TextMatcher matcher("HIT", false, false);
    std::mt19937 random(16);
    for (int i = 0; i < 400; ++i) {
        int first = static_cast<int>(random() % (rows + 20)) - 10;
        int last = static_cast<int>(random() % (rows + 20)) - 10;
        if (i % 3 == 0)
            last = first + static_cast<int>(random() % 10);  // short ranges, empty ones
        for (const bool upward : {false, true}) {
            const auto found = FindInRows(t, matcher, first, last, upward);
            const auto expected = NaiveFind(t, matcher, first, last, upward);
            ASSERT_EQ(found.has_value(), expected.has_value())
                << first << ".." << last << (upward ? " up" : " down");
            if (found) {
                EXPECT_EQ(found->row, expected->row) << first << ".." << last;
                EXPECT_EQ(found->column, expected->column) << first << ".." << last;
            }
        }
    }
}

TEST(FindNext, ALongWalkFindsTheFirstMatchOfTheWalkWhereverItLies) {
    // Rows enough for many parts searched side by side; matches placed in and around parts.
    const int rows = 100001, columns = 3;
    CellTable t;
    t.SetColumnCount(columns);
    t.SetRowCount(rows);
    t.SetFixedRowCount(1);
    const std::vector<std::vector<std::pair<int, int>>> placements = {
        {},                                    // nowhere
        {{rows - 1, 2}},                       // in the last row only
        {{30000, 2}, {30000, 1}, {50000, 0}},  // two parts with matches, one row with two
        {{8192, 0}, {8193, 2}, {90000, 1}},    // at the end of the first part
        {{2, 1}, {99999, 2}},
        {{40000, 0}, {40001, 0}, {60000, 2}, {60000, 0}},
    };
    for (const auto& cells : placements) {
        for (const auto& [r, c] : cells)
            t.SetItemText(r, c, "call DL1ABC");
        for (const bool upward : {false, true}) {
            for (const int from : {0, 1, 20000, rows - 2, rows}) {
                TextMatcher matcher("dl1abc", false, false);
                const int downFrom = from >= rows - 1 ? 1 : from + 1;  // the wrap to the top
                const auto expected = upward ? NaiveFind(t, matcher, 1, from - 1, true)
                                             : NaiveFind(t, matcher, downFrom, rows - 1, false);
                std::string findText = "dl1abc";
                std::int32_t findRow = from;
                const auto found =
                    FindNext(t, {upward ? SearchUp : 0, "dl1abc"}, findText, findRow);
                ASSERT_EQ(found.has_value(), expected.has_value()) << from;
                if (found) {
                    EXPECT_EQ(found->row, expected->row) << from << (upward ? " up" : " down");
                    EXPECT_EQ(found->column, expected->column) << from;
                }
            }
        }
        for (const auto& [r, c] : cells)
            t.SetItemText(r, c, "");
    }
}

// Through a view the walk meets the rows in the view's order, positions count as rows, and a
// row the view does not show is never found: a long view (parts searched side by side) of
// every row but each third, turned round, against a walk over its positions one by one.
TEST(FindNext, ThroughAViewWalksTheRowsItShowsInItsOrder) {
    const int rows = 60001;
    CellTable t;
    t.SetColumnCount(2);
    t.SetRowCount(rows);
    t.SetFixedRowCount(1);
    std::vector<int> shown;
    for (int r = rows - 1; r >= 1; --r)
        if (r % 3 != 0) shown.push_back(r);
    const RowView view(t, shown);
    const int positions = view.Count(t);
    for (const int r : {3, 30000, 9, 40001, 2, 59999, 1})  // shown unless a multiple of 3
        t.SetItemText(r, r % 2, "call DL1ABC");
    const auto walk = [&](int first, int last, bool upward) -> std::optional<FoundCell> {
        TextMatcher matcher("dl1abc", false, false);
        for (int p = upward ? last : first; upward ? p >= first : p <= last; p += upward ? -1 : 1)
            for (int c = 0; c < 2; ++c)
                if (matcher.Matches(t.GetItemTextView(view.TableRow(p), c))) return FoundCell{p, c};
        return std::nullopt;
    };
    for (const bool upward : {false, true}) {
        for (const int from : {0, 1, 12000, positions - 2, positions - 1}) {
            const int downFrom = from >= positions - 1 ? 1 : from + 1;
            const auto expected =
                upward ? walk(1, from - 1, true) : walk(downFrom, positions - 1, false);
            std::string findText = "dl1abc";
            std::int32_t findRow = from;
            const auto found =
                FindNext(t, view, {upward ? SearchUp : 0, "dl1abc"}, findText, findRow);
            ASSERT_EQ(found.has_value(), expected.has_value()) << from;
            if (!found) continue;
            EXPECT_EQ(found->row, expected->row) << from << (upward ? " up" : " down");
            EXPECT_EQ(found->column, expected->column) << from;
            EXPECT_EQ(findRow, found->row);
            EXPECT_NE(view.TableRow(found->row) % 3, 0) << "a row the view does not show";
        }
    }
}

// ---- Search steps ---------------------------------------------------------------------------

// A log table as a load leaves it: the header row, the "Line" column and a CALL column.
CellTable LogOf(const std::vector<const char*>& calls) {
    CellTable t;
    t.SetColumnCount(2);
    t.SetRowCount(static_cast<int>(calls.size()) + 1);
    t.SetFixedRowCount(1);
    t.SetFixedColumnCount(1);
    t.SetItemText(0, 0, "Line");
    t.SetItemText(0, 1, "CALL");
    for (std::size_t i = 0; i < calls.size(); ++i) {
        t.SetItemText(static_cast<int>(i) + 1, 0, std::to_string(i + 1));
        t.SetItemText(static_cast<int>(i) + 1, 1, calls[i]);
    }
    return t;
}

// DL1ABC in rows 3 and 7, of 9 rows; no 7 in any call.
const std::vector<const char*> kNineRows = {"K1A",  "K1B",  "DL1ABC", "K1C", "K1D",
                                            "K1E",  "DL1ABC", "K1F",  "K1G"};
// The same with row 7 the last.
const std::vector<const char*> kSevenRows = {"K1A", "K1B", "DL1ABC", "K1C",
                                             "K1D", "K1E", "DL1ABC"};

constexpr int kNone = -1;  // no match

// A request and what it finds, or (without a text) the find row set as a click or the Find
// command sets it.
struct Step {
    const char* text;
    std::uint32_t flags;
    int foundRow;  // kNone, or the row of the match
    int findRow;   // the find row afterwards
};
Step SetRow(int row) { return {nullptr, 0, kNone, row}; }

TEST(FindNext, WalksThroughTheLogFromRequestToRequest) {
    const std::uint32_t up = SearchUp;
    const struct {
        const char* name;
        const std::vector<const char*>& calls;
        std::vector<Step> steps;
    } cases[] = {
        {"two matches, then none", kNineRows,
         {{"DL1ABC", 0, 3, 3}, {"DL1ABC", 0, 7, 7}, {"DL1ABC", 0, kNone, 7}}},
        {"after the last row the walk starts at the top", kSevenRows,
         {{"DL1ABC", 0, 3, 3}, {"DL1ABC", 0, 7, 7}, {"DL1ABC", 0, 3, 3}}},
        {"a new text starts below the header", kNineRows,
         {{"DL1ABC", 0, 3, 3}, {"DL1ABC", 0, 7, 7}, {"K1A", 0, 1, 1}, {"k1b", 0, 2, 2}}},
        {"the same text in other case is a new text", kNineRows,
         {{"DL1ABC", 0, 3, 3}, {"dl1abc", 0, 3, 3}}},
        {"digits match the line numbers", kNineRows, {{"7", 0, 7, 7}}},
        {"upwards with a new text finds nothing", kNineRows,
         {{"K1G", 0, 9, 9}, {"DL1ABC", up, kNone, 0}}},
        {"upwards from a match", kNineRows,
         {{"K1", 0, 1, 1}, {"K1", 0, 2, 2}, {"K1", 0, 4, 4}, {"K1", up, 2, 2}, {"K1", up, 1, 1},
          {"K1", up, kNone, 1}}},
        {"upwards after a match in the last row", kSevenRows,
         {{"DL1ABC", 0, 3, 3}, {"DL1ABC", 0, 7, 7}, {"DL1ABC", up, 3, 3}}},
        {"a clicked row", kNineRows,
         {{"DL1ABC", 0, 3, 3}, SetRow(4), {"DL1ABC", 0, 7, 7},
          SetRow(10), {"DL1ABC", 0, 3, 3}}},
        {"the Find command starts at the top", kNineRows,
         {{"DL1ABC", 0, 3, 3}, {"DL1ABC", 0, 7, 7}, SetRow(0),
          {"DL1ABC", 0, 3, 3}}},
        {"after a right click outside the cells the header is searched too", kNineRows,
         {{"CALL", 0, kNone, 0}, SetRow(-1), {"CALL", 0, 0, 0}}},
        {"a find row past the end of a shorter log", kSevenRows,
         {{"DL1ABC", 0, 3, 3}, SetRow(50), {"DL1ABC", 0, 3, 3},
          SetRow(50), {"DL1ABC", up, 7, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CellTable table = LogOf(c.calls);
        std::string findText;
        std::int32_t findRow = 0;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            if (!step.text) {
                findRow = step.findRow;
                continue;
            }
            const auto found = FindNext(table, {step.flags, step.text}, findText, findRow);
            EXPECT_EQ(found ? found->row : kNone, step.foundRow) << "step " << i;
            EXPECT_EQ(findRow, step.findRow) << "step " << i;
            EXPECT_EQ(findText, step.text) << "step " << i;
        }
    }
}

TEST(FindNext, WholeCellsAndCase) {
    // DL1ABC/P in row 2, DL1ABC in row 5, dl1abc in row 6.
    const CellTable table = LogOf({"K1A", "DL1ABC/P", "K1B", "K1C", "DL1ABC", "dl1abc"});
    const struct {
        const char* text;
        std::uint32_t flags;
        int row;
        int column;
    } cases[] = {
        {"dl1abc", MatchWholeWord, 5, 1},        // not the portable call
        {"dl1abc", 0, 2, 1},                     // inside the portable call
        {"dl1abc", MatchWholeWord | MatchCase, 6, 1},
        {"DL1ABC/P", MatchWholeWord | MatchCase, 2, 1},
        {"dl1abc/p", MatchCase, kNone, kNone},
        {"5", MatchWholeWord, 5, 0},             // a line number, whole
        {"Line", 0, kNone, kNone},               // the header is not searched from row 0
    };
    for (const auto& c : cases) {
        std::string findText;
        std::int32_t findRow = 0;
        const auto found = FindNext(table, {c.flags, c.text}, findText, findRow);
        EXPECT_EQ(found ? found->row : kNone, c.row) << c.text << " flags " << c.flags;
        EXPECT_EQ(found ? found->column : kNone, c.column) << c.text << " flags " << c.flags;
    }
}

TEST(FindNext, TheRequestTextEndsAtItsFirstZeroByte) {
    const CellTable table = LogOf(kNineRows);
    std::string findText;
    std::int32_t findRow = 0;
    const auto found = FindNext(table, {MatchWholeWord, "K1C\0K1A"s}, findText, findRow);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->row, 4);
    EXPECT_EQ(findText, "K1C");
    EXPECT_EQ(RequestText({0, "abc"}), "abc");
    EXPECT_EQ(RequestText({0, "\0abc"s}), "");
}

}  // namespace
