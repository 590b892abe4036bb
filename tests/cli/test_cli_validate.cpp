// tallyscope-cli validate as a script runs it: its findings in text and in JSON, the summary,
// and the exit codes, also for a file that cannot be read to its end and output that cannot be
// written.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <string>

#include "support/TempDir.h"

namespace {

struct Outcome {
    int exit = -1;
    std::string out;
    std::string err;
};

Outcome RunCli(const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
               const QString& outputFile = {}) {
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty()) process.setStandardOutputFile(outputFile);
    process.start(TALLYSCOPE_CLI, arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

const QString kFindings = QString(TALLYSCOPE_FIXTURES) + "/validate/findings.adi";

// The fixture's findings: a broken declaration of the header first, then by record and field.
const char kFindingsText[] =
    "0\tUSERDEF3\terror\tuserdef-declaration\tFREQ\tUSERDEF3 declares FREQ, which is an ADIF field\n"
    "2\tQSO_DATE\terror\tdate\t19990231\tQSO_DATE 19990231 is no calendar date: February 1999 has 28 days\n"
    "2\tFREQ\terror\tfreq-band\t7.074\tFREQ 7.074 MHz lies in 40m, not in BAND 20m\n"
    "2\tMODE\terror\tenumeration\tFT4\tMODE FT4 is not an ADIF mode: it is a SUBMODE of MODE MFSK (MODE MFSK, SUBMODE FT4)\n"
    "2\tSUBMODE\terror\tsubmode-mode\tFT4\tSUBMODE FT4 belongs to MODE MFSK, not to MODE FT4\n"
    "3\tFREQ\twarning\tfreq-without-band\t14.074\tFREQ 14.074 has no BAND beside it: it lies in 20m\n"
    "3\tSWR\terror\tnumber\thigh\tSWR high is not a number (USERDEF1 declares it Number)\n"
    "3\tANTENNA\terror\tuserdef-value\tRHOMBIC\tANTENNA RHOMBIC is not one of the values USERDEF2 declares: YAGI, DIPOLE\n"
    "3\tNAME\twarning\tnon-ascii\tJ\xFCrgen\tNAME J\xFCrgen holds byte 0xFC, which is not ASCII (the value is not UTF-8: "
    "judged as bytes)\n"
    "3\tCOMMENT\terror\tcontrol-characters\ta\\tb\tCOMMENT a\\tb holds a tab, in a field of one line\n"
    "4\tSWL\terror\tboolean\t0\tSWL 0 is not a Boolean: ADIF writes Y or N\n"
    "4\tN3FJP_X\twarning\tunknown-field\tz\tN3FJP_X is not an ADIF field, no APP_ field and no USERDEF of the header "
    "(1 record has it)\n"
    "4 records, 9 errors, 3 warnings\n";

TEST(CliValidate, TextOneLinePerFindingThenTheCounts) {
    const Outcome run = RunCli({"validate", kFindings});
    EXPECT_EQ(run.exit, 3);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, kFindingsText);
    EXPECT_EQ(RunCli({"validate", "--format", "text", kFindings}).out, kFindingsText);

    // Warnings only: no error, exit 0.
    const Outcome warnings = RunCli({"validate", QString(TALLYSCOPE_FIXTURES) + "/validate/warnings-only.adi"});
    EXPECT_EQ(warnings.exit, 0);
    EXPECT_EQ(warnings.out,
              "1\tFREQ\twarning\tfreq-without-band\t14.074\tFREQ 14.074 has no BAND beside it: it lies in 20m\n"
              "2 records, 0 errors, 1 warning\n");
}

TEST(CliValidate, JsonOneDocument) {
    const Outcome run = RunCli({"validate", "--format", "json", kFindings});
    EXPECT_EQ(run.exit, 3);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(RunCli({"validate", "--format=json", kFindings}).out, run.out);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << run.out;
    const QJsonObject root = document.object();
    EXPECT_EQ(root["file"].toString(), kFindings);
    EXPECT_EQ(root["adif_version"].toString(), "3.1.6");
    EXPECT_EQ(root["records"].toInt(), 4);
    EXPECT_EQ(root["errors"].toInt(), 9);
    EXPECT_EQ(root["warnings"].toInt(), 3);
    const QJsonObject rules = root["rules"].toObject();
    EXPECT_EQ(rules.size(), 12);
    EXPECT_EQ(rules["submode-mode"].toInt(), 1);
    const QJsonArray findings = root["findings"].toArray();
    ASSERT_EQ(findings.size(), 12);
    // The same findings as the text, field for field; bytes that are not UTF-8 read as the
    // window shows them.
    QStringList lines = QString::fromLatin1(kFindingsText).split('\n');
    for (int i = 0; i < findings.size(); ++i) {
        const QJsonObject f = findings[i].toObject();
        const QStringList cells = lines[i].split('\t');
        SCOPED_TRACE(lines[i].toStdString());
        ASSERT_EQ(cells.size(), 6);
        EXPECT_EQ(QString::number(f["line"].toInt()), cells[0]);
        EXPECT_EQ(f["field"].toString(), cells[1]);
        EXPECT_EQ(f["severity"].toString(), cells[2]);
        EXPECT_EQ(f["rule"].toString(), cells[3]);
        EXPECT_EQ(f["value"].toString(), QString(cells[4]).replace("\\t", "\t"));
        EXPECT_EQ(f["message"].toString(), QString(cells[5]).replace("\\t", "\t"));
    }

    // A clean log: empty arrays and counts, exit 0.
    TempDir dir;
    const std::string clean = dir.File("clean.adi", "<CALL:4>W1AW <BAND:3>20m <MODE:2>CW <EOR>\n");
    const Outcome none = RunCli({"validate", "--format", "json", QString::fromStdString(clean)});
    EXPECT_EQ(none.exit, 0);
    EXPECT_EQ(none.out, "{\"file\": \"" + clean + "\", \"adif_version\": \"3.1.6\", \"records\": 1,\n"
                        " \"findings\": [],\n \"errors\": 0, \"warnings\": 0,\n \"rules\": {}}\n");
}

TEST(CliValidate, UsageAndFilesThatCannotBeLoaded) {
    for (const QStringList& arguments : {QStringList{"validate"}, QStringList{"validate", "--format", "xml", kFindings},
                                         QStringList{"validate", "--format=", kFindings}, QStringList{"validate", "a", "b"},
                                         QStringList{"validate", "--format", "json"}, QStringList{"validate", "a", "b", "c", "d"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Outcome run = RunCli(arguments);
        EXPECT_EQ(run.exit, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("usage: tallyscope-cli dump FILE", 0), 0u);
    }
    // A file named like an option is a file.
    const Outcome named = RunCli({"validate", "--help"});
    EXPECT_EQ(named.exit, 1);
    EXPECT_EQ(named.err, "tallyscope-cli: --help: No such file or directory\nNo valid entries found.\n");
    const Outcome help = RunCli({"--help"});
    EXPECT_NE(help.out.find("validate [--format text|json] FILE"), std::string::npos);
    EXPECT_NE(help.out.find("Exit codes of validate, beside 1 and 2:\n  0  "), std::string::npos);
}

TEST(CliValidate, AFileCutShortAndOutputThatCannotBeWritten) {
    QFile file(kFindings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The disk gives up in the third record: the findings of the first two, then exit 5.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_PRELOAD", TALLYSCOPE_FAIL_READS);
    environment.insert("TALLYSCOPE_FAIL_READS_FROM", QString::number(bytes.indexOf("<CALL:5>K1ABE")));
    const Outcome cut = RunCli({"validate", kFindings}, environment);
    EXPECT_EQ(cut.exit, 5);
    EXPECT_EQ(cut.err, "tallyscope-cli: " + kFindings.toStdString() +
                           " could not be read to its end; the findings cover what was read\n");
    EXPECT_NE(cut.out.find("\n2 records, 5 errors, 0 warnings\n"), std::string::npos) << cut.out;

    if (QFile::exists("/dev/full")) {
        const Outcome full = RunCli({"validate", kFindings}, QProcessEnvironment::systemEnvironment(), "/dev/full");
        EXPECT_EQ(full.exit, 6);
        EXPECT_EQ(full.err, "tallyscope-cli: cannot write the findings: No space left on device\n");
    }
}

}  // namespace
