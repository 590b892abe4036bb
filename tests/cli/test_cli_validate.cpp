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

// What one run leaves behind. The two streams stay apart, so a test can demand that one of them is
// empty. An exit of -1 is none of the codes the tests expect (0 to 3, 5 and 6), so a crash cannot
// pass for a result.
struct Outcome {
    int exit = -1;
    std::string out;
    std::string err;
};

// Runs the program to its end and collects its exit code and output. The environment given
// replaces the child's whole environment, so a caller starts from systemEnvironment() and inserts
// into it. With an outputFile the child's standard output goes there and Outcome::out comes back
// empty.
Outcome RunCli(const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
               const QString& outputFile = {}) {
    QProcess process;
    process.setProcessEnvironment(environment);
    // QProcess takes the redirection into account only when it starts the child, so this has to
    // come before start().
    if (!outputFile.isEmpty()) process.setStandardOutputFile(outputFile);
    process.start(TALLYSCOPE_CLI, arguments);
    // EXPECT and not ASSERT: a fatal assertion returns from its function without a value, which
    // one returning an Outcome cannot do.
    EXPECT_TRUE(process.waitForFinished(30000));
    // exitCode() means something only after a normal exit. The streams are copied as bytes, with
    // no decoding, because the expected text holds the lone byte 0xFC.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

// The JSON test compares this path with the document's "file" too, so the program has to repeat it
// just as it was passed.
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

// A finding is six cells parted by tabs: record, field, severity, rule, value, message. Record 0
// stands for the header or the file as a whole. The last line counts records and severities: 9
// errors and 3 warnings make the 12 lines above it.
TEST(CliValidate, TextOneLinePerFindingThenTheCounts) {
    const Outcome run = RunCli({"validate", kFindings});
    EXPECT_EQ(run.exit, 3);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, kFindingsText);
    // Text is the default format, so naming it must not change a byte.
    EXPECT_EQ(RunCli({"validate", "--format", "text", kFindings}).out, kFindingsText);

    // Warnings only: no error, exit 0.
    const Outcome warnings = RunCli({"validate", QString(TALLYSCOPE_FIXTURES) + "/validate/warnings-only.adi"});
    EXPECT_EQ(warnings.exit, 0);
    // The counts choose their own plural: "0 errors" but "1 warning".
    EXPECT_EQ(warnings.out,
              "1\tFREQ\twarning\tfreq-without-band\t14.074\tFREQ 14.074 has no BAND beside it: it lies in 20m\n"
              "2 records, 0 errors, 1 warning\n");
}

// Findings about the file's structure rather than its values. Where no field or value is concerned
// the cell stays empty but keeps its tab, so every line still has six cells.
TEST(CliValidate, WhatTheReaderNoticedOfTheFilesStructure) {
    const Outcome structure = RunCli({"validate", QString(TALLYSCOPE_FIXTURES) + "/validate/structure.adi"});
    EXPECT_EQ(structure.exit, 3);
    EXPECT_EQ(structure.out,
              "0\t\twarning\ttext-after-records\tEnd of log\tThe file goes on after its last record with text that is no record: "
              "End of log\n"
              "1\tCALL\terror\tfield-twice\tW1AX\tCALL is given twice in this record: the later value, W1AX, is not read\n"
              "1\tQSO_DATE\twarning\ttype-indicator\t20240101\tQSO_DATE's tags give it the type N (Number), but QSO_DATE is a "
              "Date (1 record has it)\n"
              "2\tCOMMENT\twarning\tlength-mended\ttnx\tCOMMENT's declared length, 20, reaches over a tag inside it: the value "
              "was ended before the tag\n"
              "3 records, 1 error, 3 warnings\n");
    // The record the file breaks off in still counts: the summary says 2 records, and both
    // findings carry number 2. The missing end is an error, hence exit 3; the mended length is
    // only a warning.
    const Outcome cut = RunCli({"validate", QString(TALLYSCOPE_FIXTURES) + "/validate/cut-short.adi"});
    EXPECT_EQ(cut.exit, 3);
    EXPECT_EQ(cut.out,
              "2\t\terror\trecord-without-eor\t\tThe last record has no <EOR>: the file ends inside it (was it cut short?)\n"
              "2\tNAME\twarning\tlength-mended\tEd\tNAME's declared length, 9, runs past the end of the file\n"
              "2 records, 1 error, 1 warning\n");
}

TEST(CliValidate, JsonOneDocument) {
    const Outcome run = RunCli({"validate", "--format", "json", kFindings});
    EXPECT_EQ(run.exit, 3);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(RunCli({"validate", "--format=json", kFindings}).out, run.out);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    // Fatal, because a document that did not parse gives an empty object, and each check below
    // would then fail on a default value and hide the cause.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << run.out;
    const QJsonObject root = document.object();
    EXPECT_EQ(root["file"].toString(), kFindings);
    EXPECT_EQ(root["adif_version"].toString(), "3.1.6");
    EXPECT_EQ(root["records"].toInt(), 4);
    EXPECT_EQ(root["errors"].toInt(), 9);
    EXPECT_EQ(root["warnings"].toInt(), 3);
    const QJsonObject rules = root["rules"].toObject();
    // "rules" maps a rule to how often it was broken. The fixture breaks twelve different rules
    // once each, so its size equals the number of findings.
    EXPECT_EQ(rules.size(), 12);
    EXPECT_EQ(rules["submode-mode"].toInt(), 1);
    const QJsonArray findings = root["findings"].toArray();
    // Fatal, as the loop below uses the same index for the findings and for the lines of the text.
    ASSERT_EQ(findings.size(), 12);
    // The same findings as the text, field for field; bytes that are not UTF-8 read as the
    // window shows them.
    QStringList lines = QString::fromLatin1(kFindingsText).split('\n');
    // Splitting the text gives 14 entries: the 12 findings, the summary and an empty string after
    // the last line break. Running over the findings leaves the last two alone.
    for (int i = 0; i < findings.size(); ++i) {
        const QJsonObject f = findings[i].toObject();
        // A tab inside a value is written as a backslash and a t in the text, so each real tab is
        // a border between cells and the split gives six.
        const QStringList cells = lines[i].split('\t');
        SCOPED_TRACE(lines[i].toStdString());
        ASSERT_EQ(cells.size(), 6);
        EXPECT_EQ(QString::number(f["line"].toInt()), cells[0]);
        EXPECT_EQ(f["field"].toString(), cells[1]);
        EXPECT_EQ(f["severity"].toString(), cells[2]);
        EXPECT_EQ(f["rule"].toString(), cells[3]);
        // JSON gives the real tab where the text has the two characters, so the text's form is
        // turned back first: a\tb in the COMMENT finding becomes a, tab, b.
        EXPECT_EQ(f["value"].toString(), QString(cells[4]).replace("\\t", "\t"));
        EXPECT_EQ(f["message"].toString(), QString(cells[5]).replace("\\t", "\t"));
    }

    // A clean log: empty arrays and counts, exit 0.
    TempDir dir;
    const std::string clean = dir.File("clean.adi", "<CALL:4>W1AW <BAND:3>20m <MODE:2>CW <EOR>\n");
    const Outcome none = RunCli({"validate", "--format", "json", QString::fromStdString(clean)});
    EXPECT_EQ(none.exit, 0);
    // Compared to the byte, so the layout and line breaks count as well. "notes" is present even
    // at 0, while the text summaries of runs without a profile do not mention it.
    EXPECT_EQ(none.out, "{\"file\": \"" + clean + "\", \"adif_version\": \"3.1.6\", \"records\": 1,\n"
                        " \"profiles\": [],\n \"findings\": [],\n \"errors\": 0, \"warnings\": 0, \"notes\": 0,\n \"rules\": {}}\n");
}

TEST(CliValidate, UsageAndFilesThatCannotBeLoaded) {
    // In turn: no file, an unknown format, an empty format, two files, a format with no file after
    // it, and too many words. Each has to end in exit 2 with nothing on standard output, so a
    // script never takes the usage for findings.
    for (const QStringList& arguments : {QStringList{"validate"}, QStringList{"validate", "--format", "xml", kFindings},
                                         QStringList{"validate", "--format=", kFindings}, QStringList{"validate", "a", "b"},
                                         QStringList{"validate", "--format", "json"}, QStringList{"validate", "a", "b", "c", "d"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Outcome run = RunCli(arguments);
        EXPECT_EQ(run.exit, 2);
        EXPECT_EQ(run.out, "");
        // rfind from position 0 can match only at the start, so this asks whether the error output
        // begins with the usage.
        EXPECT_EQ(run.err.rfind("usage: tallyscope-cli dump FILE", 0), 0u);
    }
    // A file named like an option is a file.
    const Outcome named = RunCli({"validate", "--help"});
    // Exit 1 and not 2: the arguments were in order, but the file could not be loaded.
    EXPECT_EQ(named.exit, 1);
    EXPECT_EQ(named.err, "tallyscope-cli: --help: No such file or directory\nNo valid entries found.\n");
    const Outcome help = RunCli({"--help"});
    EXPECT_NE(help.out.find("validate [--format text|json] [--profile LIST] FILE"), std::string::npos);
    EXPECT_NE(help.out.find("Exit codes of validate, beside 1 and 2:\n  0  "), std::string::npos);
}

// Three records under two station callsigns, W1AW twice and W1AW/P once, so the rules for one
// station per upload or logbook have something to report.
const QString kProfiles = QString(TALLYSCOPE_FIXTURES) + "/validate/profiles.adi";

// The fixture's TQSL configuration as TQSL's updated copy in a home folder of the test's, of a
// version above the installed one's, so that it is the one read.
struct TqslHome {
    // Has to stay above config: members are initialised in the order they are declared, and config
    // is built from home.Path().
    TempDir home;
    std::string config;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    TqslHome() : config(home.Path() + "/.tqsl/config.xml") {
        QByteArray text = ReadFile(QString(TALLYSCOPE_FIXTURES) + "/validate/tqsl/config.xml");
        // The quotes keep the match to a major version of exactly 9. If the fixture no longer had
        // it, nothing would be replaced and the tests expecting version 99.7 would fail.
        text.replace("majorversion=\"9\"", "majorversion=\"99\"");
        EXPECT_TRUE(WriteFile(config, text));
        // Only children started with this environment see the new HOME; the test process keeps its
        // own.
        environment.insert("HOME", QString::fromStdString(home.Path()));
    }
};

// The profiles are asked for as "qrz,lotw" but listed as lotw, then qrz: the program's order
// counts, not the caller's. Profile findings are ordered by record like the others, and three
// errors make the exit 3.
TEST(CliValidate, ProfilesAddTheirFindingsAndSayWhatTheyRead) {
    const TqslHome tqsl;
    const Outcome run = RunCli({"validate", "--profile", "qrz,lotw", kProfiles}, tqsl.environment);
    EXPECT_EQ(run.exit, 3);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "2\tMODE\tnote\tlotw-mode-group\tMFSK\tMODE MFSK, SUBMODE JS8 goes to LoTW as DATA: its confirmations match it "
              "as DATA, not as JS8\n"
              "3\tSTATION_CALLSIGN\terror\tlotw-station\tW1AW/P\tSTATION_CALLSIGN W1AW/P is not W1AW of line 1: one upload is "
              "signed for one station location (W1AW: 2 QSOs, W1AW/P: 1 QSO)\n"
              "3\tSTATION_CALLSIGN\terror\tqrz-station\tW1AW/P\tSTATION_CALLSIGN W1AW/P is not W1AW of line 1: QRZ files each "
              "QSO in the logbook of exactly its STATION_CALLSIGN (W1AW: 2 QSOs, W1AW/P: 1 QSO)\n"
              "3\tCALL\terror\tlotw-call\tK1-AB\tCALL K1-AB is not a callsign TQSL signs: it holds '-'\n"
              "Profiles: lotw (TQSL configuration 99.7, " + tqsl.config + "), qrz\n"
              "3 records, 3 errors, 0 warnings, 1 note\n");
    // The options in any order and form.
    EXPECT_EQ(RunCli({"validate", kProfiles, "--profile=LOTW,qrz", "--format=text"}, tqsl.environment).out, run.out);

    const Outcome json = RunCli({"validate", "--format", "json", "--profile", "lotw,pota", kProfiles}, tqsl.environment);
    EXPECT_EQ(json.exit, 3);
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(json.out), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out;
    const QJsonArray profiles = root["profiles"].toArray();
    // Fatal, because the checks below index both entries.
    ASSERT_EQ(profiles.size(), 2);
    EXPECT_EQ(profiles[0].toObject()["id"].toString(), "lotw");
    EXPECT_EQ(profiles[0].toObject()["tqsl_config"].toObject()["file"].toString().toStdString(), tqsl.config);
    EXPECT_EQ(profiles[0].toObject()["tqsl_config"].toObject()["version"].toString(), "99.7");
    EXPECT_EQ(profiles[1].toObject()["name"].toString(), "POTA");
    // Only lotw reads a TQSL configuration, so only its entry says which one was used.
    EXPECT_FALSE(profiles[1].toObject().contains("tqsl_config"));
    EXPECT_EQ(root["notes"].toInt(), 1);
    EXPECT_EQ(root["rules"].toObject()["pota-park"].toInt(), 1);
    EXPECT_EQ(root["rules"].toObject()["lotw-mode-group"].toInt(), 1);

    // Notes and warnings alone are no error.
    const TempDir dir;
    // The same MFSK and JS8 pair that gives the fixture its lotw-mode-group note, here under a
    // single station callsign, so that no error joins it.
    const std::string js8 = dir.File("js8.adi", "<STATION_CALLSIGN:4>W1AW <CALL:5>K1ABC <QSO_DATE:8>20240101 <TIME_ON:4>1200 "
                                                "<BAND:3>20m <MODE:4>MFSK <SUBMODE:3>JS8 <EOR>\n");
    EXPECT_EQ(RunCli({"validate", "--profile", "lotw", QString::fromStdString(js8)}, tqsl.environment).exit, 0);
}

// Without an updated copy in the home folder, the trustedqsl package's configuration is read.
TEST(CliValidate, TheInstalledTqslConfiguration) {
    // An empty home keeps a TQSL copy of whoever runs the tests from being the one read.
    const TempDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", QString::fromStdString(home.Path()));
    const Outcome run = RunCli({"validate", "--profile", "lotw", kProfiles}, environment);
    // Both outcomes are checked. Without the package the run has to report a lotw-config finding
    // that says what to install; the test is then marked skipped, since the installed file's own
    // path was not exercised.
    if (!QFile::exists("/usr/share/TrustedQSL/config.xml")) {
        EXPECT_NE(run.out.find("\tlotw-config\t"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("install the trustedqsl package"), std::string::npos) << run.out;
        GTEST_SKIP() << "no /usr/share/TrustedQSL/config.xml (package trustedqsl)";
    }
    // The version is left open because it depends on the package installed; only the text around
    // it and the path are fixed.
    EXPECT_NE(run.out.find("\nProfiles: lotw (TQSL configuration "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(", /usr/share/TrustedQSL/config.xml)\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("lotw-config"), std::string::npos) << run.out;
}

TEST(CliValidate, AProfileThatIsNone) {
    // An unknown profile, an empty list, and the option as the last word with no value after it.
    for (const QStringList& arguments : {QStringList{"validate", "--profile", "eqsl", kProfiles},
                                         QStringList{"validate", "--profile=", kProfiles}, QStringList{"validate", kProfiles, "--profile"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Outcome run = RunCli(arguments);
        EXPECT_EQ(run.exit, 2);
        EXPECT_EQ(run.out, "");
        // Searched for anywhere, not only at the start, because a line naming the bad profile may
        // come before the usage, as the next check shows.
        EXPECT_NE(run.err.find("usage: tallyscope-cli dump FILE"), std::string::npos);
    }
    // One unknown name spoils the whole list: lotw is valid here, yet no run takes place and the
    // message names only eqsl.
    EXPECT_EQ(RunCli({"validate", "--profile", "lotw,eqsl", kProfiles}).err.rfind(
                  "tallyscope-cli: --profile: no profile \"eqsl\" (the profiles are lotw, qrz, pota)\nusage: ", 0),
              0u);
    // --help lists every profile.
    const Outcome help = RunCli({"--help"});
    for (const char* profile : {"\n  lotw  LoTW: ", "\n  qrz   QRZ Logbook: ", "\n  pota  POTA: "})
        EXPECT_NE(help.out.find(profile), std::string::npos) << profile;
}

TEST(CliValidate, AFileCutShortAndOutputThatCannotBeWritten) {
    // The fixture is read here only to work out at which byte the simulated failure has to begin.
    QFile file(kFindings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The disk gives up in the third record: the findings of the first two, then exit 5.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The library is preloaded into the child alone and takes its starting offset from the second
    // variable. The offset is looked up from the third record's CALL, so edits to earlier records
    // do not shift the cut.
    environment.insert("LD_PRELOAD", TALLYSCOPE_FAIL_READS);
    environment.insert("TALLYSCOPE_FAIL_READS_FROM", QString::number(bytes.indexOf("<CALL:5>K1ABE")));
    const Outcome cut = RunCli({"validate", kFindings}, environment);
    // Exit 5 although errors were found: a file not read to its end outranks the 3 for errors.
    EXPECT_EQ(cut.exit, 5);
    EXPECT_EQ(cut.err, "tallyscope-cli: " + kFindings.toStdString() +
                           " could not be read to its end; the findings cover what was read\n");
    // One error of the header and four of record 2 make 5. All three of the fixture's warnings
    // belong to records 3 and 4, so none is left.
    EXPECT_NE(cut.out.find("\n2 records, 5 errors, 0 warnings\n"), std::string::npos) << cut.out;

    // Writes to /dev/full fail with "No space left on device". It is not found on every system,
    // hence the check. The plain environment lets the reading succeed, so only the writing fails,
    // and 6 outranks 3 as well.
    if (QFile::exists("/dev/full")) {
        const Outcome full = RunCli({"validate", kFindings}, QProcessEnvironment::systemEnvironment(), "/dev/full");
        EXPECT_EQ(full.exit, 6);
        EXPECT_EQ(full.err, "tallyscope-cli: cannot write the findings: No space left on device\n");
    }
}

}  // namespace
