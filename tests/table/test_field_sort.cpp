// Field-aware sorting: the choice of comparison from the field name, the three comparisons,
// header presses with their direction and reset rules, and the row sort's safety with
// comparisons that are not consistent orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "table/FieldSort.h"
#include "table/TextCase.h"

namespace {

// ---- Choice of comparison ---------------------------------------------------------------------

TEST(FieldSort, ClassifiesFieldNames) {
    const struct {
        const char* header;
        FieldSortKind kind;
    } cases[] = {
        {"freq", FieldSortKind::Numeric},         {"freq_rx", FieldSortKind::Numeric},
        {"qso_date", FieldSortKind::Numeric},     {"qso_date_off", FieldSortKind::Numeric},
        {"rst_sent", FieldSortKind::Numeric},     {"app_n1mm_points", FieldSortKind::Numeric},
        {"my_cq_zone", FieldSortKind::Numeric},   {"cqz", FieldSortKind::Numeric},
        {"a_index", FieldSortKind::Numeric},      {"tx_pwr", FieldSortKind::Numeric},
        {"ant", FieldSortKind::Numeric},          {"x", FieldSortKind::Numeric},
        {"a", FieldSortKind::Numeric},            {"e a_i", FieldSortKind::Numeric},
        {"line", FieldSortKind::Numeric},         {"qslrdate", FieldSortKind::Date},
        {"qslsdate", FieldSortKind::Date},        {"lotw_qslrdate", FieldSortKind::Date},
        {"time_on", FieldSortKind::Text},         {"time_off", FieldSortKind::Text},
        {"call", FieldSortKind::Text},            {"band", FieldSortKind::Text},
        {"lines", FieldSortKind::Text},           {"ant_path", FieldSortKind::Text},
        {"", FieldSortKind::Text},                {"FREQ", FieldSortKind::Text},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifySortField(c.header), c.kind) << c.header;
}

// ---- Comparisons ----------------------------------------------------------------------------

struct CompareCase {
    const char* first;
    const char* second;
    int result;
};

// Checks each case both ways round, and that an absent cell equals everything.
void ExpectComparisons(int (*compare)(SortCell, SortCell), const std::vector<CompareCase>& cases) {
    for (const CompareCase& c : cases) {
        const std::string_view a = c.first, b = c.second;
        EXPECT_EQ(compare(a, b), c.result) << '"' << a << "\" vs \"" << b << '"';
        EXPECT_EQ(compare(b, a), -c.result) << '"' << b << "\" vs \"" << a << '"';
        EXPECT_EQ(compare(std::nullopt, a), 0);
        EXPECT_EQ(compare(a, std::nullopt), 0);
    }
}

TEST(FieldSort, CompareCellTextIsBytewise) {
    ExpectComparisons(CompareCellText, {
        {"10M", "160M", -1}, {"160M", "20M", -1}, {"20M", "2M", -1},
        {"DL1ABC", "dl1abc", -1},  // upper case first
        {"9A1A", "A", -1},         // digits before letters
        {"AB", "ABC", -1},         // a text before its longer continuations
        {"", "0", -1},             // the empty text first
        {"SSB", "SSB", 0},
        {"\xC3\xA9", "z", 1},      // bytes are unsigned
        {"ABCDEFGH", "ABCDEFGH\x01", -1}, {"ABCDEFGHIJ", "ABCDEFGHIK", -1},
    });
    EXPECT_EQ(CompareCellText(std::string_view("A\0B", 3), std::string_view("A\0C", 3)), -1);
}

TEST(FieldSort, CompareCellNumberReadsAsAtofAfterTheCommaRule) {
    ExpectComparisons(CompareCellNumber, {
        {"1.8", "14.074", -1}, {"14.074", "144.3", -1},
        {"5NN", "59", -1}, {"59", "599", -1},  // 5NN reads as 5
        {"14,074", "14.074", 0},
        {"1,234.5", "1.234", 0}, {"1,234.5", "1.2345", -1},  // read up to the second separator
        {"", "N/A", 0}, {"N/A", "0", 0}, {"-0", "0", 0}, {"N/A", "0.5", -1}, {"-1", "", -1},
        {"20240115", "20240115 ", 0}, {" 7", "7", 0}, {"1e3", "999", 1},
        {"-inf", "-1e308", -1}, {"inf", "1e308", 1},
        // A NaN is no number: before every number, equal to other NaNs.
        {"nan", "-inf", -1}, {"nan", "0", -1}, {"NaN", "-nan", 0},
    });
}

TEST(FieldSort, CompareCellDateByCalendar) {
    ExpectComparisons(CompareCellDate, {
        {"20240115", "20240116", -1}, {"20231231", "20240101", -1}, {"19991231", "20000101", -1},
        {"20240115", "20240115", 0}, {"20240115xyz", "20240115", 0},  // only 8 characters count
        {"20240229", "20240301", -1},                                 // leap year
        {"18991230", "18991231", -1}, {"00010101", "99991231", -1}, {"-0010101", "00010101", -1},
        // Invalid dates: before every valid date, however early; equal to one another.
        {"20241315", "20240101", -1}, {"20240001", "20240101", -1}, {"20240132", "19000101", -1},
        {"20230229", "20230101", -1}, {"21000229", "21000101", -1}, {"2024-01-15", "20240101", -1},
        {"20241315", "18991230", -1}, {"20241315", "00010101", -1},
        {"20241315", "20240230", 0}, {"abcdefgh", "20241315", 0},
        // Shorter than 8 characters: equal to every cell.
        {"2024", "20240101", 0}, {"2024", "20241315", 0}, {"", "19000101", 0}, {"2024011", "1", 0},
    });
    // February 29 exists in leap years only.
    for (const char* valid : {"20000229", "20240229", "24000229", "19960229"})
        EXPECT_EQ(CompareCellDate(valid, "20241315"), 1) << valid;
    for (const char* invalid : {"19000229", "21000229", "20230229", "20240230", "20240431"})
        EXPECT_EQ(CompareCellDate(invalid, "20241315"), 0) << invalid;
}

TEST(FieldSort, ConsecutiveDaysIncreaseAcrossMonthsAndYears) {
    const int daysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::string previous;
    for (int year = 1896; year <= 2104; ++year) {
        const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        for (int month = 1; month <= 12; ++month) {
            const int days = daysInMonth[month - 1] + (month == 2 && leap);
            for (int day = 1; day <= days; ++day) {
                char text[32];
                std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
                if (!previous.empty()) {
                    ASSERT_EQ(CompareCellDate(previous, text), -1) << text;
                }
                previous = text;
            }
        }
    }
}

// ---- Header presses and the row sort ------------------------------------------------------

const std::vector<std::string> kHeader = {"Line", "CALL", "FREQ", "RST_SENT", "QSLRDATE", "BAND"};
const std::vector<std::vector<std::string>> kRecords = {
    {"DL1ABC", "14.074", "599", "20240301", "20M"},
    {"G4XYZ", "1.8", "5NN", "2024", "160M"},
    {"K1AA", "144.3", "59", "20241315", "2M"},
    {"EA3B", "14,2", "57", "20240101", "10M"},
};

// A loaded log as the main grid holds it: header row, "Line" column, one row per record.
CellTable LoadedLog() {
    CellTable t;
    t.SetColumnCount(static_cast<int>(kHeader.size()));
    t.SetRowCount(static_cast<int>(kRecords.size()) + 1);
    t.SetFixedRowCount(1);
    t.SetFixedColumnCount(1);
    for (int c = 0; c < t.GetColumnCount(); ++c) t.SetItemText(0, c, kHeader[c]);
    for (int r = 1; r < t.GetRowCount(); ++r) {
        t.SetItemText(r, 0, std::to_string(r));
        for (int c = 1; c < t.GetColumnCount(); ++c) t.SetItemText(r, c, kRecords[r - 1][c - 1]);
    }
    return t;
}

std::vector<std::string> Column(const CellTable& t, int column) {
    std::vector<std::string> out;
    for (int r = t.GetFixedRowCount(); r < t.GetRowCount(); ++r)
        out.push_back(t.GetItemText(r, column));
    return out;
}

using Texts = std::vector<std::string>;
constexpr int kCall = 1, kFreq = 2, kRst = 3, kQslrDate = 4, kBand = 5;

TEST(FieldSort, PressingTheSameHeaderReversesTheOrder) {
    CellTable t = LoadedLog();
    const Texts ascending = {"1.8", "14.074", "14,2", "144.3"};
    const Texts descending(ascending.rbegin(), ascending.rend());
    for (bool up : {true, false, true}) {
        ASSERT_TRUE(SortOnHeaderPress(t, 0, kFreq));
        EXPECT_EQ(Column(t, kFreq), up ? ascending : descending);
        EXPECT_EQ(t.GetSortColumn(), kFreq);
        EXPECT_EQ(t.GetSortAscending(), up);
    }
}

TEST(FieldSort, EachColumnSortsByItsKind) {
    const struct {
        int column;
        Texts ascending;
    } cases[] = {
        {kCall, {"DL1ABC", "EA3B", "G4XYZ", "K1AA"}},
        {kRst, {"5NN", "57", "59", "599"}},
        {kBand, {"10M", "160M", "20M", "2M"}},
    };
    for (const auto& c : cases) {
        CellTable t = LoadedLog();
        ASSERT_TRUE(SortOnHeaderPress(t, 0, c.column));
        EXPECT_EQ(Column(t, c.column), c.ascending) << kHeader[c.column];
    }
    // QSLRDATE: the invalid date before the valid ones; the year alone equals all of them.
    CellTable t = LoadedLog();
    ASSERT_TRUE(SortOnHeaderPress(t, 0, kQslrDate));
    Texts dates = Column(t, kQslrDate);
    dates.erase(std::find(dates.begin(), dates.end(), "2024"));
    EXPECT_EQ(dates, (Texts{"20241315", "20240101", "20240301"}));
}

TEST(FieldSort, AnotherColumnStartsAscendingAndLineRestoresFileOrder) {
    CellTable t = LoadedLog();
    SortOnHeaderPress(t, 0, kFreq);
    SortOnHeaderPress(t, 0, kFreq);  // FREQ descending
    ASSERT_FALSE(t.GetSortAscending());
    SortOnHeaderPress(t, 0, kCall);
    EXPECT_TRUE(t.GetSortAscending());
    SortOnHeaderPress(t, 0, kFreq);  // back to FREQ: ascending, not reversed
    EXPECT_TRUE(t.GetSortAscending());
    EXPECT_EQ(Column(t, kFreq), (Texts{"1.8", "14.074", "14,2", "144.3"}));

    ASSERT_TRUE(SortOnHeaderPress(t, 0, 0));  // "Line"
    EXPECT_EQ(Column(t, 0), (Texts{"1", "2", "3", "4"}));
    for (int r = 1; r < t.GetRowCount(); ++r)
        EXPECT_EQ(t.GetItemText(r, kCall), kRecords[r - 1][0]);
}

TEST(FieldSort, RowsMoveWholeWithColoursAndHeights) {
    CellTable t = LoadedLog();
    t.SetItemBkColour(3, kBand, 0x0000FF);  // K1AA, 144.3
    t.SetItemFgColour(3, kCall, 0x00FF00);
    t.SetRowHeight(3, 33);
    ASSERT_TRUE(SortOnHeaderPress(t, 0, kFreq));
    ASSERT_EQ(t.GetItemText(4, kCall), "K1AA");
    EXPECT_EQ(t.GetItemBkColour(4, kBand), 0x0000FFu);
    EXPECT_EQ(t.GetItemFgColour(4, kCall), 0x00FF00u);
    EXPECT_EQ(t.GetRowHeight(4), 33);
    EXPECT_EQ(t.GetItemBkColour(3, kBand), CLR_NO_COLOUR);
    EXPECT_EQ(Column(t, 0).size(), kRecords.size());
    EXPECT_EQ(t.GetItemText(0, kFreq), "FREQ");  // the header row never moves
}

TEST(FieldSort, ReloadingForgetsTheSortColumn) {
    CellTable t = LoadedLog();
    SortOnHeaderPress(t, 0, kFreq);
    SortOnHeaderPress(t, 0, kFreq);  // descending
    t.SetRowCount(static_cast<int>(kRecords.size()) + 1);  // a load sets the shape again
    EXPECT_EQ(t.GetSortColumn(), -1);
    ASSERT_TRUE(SortOnHeaderPress(t, 0, kFreq));
    EXPECT_TRUE(t.GetSortAscending());
}

TEST(FieldSort, FewerThanTwoRowsChangeOnlyTheSortState) {
    for (int records : {0, 1}) {
        CellTable t = LoadedLog();
        t.SetRowCount(records + 1);
        ASSERT_TRUE(SortOnHeaderPress(t, 0, kFreq)) << records;
        EXPECT_EQ(t.GetSortColumn(), kFreq);
        EXPECT_TRUE(t.GetSortAscending());
        ASSERT_TRUE(SortOnHeaderPress(t, 0, kFreq));
        EXPECT_FALSE(t.GetSortAscending());
        EXPECT_EQ(Column(t, kCall), records == 1 ? Texts{"DL1ABC"} : Texts{});
    }
}

// Whether a grid sorts on header presses at all is the grid's (CGridCtrl::SetHeaderSort).
TEST(FieldSort, PressesThatDoNotSort) {
    CellTable t = LoadedLog();
    const std::vector<std::pair<int, int>> notHeaders = {{1, kFreq}, {-1, kFreq}, {0, 6}, {0, -1}};
    for (auto [row, column] : notHeaders)
        EXPECT_FALSE(SortOnHeaderPress(t, row, column)) << row << "," << column;
    EXPECT_EQ(t.GetSortColumn(), -1);
    EXPECT_EQ(Column(t, kFreq), (Texts{"14.074", "1.8", "144.3", "14,2"}));
}

TEST(FieldSort, SortByFieldAsksForADirectionOnlyOnTheSortColumn) {
    CellTable t = LoadedLog();
    ASSERT_TRUE(SortByField(t, kFreq, false));  // not the sort column yet: ascending
    EXPECT_TRUE(t.GetSortAscending());
    EXPECT_EQ(Column(t, kFreq), (Texts{"1.8", "14.074", "14,2", "144.3"}));
    ASSERT_TRUE(SortByField(t, kFreq, false));
    EXPECT_EQ(Column(t, kFreq), (Texts{"144.3", "14,2", "14.074", "1.8"}));
    EXPECT_FALSE(SortByField(t, 6, true));
}

// ---- Safety with texts that make no consistent order ------------------------------------------

// Random texts of the kinds that break orders: short and invalid dates, NaN, empty cells,
// numbers written with commas, repeated values, texts that differ only after 8 bytes or in
// zero bytes.
std::string RandomCellText(std::mt19937& random) {
    using namespace std::string_literals;
    static const std::string kPieces[] = {
        "", "2024", "20240101", "20241315", "20240230", "18991230", "17760704", "2024-01-15",
        "nan", "-nan", "inf", "-1", "0", "14,074", "14.074", "5NN", "599", "N/A", "DL1ABC",
        "dl1abc", "20240101 ", "00000000", "99991231", " 2024010", "1,234.5", "ABCDEFG",
        "ABCDEFG\0"s, "ABCDEFG\0\0Z"s, "ABCDEFGH", "ABCDEFGHI", "\xFF", "\xC3\xA9",
    };
    std::string text = kPieces[random() % (sizeof kPieces / sizeof *kPieces)];
    if (random() % 4 == 0) text += std::to_string(random() % 100);
    return text;
}

TEST(FieldSort, RandomTextsStayAPermutationInTheComparisonsOrder) {
    std::mt19937 random(20240115);
    const struct {
        const char* header;
        int (*compare)(SortCell, SortCell);
    } kinds[] = {
        {"CALL", CompareCellText}, {"FREQ", CompareCellNumber}, {"QSLRDATE", CompareCellDate}};
    for (int round = 0; round < 20; ++round) {
        const int rows = 1 + static_cast<int>(random() % 300);
        CellTable t;
        t.SetColumnCount(2);
        t.SetRowCount(rows + 1);
        t.SetFixedRowCount(1);
        for (int r = 1; r <= rows; ++r) {
            t.SetItemText(r, 0, std::to_string(r));
            t.SetItemText(r, 1, RandomCellText(random));
        }
        for (const auto& kind : kinds) {
            t.SetItemText(0, 1, kind.header);
            // Each direction from file order (a full sort) and by a second press (a reversal).
            for (bool fromFileOrder : {true, false})
                for (bool ascending : {true, false}) {
                    if (fromFileOrder) {
                        ASSERT_TRUE(SortRows(t, FieldSortKind::Numeric, 0, true));
                        ASSERT_TRUE(SortRows(t, ClassifySortField(LowerCaseText(kind.header)), 1,
                                             ascending));
                    } else {
                        ASSERT_TRUE(SortOnHeaderPress(t, 0, 1));
                    }
                    ASSERT_EQ(t.GetSortAscending(), ascending);
                    // No row lost or doubled.
                    std::vector<int> lines;
                    for (int r = 1; r <= rows; ++r) lines.push_back(std::stoi(t.GetItemText(r, 0)));
                    std::sort(lines.begin(), lines.end());
                    for (int i = 0; i < rows; ++i) ASSERT_EQ(lines[i], i + 1);
                    // No row after another that its comparison puts first.
                    for (int i = 1; i <= rows; ++i)
                        for (int j = i + 1; j <= rows; ++j) {
                            const int result =
                                kind.compare(t.GetItemTextView(i, 1), t.GetItemTextView(j, 1));
                            ASSERT_TRUE(ascending ? result <= 0 : result >= 0)
                                << kind.header << ": \"" << t.GetItemText(i, 1) << "\" before \""
                                << t.GetItemText(j, 1) << '"';
                        }
                }
        }
    }
}

TEST(FieldSort, MergeSortKeepsEveryItemWhateverTheAnswers) {
    std::mt19937 random(7);
    for (std::size_t n : {0u, 1u, 2u, 15u, 16u, 17u, 100u, 1000u}) {
        std::vector<int> items(n);
        for (std::size_t i = 0; i < n; ++i) items[i] = static_cast<int>(i);
        MergeSort(items, [&](int, int) { return random() % 2 == 0; });
        std::sort(items.begin(), items.end());
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(items[i], static_cast<int>(i)) << n;
    }
    // With an order it sorts, and keeps equal items in their order.
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < 500; ++i) pairs.push_back({static_cast<int>(random() % 10), i});
    MergeSort(pairs, [](const auto& a, const auto& b) { return a.first < b.first; });
    EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end()));
}

// ---- Lower- and upper-casing ------------------------------------------------------------------

// Switches LC_CTYPE for one test and back; skips the test when the locale is not installed.
class LocaleTest : public ::testing::Test {
protected:
    bool Use(const char* name) { return std::setlocale(LC_CTYPE, name) != nullptr; }
    void TearDown() override { std::setlocale(LC_CTYPE, m_saved.c_str()); }

private:
    std::string m_saved = std::setlocale(LC_CTYPE, nullptr);
};

TEST_F(LocaleTest, LowerCasesAsciiAndKeepsUndecodableBytes) {
    ASSERT_TRUE(Use("C"));
    EXPECT_EQ(LowerCaseText("QSO_DATE"), "qso_date");
    EXPECT_EQ(LowerCaseText(std::string_view("A\0B\xC4Z", 5)), std::string_view("a\0b\xC4z", 5));
    std::string reused = "old";
    LowerCaseText("FREQ", reused);
    EXPECT_EQ(reused, "freq");
}

TEST_F(LocaleTest, LowerCasesMultibyteCharactersOfTheLocale) {
    if (!Use("C.UTF-8") && !Use("C.utf8")) GTEST_SKIP() << "no UTF-8 locale";
    EXPECT_EQ(LowerCaseText("\xC3\x84RGER CALL"), "\xC3\xA4rger call");  // Ä -> ä
    EXPECT_EQ(LowerCaseText("A\xFF" "B\xC3"), "a\xFF" "b\xC3");        // bad and cut-off bytes
}

TEST_F(LocaleTest, LowerCasingFollowsTheLocalesRules) {
    if (!Use("tr_TR.UTF-8") && !Use("tr_TR.utf8")) GTEST_SKIP() << "no Turkish locale";
    EXPECT_EQ(LowerCaseText("FIELD"), "f\xC4\xB1" "eld");  // a dotless i
}

TEST_F(LocaleTest, DoubleByteCharactersStayWhole) {
    if (!Use("zh_CN.GBK") && !Use("zh_CN.gbk")) GTEST_SKIP() << "no GBK locale";
    // The second byte of this character is an ASCII capital A, and must stay one.
    EXPECT_EQ(LowerCaseText("\x81\x41" "A"), "\x81\x41" "a");
    EXPECT_EQ(UpperCaseText("\x81\x61" "a"), "\x81\x61" "A");
}

TEST_F(LocaleTest, UpperCasesAsTheLowerCasingDoes) {
    ASSERT_TRUE(Use("C"));
    EXPECT_EQ(UpperCaseText(std::string_view("20m \0x\xE4", 7)), std::string_view("20M \0X\xE4", 7));
    std::string reused = "old";
    UpperCaseText("70cm", reused);
    EXPECT_EQ(reused, "70CM");
    if (!Use("C.UTF-8") && !Use("C.utf8")) GTEST_SKIP() << "no UTF-8 locale";
    EXPECT_EQ(UpperCaseText("\xC3\xA4rger\xC3"), "\xC3\x84RGER\xC3");  // ä -> Ä, a cut-off byte
}

}  // namespace
