// The filter over a log table's rows: good filters as a table of the rows they let through,
// bad ones with the reason a user reads, the columns a plain text is looked for in, forms of
// the program's own, and the rows judged on pool threads against one row after the other.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TableRows.h"
#include "table/RowFilter.h"

namespace {

// A log table as the reader leaves it: row 0 the field names, column 0 the fixed "Line".
// Texts that try the comparisons: letter case, a decimal comma, a short and an invalid date,
// a value that is no number, a UTF-8 letter, wildcards and quotes inside values.
const TextRows kLog = {
    {"Line", "CALL", "BAND", "QSO_DATE", "FREQ", "COMMENT", "QSL_RDATE", "NAME"},
    {"1", "K1ABC", "20M", "20240105", "14.074", "pota K-1234", "20240110", "John Smith"},
    {"2", "k1xyz", "20m", "20231231", "7.074", "", "", "M\xC3\xBCller"},
    {"3", "W1AW", "40M", "20240101", "7,030", "*star*", "20231301", ""},
    {"4", "DL1ZZ", "", "2024010", "abc", "", "", "Jo \"Q\""},
    {"5", "K1", "20M", "20240215", "14.2", "", "20240301", "smith"},
};

CellTable LogTable() {
    CellTable table;
    FillTable(table, kLog, 1, 1);
    return table;
}

// The "Line" numbers of the rows that pass.
std::vector<int> Passing(const std::string& text, const FilterOptions& options = {}) {
    const CellTable table = LogTable();
    std::string error;
    std::optional<RowFilter> filter = RowFilter::Parse(text, table, options, error);
    EXPECT_TRUE(filter) << text << ": " << error;
    if (!filter) return {};
    std::vector<int> lines;
    for (int row = 1; row < table.GetRowCount(); ++row)
        if (filter->Matches(table, row)) lines.push_back(std::stoi(table.GetItemText(row, 0)));
    return lines;
}

TEST(RowFilter, GoodFiltersLetThroughTheRowsTheyName) {
    const struct {
        const char* filter;
        std::vector<int> lines;
    } cases[] = {
        {"", {1, 2, 3, 4, 5}},
        {"   ", {1, 2, 3, 4, 5}},
        // Plain texts: anywhere in a field, case aside; every one must be found.
        {"k1", {1, 2, 5}},
        {"SMITH", {1, 5}},
        {"john smith", {1}},
        {"\"john smith\"", {1}},
        {"smith k1", {5, 1}},
        {"john w1aw", {}},
        {"\"Jo \"\"Q\"\"\"", {4}},
        {"\"CALL=K1\"", {}},  // quoted: a text, not a comparison
        // = and != : the whole text, case aside; wildcards.
        {"CALL=k1", {5}},
        {"call=W1AW", {3}},
        {"CALL=K1*", {1, 2, 5}},
        {"CALL!=K1*", {3, 4}},
        {"CALL=?1*", {1, 2, 3, 5}},
        {"CALL=*Z", {2, 4}},
        {"NAME=m?ller", {2}},  // ? is one character, here of two bytes
        {"NAME=\"John Smith\"", {1}},
        {"COMMENT=\"*star*\"", {3}},  // quoted wildcards are plain characters
        {"COMMENT=\"*\"*", {3}},
        {"COMMENT=\"*\"", {}},
        {"BAND=20M", {1, 2, 5}},
        {"BAND=", {4}},
        {"BAND!=", {1, 2, 3, 5}},
        // Text order, case aside; an empty cell takes no part.
        {"CALL<K", {4}},
        {"CALL>=k1x", {2, 3}},
        {"BAND<30", {1, 2, 5}},
        // Numbers: FREQ sorts as a number; a decimal comma reads as a point; "abc" is none.
        {"FREQ<8", {2, 3}},
        {"FREQ>=7.03", {1, 2, 3, 5}},
        {"FREQ=14.2", {5}},
        {"FREQ=14.20", {5}},
        {"FREQ=7,03", {3}},
        {"FREQ!=14.074", {2, 3, 4, 5}},
        {"FREQ=14.*", {1, 5}},
        {"LINE>3", {4, 5}},
        // Dates: a short date is none; an invalid one is none.
        {"QSO_DATE>=20240101", {1, 3, 5}},
        {"QSO_DATE>=2024-01-01", {1, 3, 5}},
        {"QSO_DATE<20240101", {2}},
        {"QSO_DATE=20240101", {3}},
        {"QSO_DATE!=20240101", {1, 2, 4, 5}},
        {"QSO_DATE=2024*", {1, 3, 4, 5}},
        {"QSL_RDATE>20240101", {1, 5}},
        {"QSL_RDATE<=20240110", {1}},
        // Several terms: all must hold.
        {"BAND=20M QSO_DATE>=20240101", {1, 5}},
        {"BAND=20M\tFREQ<10 k1", {2}},
    };
    for (const auto& c : cases) {
        std::vector<int> expected = c.lines;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Passing(c.filter), expected) << c.filter;
    }
}

TEST(RowFilter, BadFiltersSayWhy) {
    const struct {
        const char* filter;
        const char* reason;
    } cases[] = {
        {"CALL=\"K1", "A quote (\") is not closed."},
        {"=20M", "\"=20M\": a field name must come before \"=\"."},
        {"k1 !=x", "\"!=x\": a field name must come before \"!=\"."},
        {"CALL==K1", "\"CALL==K1\": \"==\" is no comparison; use =, !=, <, <=, > or >=."},
        {"CALL=>K1", "\"CALL=>K1\": \"=>\" is no comparison; use =, !=, <, <=, > or >=."},
        {"GRIDSQUARE=FN42", "\"GRIDSQUARE=FN42\": this log has no field GRIDSQUARE."},
        {"QSO_DATE>=", "\"QSO_DATE>=\": a value must follow \">=\"."},
        {"CALL>K*", "\"CALL>K*\": wildcards (* and ?) only go with = and !=."},
        {"FREQ>abc", "\"FREQ>abc\": FREQ compares numbers, and \"abc\" is not one."},
        {"FREQ=14.0.1", "\"FREQ=14.0.1\": FREQ compares numbers, and \"14.0.1\" is not one."},
        {"qso_date>=2024",
         "\"qso_date>=2024\": QSO_DATE compares dates, and \"2024\" is not one (YYYYMMDD; for a "
         "part of a date, 2024*)."},
        {"QSO_DATE=20241301",
         "\"QSO_DATE=20241301\": QSO_DATE compares dates, and \"20241301\" is not one (YYYYMMDD; "
         "for a part of a date, 20241301*)."},
    };
    const CellTable table = LogTable();
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(RowFilter::Parse(c.filter, table, {}, error)) << c.filter;
        EXPECT_EQ(error, c.reason) << c.filter;
    }
}

TEST(RowFilter, PlainTextsAreLookedForInTheColumnsGiven) {
    FilterOptions callOnly;
    callOnly.textColumns = {1};
    EXPECT_EQ(Passing("k", callOnly), (std::vector<int>{1, 2, 5}));
    FilterOptions commentOnly;
    commentOnly.textColumns = {5};
    EXPECT_EQ(Passing("k", commentOnly), (std::vector<int>{1}));
    // Comparisons name their field whatever the columns searched.
    EXPECT_EQ(Passing("BAND=40M", callOnly), (std::vector<int>{3}));
}

// A form of the program's own: "odd=yes" lets through the rows whose line number is odd.
class OddLine : public RowTest {
public:
    explicit OddLine(bool odd) : m_odd(odd) {}
    bool Holds(const CellTable& table, int row) const override {
        return (std::stoi(table.GetItemText(row, 0)) % 2 == 1) == m_odd;
    }

private:
    bool m_odd;
};

TEST(RowFilter, FormsOfTheProgramTakeTheirNamesBeforeTheLogsFields) {
    FilterOptions options;
    for (const char* name : {"odd", "CALL"}) {
        options.forms.push_back({name, [](FilterOp op, std::string_view value,
                                          std::string& error) -> std::shared_ptr<const RowTest> {
            if (op != FilterOp::Equal || (value != "yes" && value != "no")) {
                error = "say odd=yes or odd=no.";
                return nullptr;
            }
            return std::make_shared<OddLine>(value == "yes");
        }});
    }
    EXPECT_EQ(Passing("odd=yes", options), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(Passing("ODD=no k1", options), (std::vector<int>{2}));
    EXPECT_EQ(Passing("call=no", options), (std::vector<int>{2, 4}));
    std::string error;
    EXPECT_FALSE(RowFilter::Parse("odd>2", LogTable(), options, error));
    EXPECT_EQ(error, "\"odd>2\": say odd=yes or odd=no.");
}

TEST(RowFilter, RowsJudgedOnPoolThreadsAreTheRowsJudgedOneByOne) {
    // Enough rows for many blocks, and a last block that is not full.
    TextRows rows = {{"Line", "CALL", "FREQ"}};
    for (int i = 1; i <= 70001; ++i)
        rows.push_back({std::to_string(i), (i % 7 ? "K" : "W") + std::to_string(i),
                        std::to_string(i % 30) + ".5"});
    CellTable table;
    FillTable(table, rows, 1, 1);
    for (const char* text : {"CALL=W* FREQ<14", "9", "9 k1", "FREQ>100", "", "\"\" W"}) {
        std::string error;
        std::optional<RowFilter> filter = RowFilter::Parse(text, table, {}, error);
        ASSERT_TRUE(filter) << error;
        std::vector<int> expected;
        for (int row = 1; row < table.GetRowCount(); ++row)
            if (filter->Matches(table, row)) expected.push_back(row);
        EXPECT_EQ(MatchingRows(table, *filter, 1, table.GetRowCount()), expected) << text;
        // A part of the table: the bounds are kept, and cut to the table.
        std::vector<int> part;
        for (int row : expected)
            if (row >= 20000 && row < 40000) part.push_back(row);
        EXPECT_EQ(MatchingRows(table, *filter, 20000, 40000), part) << text;
        EXPECT_EQ(MatchingRows(table, *filter, -5, 1 << 30), MatchingRows(table, *filter, 0, table.GetRowCount()));
    }
}

}  // namespace
