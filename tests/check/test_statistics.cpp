// The statistics of a log table: which columns they read, how bands, entities and callsigns
// count, the progress and Stop, and the band table the dialog and tallyscope-cli show.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "base/JobProgress.h"
#include "check/DistinctTexts.h"
#include "check/Statistics.h"
#include "support/TableRows.h"
#include "table/CellStore.h"

namespace {

using Row = std::vector<std::string>;


std::optional<LogStatistics> Count(const Row& fields, const std::vector<Row>& qsos) {
    CellStore store;
    FillLogTable(*store.Write(), fields, qsos);
    NoJobProgress progress;
    return CountStatistics(store, progress);
}

// "band qsos entities" for each tally, in the order of the list.
std::vector<std::string> Tallies(const LogStatistics& statistics) {
    std::vector<std::string> out;
    for (const BandTally& tally : statistics.bands)
        out.push_back("[" + tally.band + "] " + std::to_string(tally.qsos) + " " +
                      std::to_string(tally.CountedEntities()));
    return out;
}

// The rows of the band table after the header, cells joined by '|'.
std::vector<std::string> BandTableRows(const std::vector<BandTally>& bands) {
    CellTable table;
    FillBandTable(table, bands);
    std::vector<std::string> rows;
    for (int r = 1; r < table.GetRowCount(); ++r)
        rows.push_back(table.GetItemText(r, 0) + "|" + table.GetItemText(r, 1) + "|" +
                       table.GetItemText(r, 2));
    return rows;
}

TEST(Statistics, TheColumnsTheyNeed) {
    const struct {
        Row fields;
        bool enough;
    } cases[] = {
        {{"CALL", "MODE", "BAND"}, true},
        {{"CALL", "MODE", "FREQ"}, true},
        {{"CALL", "MODE", "FREQ", "BAND", "DXCC"}, true},
        {{"MODE", "BAND", "DXCC"}, false},       // no CALL
        {{"CALL", "BAND", "DXCC"}, false},       // no MODE, although it is never read
        {{"CALL", "MODE", "DXCC"}, false},       // neither FREQ nor BAND
        {{"call", "MODE", "BAND"}, false},       // names compare case-sensitively
        {{" CALL\t", "MODE ", "\nBAND"}, true},  // headers are trimmed
        {{"CALLSIGN", "MODE", "BAND"}, false},   // whole names only
        {{}, false},
    };
    for (const auto& c : cases) {
        CellStore store;
        FillLogTable(*store.Write(), c.fields, {});
        NoJobProgress progress;
        EXPECT_EQ(CountStatistics(store, progress).has_value(), c.enough)
            << ::testing::PrintToString(c.fields);
    }
}

TEST(Statistics, FindsTheLastColumnOfEachNameAfterTheFixedOnes) {
    CellTable table;
    FillLogTable(table, {"BAND", "CALL", "", "MODE", "BAND", "FREQ"}, {});
    table.SetItemText(0, 0, "CALL");  // the fixed column never counts
    const StatisticsColumns columns = FindStatisticsColumns(table);
    EXPECT_EQ(columns.call, 2);
    EXPECT_EQ(columns.mode, 4);
    EXPECT_EQ(columns.band, 5);
    EXPECT_EQ(columns.freq, 6);
    EXPECT_EQ(columns.dxcc, -1);
}

// Each tally as "[band] QSOs entities", in the order the bands first occur.
TEST(Statistics, TalliesPerBand) {
    const struct {
        const char* what;
        Row fields;
        std::vector<Row> qsos;
        std::vector<std::string> tallies;
    } cases[] = {
        {"BAND upper-cased, not trimmed; FREQ then unread",
         {"CALL", "MODE", "BAND", "FREQ"},
         {{"A1", "CW", "20m", "7.0"},
          {"A2", "CW", "20M", ""},
          {"A3", "CW", "20M ", ""},
          {"A4", "CW", "", "14.1"}},
         {"[20M] 2 0", "[20M ] 1 0", "[] 1 0"}},
        {"FREQ in the band plan without a BAND column",
         {"CALL", "MODE", "FREQ"},
         {{"A1", "CW", "14.074"},
          {"A2", "CW", "14,074"},
          {"A3", "CW", "14074"},
          {"A4", "CW", "7.1 MHz"},
          {"A5", "CW", ""},
          {"A6", "CW", "0.475"}},
         {"[20M] 2 0", "[] 3 0", "[40M] 1 0"}},
        {"distinct entities per band",
         {"CALL", "MODE", "BAND", "DXCC"},
         {{"A1", "CW", "20M", "230"},
          {"A2", "CW", "20M", "230"},
          {"A3", "CW", "20M", "291"},
          {"A4", "CW", "40M", "230"}},
         {"[20M] 3 2", "[40M] 1 1"}},
    };
    for (const auto& c : cases) {
        const auto statistics = Count(c.fields, c.qsos);
        ASSERT_TRUE(statistics) << c.what;
        EXPECT_EQ(Tallies(*statistics), c.tallies) << c.what;
    }
}

TEST(Statistics, DistinctCallsignsByTheirExactBytes) {
    const auto statistics = Count({"CALL", "MODE", "BAND"}, {{"DL1ABC", "CW", "20M"},
                                                             {"dl1abc", "CW", "20M"},
                                                             {"DL1ABC", "SSB", "40M"},
                                                             {"", "CW", "20M"},
                                                             {"DL1ABC ", "CW", "20M"}});
    ASSERT_TRUE(statistics);
    EXPECT_EQ(statistics->qsos, 5);
    EXPECT_EQ(statistics->uniqueCallsigns, 3);  // an empty callsign is none
}

TEST(Statistics, DxccTextsReadAsAtoiReadsThem) {
    const struct {
        const char* text;
        int code;  // 0: no entity counts
    } cases[] = {
        {"291", 291},  {" 291", 291},
        {"+291", 291}, {"291abc", 291},
        {"0291", 291}, {"1", 1},
        {"599", 599},  {"600", 0},
        {"0", 0},      {"-5", 0},
        {"", 0},       {"N/A", 0},
        {"x291", 0},   {"99999999999999999999", 0},
    };
    for (const auto& c : cases) {
        const auto statistics =
            Count({"CALL", "MODE", "BAND", "DXCC"}, {{"A1", "CW", "20M", c.text}});
        ASSERT_TRUE(statistics);
        const BandTally& tally = statistics->bands.at(0);
        EXPECT_EQ(tally.CountedEntities(), c.code ? 1 : 0) << '"' << c.text << '"';
        if (c.code) {
            EXPECT_EQ(tally.entities.at(static_cast<std::size_t>(c.code)), 1) << c.text;
        }
    }
}

TEST(Statistics, LongBandTextsStayWhole) {
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    const std::string longer = twenty + "U";
    const auto statistics =
        Count({"CALL", "MODE", "BAND"},
              {{"A1", "CW", twenty}, {"A2", "CW", longer}, {"A3", "CW", "abcdefghijklmnopqrst"}});
    ASSERT_TRUE(statistics);
    EXPECT_EQ(Tallies(*statistics),
              (std::vector<std::string>{"[" + twenty + "] 2 0", "[" + longer + "] 1 0"}));
    EXPECT_EQ(BandTableRows(statistics->bands),
              (std::vector<std::string>{twenty + "|2|", longer + "|1|"}));
}

TEST(Statistics, BandTableRowsInTextOrderWithTheEmptyBandFirst) {
    std::vector<Row> qsos;
    for (const char* band : {"80M", "6M", "40M", "2M", "", "20M", "160M", "10M", "20M"})
        qsos.push_back({"A1", "CW", band, "230"});
    const auto statistics = Count({"CALL", "MODE", "BAND", "DXCC"}, qsos);
    ASSERT_TRUE(statistics);
    EXPECT_EQ(BandTableRows(statistics->bands),
              (std::vector<std::string>{"|1|1", "10M|1|1", "160M|1|1", "20M|2|1", "2M|1|1",
                                        "40M|1|1", "6M|1|1", "80M|1|1"}));
}

TEST(Statistics, BandTableWithoutEntitiesLeavesTheDxccCellsEmpty) {
    const auto statistics =
        Count({"CALL", "MODE", "BAND"}, {{"A1", "CW", "20M"}, {"A2", "CW", "40M"}});
    ASSERT_TRUE(statistics);
    EXPECT_EQ(BandTableRows(statistics->bands), (std::vector<std::string>{"20M|1|", "40M|1|"}));

    CellTable table;
    FillBandTable(table, statistics->bands);
    EXPECT_EQ(table.GetItemText(0, 0), "BAND");
    EXPECT_EQ(table.GetItemText(0, 1), "QSOs");
    EXPECT_EQ(table.GetItemText(0, 2), "DXCC");
    EXPECT_EQ(table.GetFixedRowCount(), 1);
    EXPECT_EQ(table.GetFixedColumnCount(), 0);
    EXPECT_EQ(table.GetColumnCount(), 3);
}

// Records the reports and asks for a stop once it has been asked `stopAfter` times, the
// counting asking once before each row (from several threads for a log of many rows).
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

CellStore& LogOfBands(CellStore& store, int qsos) {
    std::vector<Row> rows;
    for (int i = 0; i < qsos; ++i)
        rows.push_back({"K" + std::to_string(i), "CW", i % 2 ? "40M" : "20M"});
    FillLogTable(*store.Write(), {"CALL", "MODE", "BAND"}, rows);
    return store;
}

TEST(Statistics, ReportsTheShareOfRowsDoneWithItsLabelOnce) {
    std::vector<int> everyPercent;
    for (int percent = 1; percent <= 99; ++percent)
        everyPercent.push_back(percent);
    // With the header, row m of R is 100 * m / R percent: 249 QSOs report before rows 3, 5,
    // 8, ... 248; 9999 QSOs, counted on several threads, before rows 100, 200, ... 9900.
    for (int qsos : {249, 9999}) {
        CellStore store;
        LogOfBands(store, qsos);
        RecordingProgress progress;
        ASSERT_TRUE(CountStatistics(store, progress));
        EXPECT_EQ(progress.labels, (std::vector<std::string>{"Collecting QSOs ..."})) << qsos;
        EXPECT_EQ(progress.positions, everyPercent) << qsos;
    }
}

TEST(Statistics, AStopEndsTheCountingButNotTheQsoCount) {
    CellStore store;
    LogOfBands(store, 1000);  // read by one thread: the stop comes exactly where asked
    for (int stopAfter : {0, 1, 500, 999}) {
        RecordingProgress progress(stopAfter);
        const auto statistics = CountStatistics(store, progress);
        ASSERT_TRUE(statistics);
        EXPECT_EQ(statistics->qsos, 1000);
        int counted = 0;
        for (const BandTally& tally : statistics->bands)
            counted += tally.qsos;
        EXPECT_EQ(counted, stopAfter);
        EXPECT_EQ(statistics->uniqueCallsigns, stopAfter);
    }
}

TEST(Statistics, AStopAmongManyRowsCountsTheRowsBeforeItOneAfterTheOther) {
    // 30000 QSOs, read in blocks on several threads: each with a callsign of its own, on band
    // B0 for the first thousand, B1 for the next, and so on.
    const int qsos = 30000;
    std::vector<Row> rows;
    for (int i = 0; i < qsos; ++i)
        rows.push_back({"K" + std::to_string(i), "CW", "B" + std::to_string(i / 1000)});
    CellStore store;
    FillLogTable(*store.Write(), {"CALL", "MODE", "BAND"}, rows);
    for (int stopAfter : {0, 1000, 12345, 29000}) {
        RecordingProgress progress(stopAfter);
        const auto statistics = CountStatistics(store, progress);
        ASSERT_TRUE(statistics);
        EXPECT_EQ(statistics->qsos, qsos);
        // Exactly the first `counted` QSOs, whatever the threads read beyond them.
        const int counted = statistics->uniqueCallsigns;
        EXPECT_LE(counted, stopAfter);
        std::vector<std::string> expected;
        for (int band = 0; band * 1000 < counted; ++band)
            expected.push_back("[B" + std::to_string(band) + "] " +
                               std::to_string(std::min(1000, counted - band * 1000)) + " 0");
        EXPECT_EQ(Tallies(*statistics), expected) << stopAfter;
    }
}

TEST(DistinctTexts, CountsAsASetDoesThroughItsGrowth) {
    // Texts short enough to sit in the table and longer ones, texts that differ only after
    // their 16th byte, an embedded zero byte and the empty text, each many times.
    std::vector<std::string> texts;
    for (int i = 0; i < 60000; ++i) {
        std::string text = "K" + std::to_string(i % 20011);
        if (i % 3 == 0)
            text = "0123456789ABCDEF" + text;
        if (i % 7 == 0)
            text += std::string(1, '\0') + "x";
        if (i % 1000 == 0)
            text.clear();
        texts.push_back(text);
    }
    DistinctTexts distinct;
    std::set<std::string> expected;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        distinct.Add(texts[i]);
        expected.insert(texts[i]);
        if (i % 9999 == 0) {
            distinct.Flush();
            EXPECT_EQ(distinct.Size(), expected.size()) << "after " << i + 1 << " texts";
        }
    }
    distinct.Flush();
    EXPECT_EQ(distinct.Size(), expected.size());
}

}  // namespace
