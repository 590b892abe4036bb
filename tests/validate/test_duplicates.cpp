// Duplicate QSOs: which records are the same QSO (CALL, band, mode, time within the window),
// how the records of one QSO make a group, exact copies, the rule in the validator and the
// filter form dupes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ValidationRun.h"
#include "table/CellStore.h"
#include "table/RowFilter.h"
#include "validate/DuplicateFilter.h"
#include "validate/Duplicates.h"

namespace {

// The three fields the comparison needs from every record come first and `more` is appended behind
// them, so BAND, FREQ, MODE and SUBMODE stay the choice of each test. An empty date or time is
// still put in as a field with an empty value.
Record Qso(std::string call, std::string date, std::string time, std::vector<std::pair<std::string, std::string>> more) {
    Record record{{"CALL", std::move(call)}, {"QSO_DATE", std::move(date)}, {"TIME_ON", std::move(time)}};
    record.insert(record.end(), more.begin(), more.end());
    return record;
}

// A fresh store for each call keeps the logs of two cases apart. The temporary from Write() ends
// with its statement, before Read() is called. The store itself is gone when the function returns,
// so the tests look only at the returned result and not at the table.
Duplicates Find(const std::vector<Record>& records, const DuplicateRule& rule = {}) {
    CellStore cells;
    FillLog(*cells.Write(), records);
    return FindDuplicates(*cells.Read(), rule);
}

// One row of the table below. The sign of `seconds` tells which record is the earlier: 600 means
// the second came ten minutes after the first, -600 ten minutes before it. As -1 is taken for "no
// duplicate", a second record just one second earlier cannot be written as a case.
struct PairCase {
    const char* what;
    Record first;
    Record second;
    DuplicateRule rule;
    int seconds;  // of the second after the first; -1: no duplicate
    bool exact;
};

TEST(Duplicates, TwoRecordsAreOneQsoOrNot) {
    // Band and mode are fixed here, so two records made by this differ in call, date or time only,
    // and a verdict can be traced to that one difference.
    const auto ssb = [](const char* call, const char* date, const char* time) {
        return Qso(call, date, time, {{"BAND", "20m"}, {"MODE", "SSB"}});
    };
    // The first member is the window in minutes, the second compares modes by their group. A case
    // with {} gets the defaults, which act as 15 minutes and no groups: 900 seconds is still a
    // duplicate, 901 is not, and USB and LSB differ.
    const DuplicateRule exactTime{0, false};
    const DuplicateRule group{15, true};
    // Times are differences on the calendar, not of the clock digits: 20240229 2359 to 20240301
    // 0001 is 120 seconds, and a time of four digits has 0 seconds. Records that lack a usable
    // date, time or band are no duplicates even if they agree in every field, as with 20240230 or
    // with FREQ 14074, which lies in no band when read as MHz.
    const PairCase cases[] = {
        {"exactly 15 minutes later", ssb("K1ABC", "20240101", "1200"), ssb("K1ABC", "20240101", "1215"), {}, 900, false},
        {"a second beyond the window", ssb("K1ABC", "20240101", "120000"), ssb("K1ABC", "20240101", "121501"), {}, -1, false},
        {"across midnight", ssb("K1ABC", "20240101", "235500"), ssb("K1ABC", "20240102", "000500"), {}, 600, false},
        {"across a month end in a leap year", ssb("K1ABC", "20240229", "2359"), ssb("K1ABC", "20240301", "0001"), {}, 120, false},
        {"across a year end", ssb("K1ABC", "20231231", "2350"), ssb("K1ABC", "20240101", "0004"), {}, 840, false},
        {"a day apart at the same time", ssb("K1ABC", "20240101", "1200"), ssb("K1ABC", "20240102", "1200"), {}, -1, false},
        {"an earlier record second in the file", ssb("K1ABC", "20240101", "1210"), ssb("K1ABC", "20240101", "1200"), {}, -600, false},
        {"window 0: the same second", ssb("K1ABC", "20240101", "1200"), ssb("K1ABC", "20240101", "120000"), exactTime, 0, false},
        {"window 0: a second later", ssb("K1ABC", "20240101", "120000"), ssb("K1ABC", "20240101", "120001"), exactTime, -1, false},
        {"every field the same", ssb("K1ABC", "20240101", "1200"), ssb("K1ABC", "20240101", "1200"), {}, 0, true},
        {"one field more", ssb("K1ABC", "20240101", "1200"), Qso("K1ABC", "20240101", "1200", {{"BAND", "20m"}, {"MODE", "SSB"}, {"RST_SENT", "59"}}), {}, 0, false},
        {"CALL in another case, with blanks", ssb("K1ABC", "20240101", "1200"), ssb(" k1abc ", "20240101", "1200"), {}, 0, false},
        {"CALL /P is another station", ssb("K1ABC", "20240101", "1200"), ssb("K1ABC/P", "20240101", "1200"), {}, -1, false},
        {"BAND in another case", ssb("K1ABC", "20240101", "1200"), Qso("K1ABC", "20240101", "1201", {{"BAND", "20M"}, {"MODE", "ssb"}}), {}, 60, false},
        {"BAND against the band of FREQ", ssb("K1ABC", "20240101", "1200"), Qso("K1ABC", "20240101", "1201", {{"FREQ", "14.250"}, {"MODE", "SSB"}}), {}, 60, false},
        {"FREQ in another band", ssb("K1ABC", "20240101", "1200"), Qso("K1ABC", "20240101", "1201", {{"FREQ", "7.150"}, {"MODE", "SSB"}}), {}, -1, false},
        {"BAND counts before a FREQ that contradicts it", ssb("K1ABC", "20240101", "1200"), Qso("K1ABC", "20240101", "1201", {{"BAND", "20m"}, {"FREQ", "7.150"}, {"MODE", "SSB"}}), {}, 60, false},
        {"another band", ssb("K1ABC", "20240101", "1200"), Qso("K1ABC", "20240101", "1201", {{"BAND", "40m"}, {"MODE", "SSB"}}), {}, -1, false},
        {"USB and LSB", Qso("K1ABC", "20240101", "1200", {{"BAND", "20m"}, {"MODE", "SSB"}, {"SUBMODE", "USB"}}), Qso("K1ABC", "20240101", "1201", {{"BAND", "20m"}, {"MODE", "SSB"}, {"SUBMODE", "LSB"}}), {}, -1, false},
        {"USB and LSB by group", Qso("K1ABC", "20240101", "1200", {{"BAND", "20m"}, {"MODE", "SSB"}, {"SUBMODE", "USB"}}), Qso("K1ABC", "20240101", "1201", {{"BAND", "20m"}, {"MODE", "SSB"}, {"SUBMODE", "LSB"}}), group, 60, false},
        {"MODE USB as MODE SSB SUBMODE USB", Qso("K1ABC", "20240101", "1200", {{"BAND", "20m"}, {"MODE", "USB"}}), Qso("K1ABC", "20240101", "1201", {{"BAND", "20m"}, {"MODE", "SSB"}, {"SUBMODE", "USB"}}), {}, 60, false},
        {"MODE FT4 as MODE MFSK SUBMODE FT4", Qso("K1ABC", "20240101", "1200", {{"BAND", "20m"}, {"MODE", "FT4"}}), Qso("K1ABC", "20240101", "1201", {{"BAND", "20m"}, {"MODE", "MFSK"}, {"SUBMODE", "FT4"}}), {}, 60, false},
        {"FT8 and FT4", Qso("K1ABC", "20240101", "1200", {{"BAND", "20m"}, {"MODE", "FT8"}}), Qso("K1ABC", "20240101", "1201", {{"BAND", "20m"}, {"MODE", "MFSK"}, {"SUBMODE", "FT4"}}), {}, -1, false},
        {"FT8 and FT4 by group: DATA", Qso("K1ABC", "20240101", "1200", {{"BAND", "20m"}, {"MODE", "FT8"}}), Qso("K1ABC", "20240101", "1201", {{"BAND", "20m"}, {"MODE", "MFSK"}, {"SUBMODE", "FT4"}}), group, 60, false},
        {"SSB and FM by group: PHONE", ssb("K1ABC", "20240101", "1200"), Qso("K1ABC", "20240101", "1201", {{"BAND", "20m"}, {"MODE", "FM"}}), group, 60, false},
        {"DSTAR and SSB by group: PHONE", Qso("K1ABC", "20240101", "1200", {{"BAND", "2m"}, {"MODE", "DSTAR"}}), Qso("K1ABC", "20240101", "1201", {{"BAND", "2m"}, {"MODE", "FM"}}), group, 60, false},
        {"CW and SSB by group", Qso("K1ABC", "20240101", "1200", {{"BAND", "20m"}, {"MODE", "CW"}}), ssb("K1ABC", "20240101", "1201"), group, -1, false},
        {"SSTV and FT8 by group", Qso("K1ABC", "20240101", "1200", {{"BAND", "20m"}, {"MODE", "SSTV"}}), Qso("K1ABC", "20240101", "1201", {{"BAND", "20m"}, {"MODE", "FT8"}}), group, -1, false},
        {"a mode ADIF lacks is a group of its own", Qso("K1ABC", "20240101", "1200", {{"BAND", "20m"}, {"MODE", "VARA"}}), Qso("K1ABC", "20240101", "1201", {{"BAND", "20m"}, {"MODE", "RTTY"}}), group, -1, false},
        {"a mode ADIF lacks, in another case", Qso("K1ABC", "20240101", "1200", {{"BAND", "20m"}, {"MODE", "VARA"}}), Qso("K1ABC", "20240101", "1201", {{"BAND", "20m"}, {"MODE", "vara"}}), {}, 60, false},
        {"no time: not compared", ssb("K1ABC", "20240101", "1200"), ssb("K1ABC", "20240101", ""), {}, -1, false},
        {"no calendar date: not compared", ssb("K1ABC", "20240230", "1200"), ssb("K1ABC", "20240230", "1200"), {}, -1, false},
        {"no band: not compared", Qso("K1ABC", "20240101", "1200", {{"FREQ", "14074"}, {"MODE", "FT8"}}), Qso("K1ABC", "20240101", "1200", {{"FREQ", "14074"}, {"MODE", "FT8"}}), {}, -1, false},
    };
    // The trace puts the name of the case into each failure message; without it a failing line
    // would not tell which pair it came from.
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Duplicates found = Find({c.first, c.second}, c.rule);
        // Both records count here, also in the cases where one of them could not be compared.
        EXPECT_EQ(found.records, 2);
        // There is no entry to look at in these cases, so the loop moves on before byRow[0] is
        // read.
        if (c.seconds == -1) {
            EXPECT_TRUE(found.byRow.empty());
            continue;
        }
        // ASSERT and not EXPECT, because the next lines index the vector: an empty one must end
        // the test here.
        ASSERT_EQ(found.byRow.size(), 1u);
        // The earlier record is kept, whichever row it is in.
        const Duplicate& d = found.byRow[0];
        // `row` is the duplicate and `first` the record it repeats, both counted from 1. For -600
        // (1210, then 1200) row 1 is the duplicate of row 2 and the entry says 600, since the
        // difference is stored without a sign. A difference of 0 falls to the other side: row 2
        // repeats row 1.
        EXPECT_EQ(d.row, c.seconds < 0 ? 1 : 2);
        EXPECT_EQ(d.first, c.seconds < 0 ? 2 : 1);
        EXPECT_EQ(d.seconds, c.seconds < 0 ? -c.seconds : c.seconds);
        EXPECT_EQ(d.exact, c.exact);
    }
}

TEST(Duplicates, AGroupEndsWithTheWindowOfItsFirstRecord) {
    // A QSO at 1200 repeated at 1210, 1220 and 1230: 1220 is beyond 1200's window and starts a
    // group of its own, so a chain of records is never one group longer than the window. The
    // same time twice keeps the record first in the file; other calls stay out.
    const auto at = [](const char* call, const char* time) {
        // Date, band and mode are the same for each record, so the call and the time alone decide
        // the groups.
        return Qso(call, "20240101", time, {{"BAND", "20m"}, {"MODE", "CW"}});
    };
    // By time, K1ABC's rows are 3 (1200), 5 (1210), 1 (1220) and 4 (1230). Row 5 is 600 seconds
    // after row 3 and joins it. Row 1 is 1200 seconds after row 3, more than the 900 allowed, so
    // it is kept, although row 5 is only 600 seconds away. Row 4 then joins row 1.
    const Duplicates found = Find({at("K1ABC", "1220"), at("W1AW", "1200"), at("K1ABC", "1200"), at("K1ABC", "1230"),
                                   at("K1ABC", "1210"), at("W1AW", "1200"), at("K1ABC", ""), at("DL1X", "1205")});
    EXPECT_EQ(found.records, 8);
    // Row 7, whose time is empty. It is still one of the 8 records above.
    EXPECT_EQ(found.notCompared, 1);
    // The entries come in the order of the duplicate's row, not of the group or the time.
    const std::vector<std::vector<int>> expected = {{4, 1, 600}, {5, 3, 600}, {6, 2, 0}};  // row, first, seconds
    ASSERT_EQ(found.byRow.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(found.byRow[i].row, expected[i][0]);
        EXPECT_EQ(found.byRow[i].first, expected[i][1]);
        EXPECT_EQ(found.byRow[i].seconds, expected[i][2]);
    }
    // Groups are counted by kept records that have a duplicate: rows 1, 2 and 3. DL1X in row 8 has
    // none and adds nothing.
    EXPECT_EQ(found.Groups(), 3);
    // Of() is asked with the row of a duplicate and gives a null pointer for other rows, so the
    // pointer is checked before it is followed.
    ASSERT_NE(found.Of(5), nullptr);
    EXPECT_EQ(found.Of(5)->first, 3);
    EXPECT_EQ(found.Of(3), nullptr);  // a kept record
    // Group after group by the kept record's row.
    const std::vector<Duplicate> groups = found.InGroupOrder();
    EXPECT_EQ(groups[0].first, 1);
    EXPECT_EQ(groups[1].first, 2);
    EXPECT_EQ(groups[2].first, 3);
}

TEST(Duplicates, ManyRecordsOfManyStations) {
    // Ten thousand stations each worked three times: a first QSO, the same a minute later
    // (a duplicate) and again the next day (kept). Nothing of one station is taken for another.
    std::vector<Record> records;
    for (int i = 0; i < 10000; ++i) {
        // The number makes each call unique, from K0X to K9999X, while times repeat between
        // stations. Many records thus share date, time, band and mode, and only the call keeps
        // them apart.
        const std::string call = "K" + std::to_string(i) + "X";
        const std::string hour = std::to_string(10 + i % 10);
        // Hours run from 10 to 19 and minutes from 10 to 49, so both have two digits without
        // padding, and `later` is at most minute 50 and stays in the same hour. For i = 39 the
        // times are 1949 and 1950.
        const std::string time = hour + std::to_string(10 + i % 40), later = hour + std::to_string(11 + i % 40);
        // The next day's record stands between the two that belong together, so a duplicate is not
        // the neighbour of the record it repeats.
        records.push_back(Qso(call, "20240101", time, {{"BAND", "20m"}, {"MODE", "FT8"}}));
        records.push_back(Qso(call, "20240102", time, {{"BAND", "20m"}, {"MODE", "FT8"}}));
        records.push_back(Qso(call, "20240101", later, {{"BAND", "20m"}, {"MODE", "FT8"}}));
    }
    const Duplicates found = Find(records);
    ASSERT_EQ(found.byRow.size(), 10000u);
    for (std::size_t i = 0; i < found.byRow.size(); ++i) {
        // Station i fills rows 3i+1 to 3i+3: the first QSO, the next day's, the repeat. For i = 0
        // row 3 repeats row 1, for i = 1 row 6 repeats row 4.
        EXPECT_EQ(found.byRow[i].row, static_cast<int>(3 * i + 3));
        EXPECT_EQ(found.byRow[i].first, static_cast<int>(3 * i + 1));
        EXPECT_EQ(found.byRow[i].seconds, 60);
    }
}

TEST(Duplicates, DifferenceInWords) {
    // Parts that are zero are left out and a part of one is in the singular. 899 is 14 * 60 + 59;
    // 5430 is 3600 + 30 * 60 + 30.
    const std::pair<int, const char*> cases[] = {
        {0, "same time"},           {1, "1 second later"},          {45, "45 seconds later"},
        {60, "1 minute later"},     {180, "3 minutes later"},       {899, "14 minutes 59 seconds later"},
        {3600, "1 hour later"},     {5430, "1 hour 30 minutes 30 seconds later"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(DifferenceText(seconds), text);
}

TEST(Duplicates, TheValidatorWarnsOnTheCallOfEachDuplicate) {
    const std::vector<Record> records = {
        Qso("K1ABC", "20240101", "1200", {{"BAND", "20m"}, {"MODE", "SSB"}}),
        Qso("K1ABC", "20240101", "1200", {{"BAND", "20m"}, {"MODE", "SSB"}}),
        Qso("k1abc", "20240101", "1207", {{"FREQ", "14.250"}, {"MODE", "SSB"}}),
        Qso("W1AW", "20240101", "1200", {{"BAND", "20m"}, {"MODE", "FT4"}}),
        Qso("W1AW", "20240101", "1203", {{"BAND", "20m"}, {"MODE", "MFSK"}, {"SUBMODE", "FT4"}}),
    };
    EXPECT_EQ(FindingLines(records),
              (std::vector<std::string>{
                  "2 CALL duplicate: An exact copy of line 1 (K1ABC 20m SSB)",
                  "3 CALL duplicate: A duplicate of line 1 (k1abc 20m SSB), 7 minutes later",
                  "3 FREQ freq-without-band: FREQ 14.250 has no BAND beside it: it lies in 20m",
                  "4 MODE enumeration: MODE FT4 is not an ADIF mode: it is a SUBMODE of MODE MFSK (MODE MFSK, SUBMODE FT4)",
                  "5 CALL duplicate: A duplicate of line 4 (W1AW 20m FT4), 3 minutes later",
              }));
}

// The rows a filter lets through, by their "Line".
std::vector<std::string> Passing(const CellTable& table, const std::string& text, std::string& error) {
    // The form is made from the table that is filtered and must be in the options before the text
    // is parsed, as the parser learns of `dupes` from there.
    FilterOptions options;
    options.forms = {DuplicateFilterForm(table)};
    std::optional<RowFilter> filter = RowFilter::Parse(text, table, options, error);
    std::vector<std::string> lines;
    // A refused text and a filter that matches nothing both give an empty list; the caller tells
    // them apart by `error`.
    if (!filter) return lines;
    for (const int row : MatchingRows(table, *filter, 1, table.GetRowCount())) lines.push_back(table.GetItemText(row, 0));
    return lines;
}

TEST(Duplicates, TheFilterFormLeavesOutOrKeepsTheDuplicates) {
    CellStore cells;
    FillLog(*cells.Write(), {Qso("K1ABC", "20240101", "1205", {{"BAND", "20m"}, {"MODE", "SSB"}}),
                             Qso("K1ABC", "20240101", "1200", {{"BAND", "20m"}, {"MODE", "SSB"}}),
                             Qso("W1AW", "20240101", "1200", {{"BAND", "20m"}, {"MODE", "SSB"}}),
                             Qso("K1ABC", "20240101", "1210", {{"BAND", "20m"}, {"MODE", "SSB"}})});
    // One read of the store serves every filter below, so they are all judged on the same table.
    const auto table = cells.Read();
    std::string error;
    using Lines = std::vector<std::string>;
    EXPECT_EQ(Passing(*table, "dupes=no", error), (Lines{"2", "3"}));
    EXPECT_EQ(Passing(*table, "DUPES=No", error), (Lines{"2", "3"}));
    EXPECT_EQ(Passing(*table, "dupes!=yes", error), (Lines{"2", "3"}));
    EXPECT_EQ(Passing(*table, "dupes=yes", error), (Lines{"1", "4"}));
    EXPECT_EQ(Passing(*table, "dupes=no CALL=K1*", error), (Lines{"2"}));
    for (const char* refused : {"dupes<no", "dupes=maybe", "dupes="}) {
        // Cleared in each round, so that the message of the text before cannot satisfy the check.
        error.clear();
        EXPECT_TRUE(Passing(*table, refused, error).empty());
        EXPECT_NE(error.find("dupes only goes with =no, =yes, !=no and !=yes."), std::string::npos) << refused << ": " << error;
    }

    // No record here has TIME_ON. The filter is then refused with a reason, where an empty answer
    // alone would look like a log of duplicates.
    CellStore untimed;
    FillLog(*untimed.Write(), {Record{{"CALL", "K1ABC"}, {"BAND", "20m"}, {"MODE", "SSB"}, {"QSO_DATE", "20240101"}}});
    error.clear();
    EXPECT_TRUE(Passing(*untimed.Read(), "dupes=no", error).empty());
    EXPECT_NE(error.find("this log lacks a field the comparison needs"), std::string::npos) << error;
}

}  // namespace
