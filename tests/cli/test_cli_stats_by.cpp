// tallyscope-cli stats --by as a script runs it: the counts of each chart as text and as
// JSON, the confirmation sources, a log without the fields a chart needs, and bad usage.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <algorithm>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>

#include "support/ProgramRun.h"

namespace {

// Seven QSOs, shared by all tests but the one for a missing field; the counts per band, mode and
// year each add up to 7.
const QString kLog = QString(TALLYSCOPE_FIXTURES) + "/stats/charts.adi";

// The log always goes last, so an option left without its value is followed directly by the path.
ProgramOutcome Stats(const QStringList& options, const QString& log = kLog) {
    return RunProgram(TALLYSCOPE_CLI, QStringList{"stats"} + options + QStringList{log});
}

// Bands run from the longest wave to the shortest, with the text "20 M", which is no ADIF band,
// after them. Years without a QSO between the first and the last are printed with 0, and the line
// with an empty key counts the QSOs without a date.
TEST(CliStatsBy, PrintsEachChartsCountsAsLines) {
    // In the DXCC table ALL is not the sum of the bands: 291 is worked on 40M and 20M but counts
    // once, so 2 and 2 give 3. One confirmed band is enough for a C under ALL. Deleted entities
    // stay out of WORKED and CONFIRMED and have totals of their own.
    const struct {
        QStringList options;
        std::string out;
    } cases[] = {
        {{"--by", "band"}, "40M\t2\n20M\t3\n10M\t1\n20 M\t1\n"},
        {{"--by=mode"}, "CW\t\t2\nMFSK\tFT4\t2\nSSB\tLSB\t1\nSSB\tUSB\t1\nFT8\t\t1\n"},
        {{"--by", "year"}, "2017\t1\n2018\t0\n2019\t2\n2020\t0\n2021\t2\n2022\t1\n\t1\n"},
        {{"--by", "dxcc"},
         "DXCC\tENTITY\tDELETED\t40M\t20M\t10M\tALL\n"
         "8\tALDABRA\tY\t\t\tC\tC\n"
         "223\tENGLAND\t\tW\t\t\tW\n"
         "230\tFEDERAL REPUBLIC OF GERMANY\t\t\tC\t\tC\n"
         "291\tUNITED STATES OF AMERICA\t\tC\tC\t\tC\n"
         "WORKED\t\t\t2\t2\t0\t3\n"
         "CONFIRMED\t\t\t1\t2\t0\t2\n"
         "DELETED WORKED\t\t\t0\t0\t1\t1\n"
         "DELETED CONFIRMED\t\t\t0\t0\t1\t1\n"},
        // Only LoTW confirms: the card of 291 on 20M, the eQSL of 230 and the card (V) of
        // Aldabra no longer count.
        {{"--by", "dxcc", "--confirmed-by", "lotw", "--format", "text"},
         "DXCC\tENTITY\tDELETED\t40M\t20M\t10M\tALL\n"
         "8\tALDABRA\tY\t\t\tW\tW\n"
         "223\tENGLAND\t\tW\t\t\tW\n"
         "230\tFEDERAL REPUBLIC OF GERMANY\t\t\tW\t\tW\n"
         "291\tUNITED STATES OF AMERICA\t\tC\tW\t\tC\n"
         "WORKED\t\t\t2\t2\t0\t3\n"
         "CONFIRMED\t\t\t1\t0\t0\t1\n"
         "DELETED WORKED\t\t\t0\t0\t1\t1\n"
         "DELETED CONFIRMED\t\t\t0\t0\t0\t0\n"},
    };
    for (const auto& c : cases) {
        const ProgramOutcome run = Stats(c.options);
        EXPECT_EQ(run.exit, 0) << c.options.join(' ').toStdString();
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, c.out) << c.options.join(' ').toStdString();
    }

    // Every month from the first QSO to the last, then those without a date.
    const ProgramOutcome months = Stats({"--by", "month"});
    EXPECT_EQ(months.exit, 0);
    // Two lines of ten characters each, the second a month without a QSO.
    EXPECT_EQ(months.out.substr(0, 20), "2017-01\t1\n2017-02\t0\n");
    EXPECT_NE(months.out.find("\n2021-12\t2\n2022-01\t1\n\t1\n"), std::string::npos);
    // January 2017 to January 2022 is 5 * 12 + 1 = 61 months, plus the line without a date.
    EXPECT_EQ(std::count(months.out.begin(), months.out.end(), '\n'), 61 + 1);
}

// Uses EXPECT because the ASSERT macros only work in functions that return void. After a failed
// parse the caller gets an empty object, and its own checks fail as well.
QJsonObject Json(const QStringList& options) {
    const ProgramOutcome run = Stats(QStringList{"--format", "json"} + options);
    EXPECT_EQ(run.exit, 0) << run.err;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out;
    return document.object();
}

TEST(CliStatsBy, GivesTheSameNumbersAsJson) {
    const QJsonObject bands = Json({"--by", "band"});
    EXPECT_EQ(bands["qsos"].toInt(), 7);
    const QJsonArray bandList = bands["bands"].toArray();
    ASSERT_EQ(bandList.size(), 4);
    // `placedByFreq` is the part of `qsos` whose band came from FREQ: one of the three here.
    EXPECT_EQ(bandList[1].toObject(), (QJsonObject{{"band", "20M"}, {"adifBand", true},
                                                   {"qsos", 3}, {"placedByFreq", 1}}));
    EXPECT_EQ(bandList[3].toObject()["adifBand"], false);

    const QJsonArray modes = Json({"--by", "mode"})["modes"].toArray();
    // Four entries for the five lines of the text: LSB and USB are submodes within one SSB entry,
    // whose count is their sum.
    ASSERT_EQ(modes.size(), 4);
    EXPECT_EQ(modes[2].toObject()["mode"], "SSB");
    EXPECT_EQ(modes[2].toObject()["qsos"], 2);
    // CW without a submode reads as null, not as an empty string.
    EXPECT_EQ(modes[0].toObject()["submodes"].toArray()[0].toObject()["submode"], QJsonValue());

    const QJsonObject years = Json({"--by", "year"});
    // 2017 to 2022, the empty years included; the QSO without a date is counted apart and is no
    // entry of the list.
    EXPECT_EQ(years["years"].toArray().size(), 6);
    EXPECT_EQ(years["withoutDate"], 1);
    EXPECT_EQ(Json({"--by", "month"})["months"].toArray()[0].toObject()["month"], "2017-01");

    const QJsonObject dxcc = Json({"--by", "dxcc", "--confirmed-by", "qsl,eqsl"});
    EXPECT_EQ(dxcc["confirmedBy"], (QJsonArray{"qsl", "eqsl"}));
    // The text table has no line for this QSO; only the JSON shows it.
    EXPECT_EQ(dxcc["withoutEntity"], 1);
    // Entities are ordered by their DXCC number: 8, 223, 230, 291.
    const QJsonObject usa = dxcc["entities"].toArray()[3].toObject();
    EXPECT_EQ(usa["name"], "UNITED STATES OF AMERICA");
    // `confirmedBy` names the sources found in the log, even those not asked for. LoTW confirms
    // 40M, but only qsl and eqsl count here, so `confirmed` is false.
    EXPECT_EQ(usa["bands"].toObject()["40M"].toObject(),
              (QJsonObject{{"qsos", 1}, {"confirmed", false}, {"confirmedBy", QJsonArray{"lotw"}}}));
    // The card for 291 and the eQSL for 230 make 2 confirmed; England is only worked, and the card
    // for Aldabra goes to the deleted ones.
    EXPECT_EQ(dxcc["totals"].toObject()["all"].toObject(),
              (QJsonObject{{"worked", 3}, {"confirmed", 2}, {"deletedWorked", 1},
                           {"deletedConfirmed", 1}}));
}

// The message goes to standard error and standard output stays empty, so a script never takes it
// for counts.
TEST(CliStatsBy, NamesTheFieldsALogLacks) {
    const QString bandsOnly = QString(TALLYSCOPE_FIXTURES) + "/stats/no-mode.adi";
    const ProgramOutcome run = Stats({"--by", "mode"}, bandsOnly);
    EXPECT_EQ(run.exit, 4);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tallyscope-cli: " + bandsOnly.toStdString() + ": the log has no MODE field\n");
}

TEST(CliStatsBy, BadUsageGivesTheUsage) {
    // `card` is refused because the source is called `qsl`. With `--by` alone, the path of the log
    // stands where the chart's name belongs.
    const QStringList cases[] = {
        {"--by", "call"},          {"--by"},
        {"--format", "json"},      // --format goes with --by
        {"--by", "band", "--format", "xml"},
        {"--by", "dxcc", "--confirmed-by", "card"},
        {"--by", "band", "--bogus", "x"},
    };
    for (const QStringList& options : cases) {
        const ProgramOutcome run = Stats(options);
        EXPECT_EQ(run.exit, 2) << options.join(' ').toStdString();
        EXPECT_EQ(run.out, "");
        // The usage comes first, with no message in front of it.
        EXPECT_EQ(run.err.substr(0, 7), "usage: ");
    }
}

}  // namespace
