// tallyscope-cli dupes as a script runs it: its groups in text and in JSON, the window and the
// mode groups, the exit codes (a file cut short and output that cannot be written included),
// and export --where dupes=no, which leaves the duplicates out.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>

#include "support/ProgramRun.h"
#include "support/ScopedEnvironment.h"

namespace {

using Outcome = ProgramOutcome;

// Each test below starts the program through this. Without `outputFile` the standard output comes
// back in `out`; only the /dev/full case names a file.
Outcome RunCli(const QStringList& arguments, const QString& outputFile = {}) {
    return RunProgram(TALLYSCOPE_CLI, arguments, outputFile);
}

// Eight records, which the outputs below cite by their number in the file. Moving or adding one
// shifts those numbers and the counts, and the cut read further down needs the text
// `<CALL:6>DL1XYZ` to stay at the fifth record.
const QString kDupes = QString(TALLYSCOPE_FIXTURES) + "/dupes/dupes.adi";

// The output is compared whole, so the tabs, the blank line after each group and the singular or
// plural of the counts are all part of what a script may rely on.
TEST(CliDupes, AGroupPerBlockThenTheCounts) {
    struct Case {
        QStringList options;
        const char* out;
    };
    const Case cases[] = {
        // Line 3 is line 1 ten minutes later across the month's end, its CALL in lower case
        // with a blank, its band from FREQ; line 4 an exact copy of line 2, line 7 exactly 15
        // minutes after it; line 6 is LSB, not USB; line 8 has no TIME_ON.
        {{},
         "1\tK1ABC\t20m\tUSB\t20240131\t2355\tkept\n"
         "3\tk1abc\t20m\tUSB\t20240201\t0005\t10 minutes later\n"
         "\n"
         "2\tW1AW\t40m\tFT8\t20240201\t0000\tkept\n"
         "4\tW1AW\t40m\tFT8\t20240201\t0000\tsame time, exact copy\n"
         "7\tW1AW\t40m\tFT8\t20240201\t001500\t15 minutes later\n"
         "\n"
         "8 records, 2 groups, 3 duplicates (1 exact copy), 1 not compared\n"},
        {{"--window", "0"},
         "2\tW1AW\t40m\tFT8\t20240201\t0000\tkept\n"
         "4\tW1AW\t40m\tFT8\t20240201\t0000\tsame time, exact copy\n"
         "\n"
         "8 records, 1 group, 1 duplicate (1 exact copy), 1 not compared\n"},
        {{"--window=14"},
         "1\tK1ABC\t20m\tUSB\t20240131\t2355\tkept\n"
         "3\tk1abc\t20m\tUSB\t20240201\t0005\t10 minutes later\n"
         "\n"
         "2\tW1AW\t40m\tFT8\t20240201\t0000\tkept\n"
         "4\tW1AW\t40m\tFT8\t20240201\t0000\tsame time, exact copy\n"
         "\n"
         "8 records, 2 groups, 2 duplicates (1 exact copy), 1 not compared\n"},
        // By group, LSB is USB: line 6 joins line 1, before line 3 as it was made earlier.
        {{"--mode-group"},
         "1\tK1ABC\t20m\tPHONE\t20240131\t2355\tkept\n"
         "6\tK1ABC\t20m\tPHONE\t20240131\t2355\tsame time\n"
         "3\tk1abc\t20m\tPHONE\t20240201\t0005\t10 minutes later\n"
         "\n"
         "2\tW1AW\t40m\tDATA\t20240201\t0000\tkept\n"
         "4\tW1AW\t40m\tDATA\t20240201\t0000\tsame time, exact copy\n"
         "7\tW1AW\t40m\tDATA\t20240201\t001500\t15 minutes later\n"
         "\n"
         "8 records, 2 groups, 4 duplicates (1 exact copy), 1 not compared\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        // The options before or after the file.
        for (const QStringList& arguments : {QStringList{"dupes"} + c.options + QStringList{kDupes},
                                             QStringList{"dupes", kDupes} + c.options}) {
            // Both orders must print the same bytes. The trace names only the options, so a
            // failure in just one order has to be told apart by hand.
            const Outcome run = RunCli(arguments);
            EXPECT_EQ(run.exit, 3);
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out, c.out);
        }
    }

    // Without a group only the line of counts is printed, with no blank line before it, and zero
    // takes the plural.
    const Outcome none = RunCli({"dupes", "--format", "text", QString(TALLYSCOPE_FIXTURES) + "/dupes/none.adi"});
    EXPECT_EQ(none.exit, 0);
    EXPECT_EQ(none.out, "2 records, 0 groups, 0 duplicates (0 exact copies), 0 not compared\n");
}

TEST(CliDupes, JsonOneDocument) {
    const Outcome run = RunCli({"dupes", "--format", "json", "--mode-group", "--window", "20", kDupes});
    EXPECT_EQ(run.exit, 3);
    QJsonParseError error;
    const QJsonObject document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error).object();
    // Text after the document would be a parse error too, so this also proves that nothing else is
    // printed on standard output. The checks below would mean little on the empty object a failed
    // parse gives.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out;
    EXPECT_EQ(document["file"].toString(), kDupes);
    EXPECT_EQ(document["window_minutes"].toInt(), 20);
    EXPECT_TRUE(document["mode_group"].toBool());
    EXPECT_EQ(document["records"].toInt(), 8);
    EXPECT_EQ(document["not_compared"].toInt(), 1);
    EXPECT_EQ(document["group_count"].toInt(), 2);
    EXPECT_EQ(document["duplicates"].toInt(), 4);
    EXPECT_EQ(document["exact_copies"].toInt(), 1);
    const QJsonArray groups = document["groups"].toArray();
    ASSERT_EQ(groups.size(), 2);
    const QJsonObject kept = groups[1].toObject()["kept"].toObject();
    // Compared as a whole object, so a key added to the output fails here, while the order of the
    // keys does not matter. The mode is the group, DATA, and not the FT8 of the record.
    EXPECT_EQ(kept, (QJsonObject{{"line", 2}, {"call", "W1AW"}, {"band", "40m"}, {"mode", "DATA"},
                                 {"qso_date", "20240201"}, {"time_on", "0000"}}));
    const QJsonArray duplicates = groups[1].toObject()["duplicates"].toArray();
    ASSERT_EQ(duplicates.size(), 2);
    EXPECT_EQ(duplicates[0].toObject()["line"].toInt(), 4);
    EXPECT_TRUE(duplicates[0].toObject()["exact"].toBool());
    EXPECT_EQ(duplicates[1].toObject()["line"].toInt(), 7);
    // JSON gives the distance in seconds: 00:00 to 00:15:00 is 900, where the text says 15
    // minutes.
    EXPECT_EQ(duplicates[1].toObject()["seconds"].toInt(), 900);
    EXPECT_FALSE(duplicates[1].toObject()["exact"].toBool());
    EXPECT_EQ(groups[0].toObject()["duplicates"].toArray()[0].toObject()["call"].toString(), "K1ABC");  // line 6

    const QString clean = QString(TALLYSCOPE_FIXTURES) + "/dupes/none.adi";
    const Outcome none = RunCli({"dupes", "--format=json", clean});
    EXPECT_EQ(none.exit, 0);
    // Compared as text to pin the line breaks and the defaults, a window of 15 and no mode groups.
    // The path is pasted in unescaped, so the fixture folder must not contain characters that JSON
    // escapes.
    EXPECT_EQ(none.out, "{\"file\": \"" + clean.toStdString() +
                            "\", \"window_minutes\": 15, \"mode_group\": false, \"records\": 2, \"not_compared\": 0,\n"
                            " \"groups\": [],\n \"group_count\": 0, \"duplicates\": 0, \"exact_copies\": 0}\n");
}

TEST(CliDupes, UsageMissingFieldsAndFilesThatCannotBeRead) {
    // No file, two files, an unknown format, and windows that are negative, carry a unit, are
    // empty, lie one past the limit of 525600 or lack their value.
    for (const QStringList& arguments :
         {QStringList{"dupes"}, QStringList{"dupes", "--window", "-1", kDupes}, QStringList{"dupes", "--window", "5m", kDupes},
          QStringList{"dupes", "--window=", kDupes}, QStringList{"dupes", "--window", "525601", kDupes},
          QStringList{"dupes", "--format", "xml", kDupes}, QStringList{"dupes", kDupes, kDupes},
          QStringList{"dupes", kDupes, "--window"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Outcome run = RunCli(arguments);
        EXPECT_EQ(run.exit, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage: tallyscope-cli dump FILE"), std::string::npos);
    }
    // `rfind` with position 0 matches only at the start, so the message has to come first, with
    // the usage after it.
    EXPECT_EQ(RunCli({"dupes", "--window", "5m", kDupes}).err.rfind("tallyscope-cli: --window: 5m is not a number of minutes from 0 to 525600\n", 0), 0u);

    const Outcome missing = RunCli({"dupes", "/nonexistent/log.adi"});
    EXPECT_EQ(missing.exit, 1);
    EXPECT_EQ(missing.err, "tallyscope-cli: /nonexistent/log.adi: No such file or directory\nNo valid entries found.\n");

    const QString untimed = QString(TALLYSCOPE_FIXTURES) + "/dupes/untimed.adi";
    const Outcome lacking = RunCli({"dupes", untimed});
    EXPECT_EQ(lacking.exit, 4);
    EXPECT_EQ(lacking.out, "");
    // One message names all that is missing; BAND and FREQ are named together because either gives
    // the band.
    EXPECT_EQ(lacking.err, "tallyscope-cli: " + untimed.toStdString() +
                               ": the log has no BAND or FREQ and no TIME_ON, which the comparison of QSOs needs\n");

    // The disk gives up in the fifth record: the duplicates of the first four, then exit 5.
    QFile file(kDupes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Declared outside the block so that the result outlives the two variables, which are meant
    // for this run alone.
    Outcome cut;
    {
        const ScopedEnvVar preload("LD_PRELOAD", TALLYSCOPE_FAIL_READS);
        // Reads fail from the byte where the fifth record's CALL starts, so the four records
        // before it arrive complete. The offset is taken from the file itself and follows edits to
        // the earlier records.
        const ScopedEnvVar from("TALLYSCOPE_FAIL_READS_FROM", QByteArray::number(bytes.indexOf("<CALL:6>DL1XYZ")));
        cut = RunCli({"dupes", kDupes});
    }
    // The failed read outranks the duplicates found, which alone would give 3.
    EXPECT_EQ(cut.exit, 5);
    EXPECT_EQ(cut.err, "tallyscope-cli: " + kDupes.toStdString() +
                           " could not be read to its end; the duplicates are those of what was read\n");
    EXPECT_EQ(cut.out,
              "1\tK1ABC\t20m\tUSB\t20240131\t2355\tkept\n"
              "3\tk1abc\t20m\tUSB\t20240201\t0005\t10 minutes later\n"
              "\n"
              "2\tW1AW\t40m\tFT8\t20240201\t0000\tkept\n"
              "4\tW1AW\t40m\tFT8\t20240201\t0000\tsame time, exact copy\n"
              "\n"
              "4 records, 2 groups, 2 duplicates (1 exact copy), 0 not compared\n");

    // Writing to /dev/full fails with "No space left on device". Where it does not exist only this
    // part is left out, and the help is still checked.
    if (QFile::exists("/dev/full")) {
        const Outcome full = RunCli({"dupes", kDupes}, "/dev/full");
        EXPECT_EQ(full.exit, 6);
        EXPECT_EQ(full.err, "tallyscope-cli: cannot write the duplicates: No space left on device\n");
    }

    const Outcome help = RunCli({"--help"});
    EXPECT_NE(help.out.find("\n       tallyscope-cli dupes [OPTIONS] FILE\n"), std::string::npos);
    EXPECT_NE(help.out.find("\nOptions of dupes:\n  --window MIN  "), std::string::npos);
    EXPECT_NE(help.out.find("Exit codes of dupes, beside 1 and 2:\n  0  no duplicate found\n  3  "), std::string::npos);
}

TEST(CliDupes, ExportLeavesTheDuplicatesOut) {
    const Outcome once = RunCli({"export", "--format", "csv", "--columns", "CALL,TIME_ON", "--where", "dupes=no", kDupes, "-"});
    EXPECT_EQ(once.exit, 0);
    EXPECT_EQ(once.out, "CALL,TIME_ON\r\nK1ABC,2355\r\nW1AW,0000\r\nDL1XYZ,0100\r\nK1ABC,2355\r\nW1AW,\r\n");
    const Outcome only = RunCli({"export", "--format", "csv", "--columns", "CALL", "--where", "dupes=yes", kDupes, "-"});
    EXPECT_EQ(only.out, "CALL\r\nk1abc \r\nW1AW\r\nW1AW\r\n");
    const Outcome refused = RunCli({"export", "--where", "dupes>no", kDupes, "-"});
    EXPECT_EQ(refused.exit, 2);
    EXPECT_NE(refused.err.find("dupes only goes with =no, =yes, !=no and !=yes."), std::string::npos) << refused.err;
}

}  // namespace
