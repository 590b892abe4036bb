// tallyscope-cli check as a script runs it: what it prints on standard output and standard
// error and how it exits, for the fixture of the check's cases and for small logs; the
// reference lists from the folders the program uses.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <string>

#include "support/ProgramRun.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

namespace {

using Outcome = ProgramOutcome;

Outcome RunCli(const QStringList& arguments, const QString& program = TALLYSCOPE_CLI,
               const QString& outputFile = {}) {
    return RunProgram(program, arguments, outputFile);
}

// A log of one QSO per entry, each the fields given, in ADIF.
std::string Log(const std::vector<std::vector<std::pair<std::string, std::string>>>& qsos) {
    std::string log = "For the check tests <EOH>\n";
    for (const auto& qso : qsos) {
        for (const auto& [name, value] : qso)
            log += "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
        log += "<EOR>\n";
    }
    return log;
}

std::vector<std::pair<std::string, std::string>> Qso(const std::string& call,
                                                     const std::string& mode) {
    return {{"CALL", call},
            {"QSO_DATE", "20240102"},
            {"TIME_ON", "1230"},
            {"BAND", "20M"},
            {"MODE", mode}};
}

const char kMarkedSummary[] =
    "A content scan has completed.\n"
    "Invalid cells are marked in the \"Marked Cell\" color.\n";
const char kClean[] = "A content scan has completed.\nNo errors found.\n";

// Each test has a data folder of its own, which starts out missing.
class CliCheckTest : public ::testing::Test {
protected:
    ScopedDataHome m_data;
    TempDir m_files;
};

TEST_F(CliCheckTest, TheFixturesMarkedCellsThenTheMessages) {
    const Outcome run = RunCli({"check", QString(TALLYSCOPE_FIXTURES) + "/check/rules.adi"});
    EXPECT_EQ(run.exit, 3);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "2\tCALL\tK1\n"
              "3\tCALL\t K1 \n"
              "4\tCALL\t\n"
              "7\tMODE\tUSB\n"
              "8\tMODE\tC\n"
              "10\tBAND\t20\n"
              "12\tBAND\t\n"
              "13\tBAND\t\n"
              "15\tFREQ\t14200\n"
              "19\tAPP_X_TIME_ON\t12:30\n"
              "20\tAPP_X_TIME_ON\t123\n"
              "22\tQSO_DATE\t2024-01-02\n"
              "23\tQSO_DATE\t2024010\n"
              "26\tCALL\tK1\n"
              "26\tQSO_DATE\t1.1.2024\n"
              "26\tFREQ\t7100\n" +
                  std::string(kMarkedSummary) +
                  "Frequency should be presented in KHz format.\n"
                  "For example: 14.220 or 1.9049\n"
                  "\n"
                  "Use the Recaster tool to fix this problem.\n");
    // The data folder is looked in, not made.
    EXPECT_FALSE(QFileInfo::exists(m_data.FilePath("Fieldmark")));
}

TEST_F(CliCheckTest, OutputAndExitCodes) {
    const struct {
        const char* name;
        std::string log;
        int exit;
        std::string out;
    } cases[] = {
        {"clean", Log({Qso("W1AW", "CW"), Qso("K1A", "ssb")}), 0, kClean},
        {"marked, with escapes", Log({Qso("\\1", "a\tb"), Qso("W1AW", "CW")}), 3,
         "1\tCALL\t\\\\1\n1\tMODE\ta\\tb\n" + std::string(kMarkedSummary)},
        {"no MODE column",
         Log({{{"CALL", "W1AW"}, {"QSO_DATE", "20240102"}, {"TIME_ON", "1230"}, {"BAND", "20M"}}}),
         4, "The <MODE> column is not found.\n"},
        {"no CALL and no MODE column",
         Log({{{"QSO_DATE", "20240102"}, {"TIME_ON", "1230"}, {"BAND", "20M"}}}), 4,
         "The <CALL> column is not found.\n"},
        {"no time column",
         Log({{{"CALL", "W1AW"}, {"QSO_DATE", "20240102"}, {"BAND", "20M"}, {"MODE", "CW"}}}), 4,
         "Either the <TIME_ON> (or <TIME_OFF>) column is not found.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_files.File("log.adi", QByteArray::fromStdString(c.log));
        const Outcome run = RunCli({"check", QString::fromStdString(path)});
        EXPECT_EQ(run.exit, c.exit);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(CliCheckTest, AFileThatDoesNotLoadAndBadUsage) {
    const QString missing = m_files.FilePath("missing.adi");
    const Outcome notLoaded = RunCli({"check", missing});
    EXPECT_EQ(notLoaded.exit, 1);
    EXPECT_EQ(notLoaded.out, "");
    EXPECT_EQ(notLoaded.err, "tallyscope-cli: " + missing.toStdString() +
                                 ": No such file or directory\nNo valid entries found.\n");
    for (const QStringList& arguments :
         {QStringList{"check"}, QStringList{"check", "a.adi", "b.adi"}}) {
        const Outcome run = RunCli(arguments);
        EXPECT_EQ(run.exit, 2) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(CliCheckTest, OutputThatCannotBeWritten) {
    if (!QFileInfo("/dev/full").isWritable())
        GTEST_SKIP() << "no /dev/full";
    const Outcome run = RunCli({"check", QString(TALLYSCOPE_FIXTURES) + "/check/rules.adi"},
                               TALLYSCOPE_CLI, "/dev/full");
    EXPECT_EQ(run.exit, 6);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
}

// The lists come from the program's folder, the executable's own, and the data folder, as
// the window takes them: Templates.dll beside the program, then modes.fk over its modes; the
// list files count only beside the library.
TEST_F(CliCheckTest, TheListsComeFromTheProgramsFolders) {
    const QString program = m_files.FilePath("bin/tallyscope-cli");
    ASSERT_TRUE(WriteFile(program, ReadFile(TALLYSCOPE_CLI)));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    ASSERT_TRUE(WriteFile(m_data.FilePath("Fieldmark/modes.fk"), " cw \n\nSSB\n"));
    const std::string log = m_files.File(
        "log.adi", QByteArray::fromStdString(Log({Qso("W1AW", "CW"), Qso("W1AW", "FT8")})));
    const QStringList arguments = {"check", QString::fromStdString(log)};

    // No library: the built-in lists, FT8 among them; modes.fk is not looked at.
    const Outcome builtIn = RunCli(arguments, program);
    EXPECT_EQ(builtIn.exit, 0);
    EXPECT_EQ(builtIn.out, kClean);

    ASSERT_TRUE(WriteFile(m_files.FilePath("bin/Templates.dll"),
                          ReadFile(QString(TALLYSCOPE_FIXTURES) + "/pe/lists32.dll")));
    const Outcome fromFiles = RunCli(arguments, program);
    EXPECT_EQ(fromFiles.exit, 3);
    EXPECT_EQ(fromFiles.out, "2\tMODE\tFT8\n" + std::string(kMarkedSummary));
}

}  // namespace
