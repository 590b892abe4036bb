// The counts behind the charts and the DXCC matrix: how a QSO finds its band, mode, month and
// entity, the orders they come in, the confirmations by each source, the totals, Stop; and
// the filters a click sets, each of which must show exactly the QSOs its number counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "base/JobProgress.h"
#include "check/CountFilters.h"
#include "check/LogCounts.h"
#include "support/TableRows.h"
#include "table/CellStore.h"
#include "table/RowFilter.h"
#include "table/TextCase.h"

namespace {

using Row = std::vector<std::string>;


LogCounts Count(const CellStore& store) {
    NoJobProgress progress;
    std::optional<LogCounts> counts = CountLog(store, progress);
    EXPECT_TRUE(counts);
    return counts ? *counts : LogCounts{};
}

LogCounts Count(const Row& fields, const std::vector<Row>& qsos) {
    CellStore store;
    FillLogTable(*store.Write(), fields, qsos);
    return Count(store);
}

std::vector<std::string> Bands(const LogCounts& counts) {
    std::vector<std::string> out;
    for (const BandCount& band : counts.bands)
        out.push_back("[" + band.band + "] " + std::to_string(band.qsos) + " " +
                      std::to_string(band.fromFreq) + (band.adif ? "" : " no ADIF band"));
    return out;
}

TEST(LogCounts, BandsComeInFrequencyOrderFromBandOrElseFreq) {
    const LogCounts counts = Count({"BAND", "FREQ"}, {
        {"2m", "144.3"},
        {"20m", "14.074"},
        {"20M", ""},
        {"", "14,074"},     // FREQ places a QSO without a BAND text, a comma as the point
        {"160M", "7.1"},    // BAND wins over FREQ
        {"", "7.3"},        // both edges belong to the band
        {"", "14074"},      // kHz: in no band
        {"", ""},
        {"", "0.475"},      // 630m, which the old band plan lacked
        {"20 M", "14.2"},   // a text of no band stays itself, so the fault shows
        {"xyz", ""},
        {"XYZ", ""},
        {"10m", ""},
    });
    EXPECT_EQ(Bands(counts), (std::vector<std::string>{
                                 "[630M] 1 1",
                                 "[160M] 1 0",
                                 "[40M] 1 1",
                                 "[20M] 3 1",
                                 "[10M] 1 0",
                                 "[2M] 1 0",
                                 "[20 M] 1 0 no ADIF band",
                                 "[XYZ] 2 0 no ADIF band",
                                 "[] 2 2 no ADIF band",
                             }));
    EXPECT_EQ(counts.qsos, 13);
}

TEST(LogCounts, AChartWhoseFieldsTheLogLacksIsEmpty) {
    const LogCounts counts = Count({"CALL"}, {{"K1ABC"}, {"DL1XYZ"}});
    EXPECT_EQ(counts.qsos, 2);
    EXPECT_TRUE(counts.bands.empty());
    EXPECT_TRUE(counts.modes.empty());
    EXPECT_TRUE(counts.years.empty());
    EXPECT_TRUE(counts.dxcc.rows.empty());
    EXPECT_EQ(counts.dxcc.qsosWithoutEntity, 0);

    // Only FREQ: every QSO is placed by it.
    EXPECT_EQ(Bands(Count({"freq"}, {{"3.6"}, {"3.7"}, {"99"}})),
              (std::vector<std::string>{"[80M] 2 2", "[] 1 1 no ADIF band"}));
}

std::vector<std::string> Modes(const LogCounts& counts) {
    std::vector<std::string> out;
    for (const ModeCount& mode : counts.modes) {
        std::string line = "[" + mode.mode + "] " + std::to_string(mode.qsos) + ":";
        for (const SubmodeCount& submode : mode.submodes)
            line += " [" + submode.submode + "] " + std::to_string(submode.qsos);
        out.push_back(line);
    }
    return out;
}

TEST(LogCounts, SubmodesCountUnderTheirModeMostFirst) {
    const LogCounts counts = Count({"MODE", "SUBMODE"}, {
        {"SSB", "USB"}, {"ssb", "usb"}, {"SSB", "LSB"}, {"SSB", ""},
        {"MFSK", "FT4"}, {"MFSK", "FT4"}, {"MFSK", "JS8"}, {"MFSK", "FT4"},
        {"FT8", ""}, {"FT8", ""},
        {"CW", ""}, {"CW", ""},
        {"", "USB"},         // a submode without a mode counts under no mode
        {"FT4", ""},         // as the log has it: MODE FT4 is no MFSK QSO of ours
    });
    EXPECT_EQ(Modes(counts), (std::vector<std::string>{
                                 "[MFSK] 4: [FT4] 3 [JS8] 1",
                                 "[SSB] 4: [USB] 2 [LSB] 1 [] 1",
                                 "[CW] 2: [] 2",
                                 "[FT8] 2: [] 2",
                                 "[] 1: [USB] 1",
                                 "[FT4] 1: [] 1",
                             }));
}

std::string Periods(const std::vector<PeriodCount>& periods) {
    std::string out;
    for (const PeriodCount& p : periods)
        out += std::to_string(p.year) + (p.month ? "-" + std::to_string(p.month) : "") + ":" +
               std::to_string(p.qsos) + " ";
    return out;
}

TEST(LogCounts, YearsAndMonthsRunFromTheFirstQsoToTheLastGapsIncluded) {
    const LogCounts counts = Count({"QSO_DATE"}, {
        {"20221130"}, {"20191215"}, {"20191201"}, {"20220105"},
        {"20221301"},  // no month 13
        {"20230229"},  // no leap year
        {""},
        {"2022"},      // too short
        {"19291231"},  // before ADIF dates begin
    });
    EXPECT_EQ(Periods(counts.years), "2019:2 2020:0 2021:0 2022:2 ");
    EXPECT_EQ(counts.qsosWithoutDate, 5);
    ASSERT_EQ(counts.months.size(), 36u);  // December 2019 to November 2022
    EXPECT_EQ(Periods({counts.months.front(), counts.months[1], counts.months[25],
                       counts.months.back()}),
              "2019-12:2 2020-1:0 2022-1:1 2022-11:1 ");
}

TEST(LogCounts, OneYear) {
    const LogCounts counts = Count({"QSO_DATE"}, {{"20240315"}, {"20240316"}});
    EXPECT_EQ(Periods(counts.years), "2024:2 ");
    EXPECT_EQ(Periods(counts.months), "2024-3:2 ");
}

// Each cell as W or C under `sources`, "." for none, the row's "all" cell last.
std::vector<std::string> Matrix(const DxccMatrix& matrix, std::uint8_t sources) {
    std::vector<std::string> out;
    std::string bands = "bands:";
    for (const AdifBand* band : matrix.bands)
        bands += " " + std::string(band->name);
    out.push_back(bands);
    for (const DxccRow& row : matrix.rows) {
        std::string line = std::to_string(row.entity->code) + (row.entity->deleted ? "d " : " ");
        for (const DxccCell& cell : row.bands)
            line += !cell.IsWorked() ? '.' : cell.IsConfirmed(sources) ? 'C' : 'W';
        line += " " + std::string(row.all.IsConfirmed(sources) ? "C" : "W") +
                std::to_string(row.all.qsos);
        out.push_back(line);
    }
    return out;
}

const Row kDxccFields{"BAND", "DXCC", "QSL_RCVD", "LOTW_QSL_RCVD", "EQSL_QSL_RCVD"};
const std::vector<Row> kDxccQsos{
    {"20M", "291", "Y", "", ""},    // by card
    {"20M", "291", "N", "N", "N"},
    {"40M", "291", "", "y", ""},    // by LoTW, either case
    {"40M", "230", "", "", "V"},    // by eQSL, verified
    {"20M", "230", "R", "R", "R"},  // requested is no confirmation
    {"10M", "2", "Y", "", ""},      // Abu Ail, a deleted entity
    {"10M", "2", "", "", ""},
    {"xyz", "230", "", "Y", ""},    // off every ADIF band: on all bands only
    {"20M", "0291", "Y", "", ""},   // not as the tables write a code
    {"20M", "291 ", "Y", "", ""},
    {"20M", "0", "Y", "", ""},      // "None"
    {"20M", "999", "Y", "", ""},    // no entity
    {"20M", "", "Y", "", ""},
};

TEST(LogCounts, TheDxccMatrixConfirmsByEachSourceAsToggled) {
    const LogCounts counts = Count(kDxccFields, kDxccQsos);
    const DxccMatrix& matrix = counts.dxcc;
    EXPECT_EQ(matrix.qsosWithoutEntity, 5);
    EXPECT_EQ(matrix.qsosOffBand, 1);
    const struct {
        std::uint8_t sources;
        std::vector<std::string> expected;
    } cases[] = {
        {kEverySource, {"bands: 40m 20m 10m", "2d ..C C2", "230 CW. C3", "291 CC. C3"}},
        {kConfirmedByCard, {"bands: 40m 20m 10m", "2d ..C C2", "230 WW. W3", "291 WC. C3"}},
        {kConfirmedByLotw, {"bands: 40m 20m 10m", "2d ..W W2", "230 WW. C3", "291 CW. C3"}},
        {kConfirmedByEqsl, {"bands: 40m 20m 10m", "2d ..W W2", "230 CW. C3", "291 WW. W3"}},
        {0, {"bands: 40m 20m 10m", "2d ..W W2", "230 WW. W3", "291 WW. W3"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Matrix(matrix, c.sources), c.expected) << int(c.sources);

    ASSERT_EQ(FindAdifEntity(291)->name, "UNITED STATES OF AMERICA");
    EXPECT_EQ(matrix.rows[0].entity->name, "ABU AIL IS.");
}

std::string Tally(const DxccTally& t) {
    return std::to_string(t.worked) + "/" + std::to_string(t.confirmed) + " deleted " +
           std::to_string(t.deletedWorked) + "/" + std::to_string(t.deletedConfirmed);
}

TEST(LogCounts, DxccTotalsCountCurrentAndDeletedEntitiesApart) {
    const DxccMatrix matrix = Count(kDxccFields, kDxccQsos).dxcc;
    const struct {
        std::uint8_t sources;
        std::vector<std::string> bands;  // 40m 20m 10m
        std::string all;
    } cases[] = {
        {kEverySource, {"2/2 deleted 0/0", "2/1 deleted 0/0", "0/0 deleted 1/1"}, "2/2 deleted 1/1"},
        {kConfirmedByLotw, {"2/1 deleted 0/0", "2/0 deleted 0/0", "0/0 deleted 1/0"},
         "2/2 deleted 1/0"},
        {0, {"2/0 deleted 0/0", "2/0 deleted 0/0", "0/0 deleted 1/0"}, "2/0 deleted 1/0"},
    };
    for (const auto& c : cases) {
        const DxccTotals totals = TotalDxcc(matrix, c.sources);
        std::vector<std::string> bands;
        for (const DxccTally& t : totals.bands)
            bands.push_back(Tally(t));
        EXPECT_EQ(bands, c.bands) << int(c.sources);
        EXPECT_EQ(Tally(totals.all), c.all) << int(c.sources);
    }
}

// A log of many rows whose counts are known by arithmetic, read in blocks by several threads.
TEST(LogCounts, ManyRowsOnManyThreadsAddUpAsOne) {
    const int qsos = 50000;
    const char* const bands[] = {"20M", "40m", "", "10M", "80M"};  // "": FREQ 3.5, 80M
    std::vector<Row> rows;
    for (int i = 0; i < qsos; ++i)
        rows.push_back({bands[i % 5], i % 5 == 2 ? "3.5" : "", i % 3 ? "CW" : "ssb",
                        "2020" + std::string(i % 2 ? "01" : "12") + "15",
                        std::to_string(1 + i % 7), i % 11 == 0 ? "Y" : "N"});
    const LogCounts counts =
        Count({"BAND", "FREQ", "MODE", "QSO_DATE", "DXCC", "QSL_RCVD"}, rows);
    EXPECT_EQ(Bands(counts), (std::vector<std::string>{"[80M] 20000 10000", "[40M] 10000 0",
                                                       "[20M] 10000 0", "[10M] 10000 0"}));
    EXPECT_EQ(Modes(counts),
              (std::vector<std::string>{"[CW] 33333: [] 33333", "[SSB] 16667: [] 16667"}));
    EXPECT_EQ(Periods(counts.years), "2020:50000 ");
    EXPECT_EQ(Periods(counts.months), "2020-1:25000 2020-2:0 2020-3:0 2020-4:0 2020-5:0 "
                                      "2020-6:0 2020-7:0 2020-8:0 2020-9:0 2020-10:0 "
                                      "2020-11:0 2020-12:25000 ");
    // Entity 1 + i % 7 on the band of i % 5, each confirmed by card somewhere (i % 11 == 0).
    std::map<std::string, int> expected, found;
    for (int i = 0; i < qsos; ++i)
        ++expected[std::to_string(1 + i % 7) + " " +
                   UpperCaseText(i % 5 == 2 ? "80M" : bands[i % 5])];
    for (const DxccRow& row : counts.dxcc.rows) {
        for (std::size_t b = 0; b < row.bands.size(); ++b) {
            if (!row.bands[b].IsWorked()) continue;
            EXPECT_TRUE(row.bands[b].IsConfirmed(kConfirmedByCard));
            found[std::to_string(row.entity->code) + " " +
                  UpperCaseText(counts.dxcc.bands[b]->name)] = row.bands[b].qsos;
        }
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(counts.dxcc.qsosWithoutEntity, 0);
}

// Records the reports and asks for a stop once asked `stopAfter` times.
class RecordingProgress final : public IJobProgress {
public:
    explicit RecordingProgress(int stopAfter = -1) : m_stopAfter(stopAfter) {}
    void SetLabel(const std::string& text) override { labels.push_back(text); }
    void SetPosition(int percent) override { positions.push_back(percent); }
    bool StopRequested() const override { return m_stopAfter >= 0 && ++m_asked > m_stopAfter; }

    std::vector<std::string> labels;
    std::vector<int> positions;

private:
    int m_stopAfter;
    mutable std::atomic<int> m_asked{0};
};

TEST(LogCounts, ReportsItsProgressAndStopsWhenAsked) {
    CellStore store;
    std::vector<Row> rows(20000, Row{"20M"});
    FillLogTable(*store.Write(), {"BAND"}, rows);
    RecordingProgress progress;
    ASSERT_TRUE(CountLog(store, progress));
    EXPECT_EQ(progress.labels, (std::vector<std::string>{"Counting QSOs ..."}));
    ASSERT_FALSE(progress.positions.empty());
    EXPECT_EQ(progress.positions.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));

    for (int stopAfter : {0, 100, 19999}) {
        RecordingProgress stopping(stopAfter);
        EXPECT_FALSE(CountLog(store, stopping)) << stopAfter;
    }
}

// ---- The filters a click sets -------------------------------------------------------------

// The rows of `table` that `filter` lets through, parsed as the filter bar parses it.
int Matching(const CellTable& table, const std::string& filter) {
    FilterOptions options;
    options.forms = CountFilterForms(table);
    std::string error;
    std::optional<RowFilter> parsed = RowFilter::Parse(filter, table, options, error);
    EXPECT_TRUE(parsed) << filter << ": " << error;
    if (!parsed) return -1;
    int rows = 0;
    for (int row = 1; row < table.GetRowCount(); ++row)
        rows += parsed->Matches(table, row);
    return rows;
}

// Every number of the counts against the rows its filter shows.
void ExpectEveryFilterShowsItsQsos(const Row& fields, const std::vector<Row>& qsos) {
    CellStore store;
    FillLogTable(*store.Write(), fields, qsos);
    const LogCounts counts = Count(store);
    const auto table = store.Read();
    for (const BandCount& band : counts.bands)
        EXPECT_EQ(Matching(*table, BandFilterText(band)), band.qsos) << BandFilterText(band);
    for (const ModeCount& mode : counts.modes) {
        EXPECT_EQ(Matching(*table, ModeFilterText(mode)), mode.qsos) << ModeFilterText(mode);
        for (const SubmodeCount& submode : mode.submodes) {
            const std::string filter = SubmodeFilterText(mode, submode, counts.columns);
            EXPECT_EQ(Matching(*table, filter), submode.qsos) << filter;
        }
    }
    for (const PeriodCount& year : counts.years)
        EXPECT_EQ(Matching(*table, YearFilterText(year.year)), year.qsos) << year.year;
    for (const PeriodCount& month : counts.months)
        EXPECT_EQ(Matching(*table, MonthFilterText(month.year, month.month)), month.qsos)
            << MonthFilterText(month.year, month.month);
    for (const DxccRow& row : counts.dxcc.rows) {
        EXPECT_EQ(Matching(*table, DxccFilterText(*row.entity, nullptr)), row.all.qsos);
        for (std::size_t b = 0; b < row.bands.size(); ++b) {
            const BandCount* band = nullptr;
            for (const BandCount& count : counts.bands)
                if (count.adif == counts.dxcc.bands[b]) band = &count;
            ASSERT_TRUE(band);
            const std::string filter = DxccFilterText(*row.entity, band);
            EXPECT_EQ(Matching(*table, filter), row.bands[b].qsos) << filter;
        }
    }
}

TEST(CountFilters, EachShowsExactlyTheQsosItsNumberCounts) {
    const Row fields{"BAND", "FREQ", "MODE", "SUBMODE", "QSO_DATE", "DXCC", "LOTW_QSL_RCVD"};
    ExpectEveryFilterShowsItsQsos(fields, {
        {"20m", "14.2", "SSB", "USB", "20231231", "291", "Y"},
        {"20M", "", "ssb", "Usb", "20230101", "291", ""},
        {"", "14,074", "FT8", "", "20240229", "291", ""},   // placed by FREQ beside BAND texts
        {"", "", "", "", "20241301", "230", ""},            // no band, no mode, no date
        {"", "1.84", "CW", "", "20200105", "230", ""},      // only FREQ says 160M
        {"20 m", "14.1", "MFSK", "FT4", "2020-01-05", "1", ""},  // a band text with a blank
        {"x\"y", "", "MFSK", "", "19991231", "0291", ""},   // a quote in a band text
        {"40M*", "7.1", "C*W", "", "19300101", "", ""},     // wildcards are no wildcards here
        {"40M", "7.1", "CW", "", "20311231", "2", "Y"},
    });
}

TEST(CountFilters, GroupTextsAsTheFilterComparesThem) {
    // The upper case of a long s is an S, whose lower case is no long s: counted under one
    // upper-cased text, the two would share a bar whose filter shows only some of its QSOs.
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        GTEST_SKIP() << "no C.UTF-8 locale";
    ExpectEveryFilterShowsItsQsos({"BAND", "MODE", "SUBMODE"}, {
        {"\xC5\xBF", "\xC5\xBF", "\xC5\xBF"}, {"S", "S", "S"}, {"s", "s", "s"},
    });
    const LogCounts counts = Count({"MODE"}, {{"\xC5\xBF"}, {"S"}, {"s"}});
    EXPECT_EQ(Modes(counts), (std::vector<std::string>{"[S] 2: [] 2", "[\xC5\xBF] 1: [] 1"}));
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(CountFilters, ShowTheirQsosWithoutTheFieldsTheyCouldUse) {
    // No BAND field: every band is placed by FREQ; no SUBMODE field: the mode alone.
    ExpectEveryFilterShowsItsQsos({"FREQ", "MODE", "DXCC"}, {
        {"14.2", "SSB", "291"}, {"7.1", "CW", "291"}, {"", "CW", "230"}, {"abc", "CW", "230"},
    });
}

TEST(CountFilters, QuoteAValueOnlyWhenTheFilterWouldReadItOtherwise) {
    const struct {
        const char* value;
        const char* written;
    } cases[] = {
        {"20M", "20M"},
        {"", ""},
        {"20 M", "\"20 M\""},
        {"a\"b", "\"a\"\"b\""},
        {"A=B", "\"A=B\""},
        {"K1*", "\"K1*\""},
        {"<?>", "\"<?>\""},
        {"tab\there", "\"tab\there\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterValue(c.value), c.written) << c.value;
}

TEST(CountFilters, QsoBandTakesOnlyEqualityAndNeedsABandOrFreqField) {
    CellStore store;
    FillLogTable(*store.Write(), {"BAND"}, {{"20M"}});
    FilterOptions options;
    options.forms = CountFilterForms(*store.Read());
    std::string error;
    EXPECT_FALSE(RowFilter::Parse("qso_band>20M", *store.Read(), options, error));
    EXPECT_NE(error.find("only goes with = and !="), std::string::npos) << error;
    EXPECT_TRUE(RowFilter::Parse("QSO_BAND!=20m", *store.Read(), options, error));

    CellStore noBands;
    FillLogTable(*noBands.Write(), {"CALL"}, {{"K1ABC"}});
    options.forms = CountFilterForms(*noBands.Read());
    EXPECT_FALSE(RowFilter::Parse("qso_band=20M", *noBands.Read(), options, error));
}

}  // namespace
