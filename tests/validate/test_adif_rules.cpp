// The ADIF rules on records: what each finds, with its message, and what it leaves alone.
#include <gtest/gtest.h>

#include <QFile>
#include <string>
#include <vector>

#include "ValidationRun.h"
#include "validate/AdifRules.h"

namespace {

using Lines = std::vector<std::string>;

// Table-driven checks of the ADIF rules: a case pairs a one-record log with the exact lines its
// validation must give. ExpectFindings hands each record to FindingLines, which lays it out as a
// log table, runs the Validator over it and formats what it reports. The comparison is of whole
// lists, so a missing, extra, reordered or reworded finding fails the case, and an empty list
// asserts silence. Two later tests pass several records at once, to check what spans rows: counts
// and order. The last one compares the rule table with the README instead of running a validation.
struct RecordCase {
    const char* what;
    // The order of the fields matters: FillLog makes the columns in order of first occurrence, and
    // findings within a row follow the columns. A name given twice keeps only its later value.
    Record record;
    Lines findings;  // "1 FIELD rule: message", in order
};

// Each case gets a table of its own, so no case can change the counts or columns of another. The
// check is an EXPECT, so the cases after a failing one still run.
void ExpectFindings(const std::vector<RecordCase>& cases) {
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The braces make a log of one record, which is why the expected lines start with "1 " and
        // field findings say "1 record has it".
        EXPECT_EQ(FindingLines({c.record}), c.findings);
    }
}

// The cases fix which rule speaks when several could. MODE FT4 with SUBMODE FT4 gives two
// findings, one per field, since the mode is no mode and the submode belongs to MFSK. SUBMODE FT8
// under SSB gives only unlisted-value, without a submode-mode finding beside it. PSK31 as a mode
// is import-only, while USB and FT4 as modes are enumeration findings.
TEST(AdifRules, ModesAndSubmodes) {
    ExpectFindings({
        {"a right pair, in any case", {{"MODE", "mfsk"}, {"SUBMODE", "ft4"}}, {}},
        {"the submode as the mode",
         {{"MODE", "FT4"}, {"SUBMODE", "FT4"}},
         {"1 MODE enumeration: MODE FT4 is not an ADIF mode: it is a SUBMODE of MODE MFSK (MODE MFSK, SUBMODE FT4)",
          "1 SUBMODE submode-mode: SUBMODE FT4 belongs to MODE MFSK, not to MODE FT4"}},
        {"a submode under another mode",
         {{"MODE", "SSB"}, {"SUBMODE", "FT8"}},
         {"1 SUBMODE unlisted-value: SUBMODE FT8 is not a submode: it is a MODE of its own"}},
        {"USB written as the mode",
         {{"MODE", "USB"}},
         {"1 MODE enumeration: MODE USB is not an ADIF mode: it is a SUBMODE of MODE SSB (MODE SSB, SUBMODE USB)"}},
        {"a submode without a mode",
         {{"SUBMODE", "JS8"}},
         {"1 SUBMODE submode-mode: SUBMODE JS8 belongs to MODE MFSK, and the record has no MODE"}},
        {"MFSK alone",
         {{"MODE", "MFSK"}},
         {"1 MODE mode-without-submode: MODE MFSK has no SUBMODE: it names a family of modes (FSQCALL, FST4, FST4W, FT4, ...), "
          "the SUBMODE says which"}},
        {"a retired mode",
         {{"MODE", "PSK31"}},
         {"1 MODE import-only-value: MODE PSK31 is import-only: write MODE PSK, SUBMODE PSK31"}},
        {"a mode nobody knows", {{"MODE", "VARA"}}, {"1 MODE enumeration: MODE VARA is not in ADIF's list of modes"}},
        {"an unknown submode",
         {{"MODE", "MFSK"}, {"SUBMODE", "FT9"}},
         {"1 SUBMODE unlisted-value: SUBMODE FT9 is not in ADIF's list of submodes (ADIF asks for its values)"}},
    });
}

// Messages quote the value as the record has it, so "v" stays lower case although it is matched in
// any case. In the byte strings a \x escape runs on through every hex digit that follows:
// "\xBCrgen" works because r is none, but a name going on with a to f or a digit would need the
// literal split there.
TEST(AdifRules, ValuesOfTheirTypes) {
    ExpectFindings({
        {"a grid square of 5", {{"GRIDSQUARE", "FN42a"}},
         {"1 GRIDSQUARE grid-square: GRIDSQUARE FN42a has 5 characters: a grid square has 2, 4, 6 or 8"}},
        {"CQZ 45", {{"CQZ", "45"}}, {"1 CQZ range: CQZ 45 is outside 1 to 40"}},
        {"K_INDEX 10", {{"K_INDEX", "10"}}, {"1 K_INDEX range: K_INDEX 10 is outside 0 to 9"}},
        {"a Boolean written 0", {{"SWL", "0"}}, {"1 SWL boolean: SWL 0 is not a Boolean: ADIF writes Y or N"}},
        {"a date that never was", {{"QSO_DATE", "19990231"}},
         {"1 QSO_DATE date: QSO_DATE 19990231 is no calendar date: February 1999 has 28 days"}},
        {"a frequency with a comma", {{"FREQ", "14,074"}, {"BAND", "20m"}},
         {"1 FREQ number: FREQ 14,074 is not a number: ADIF writes a decimal point, not a comma"}},
        {"power with its unit", {{"TX_PWR", "100W"}}, {"1 TX_PWR number: TX_PWR 100W is not a number: ADIF writes no unit"}},
        {"a latitude of a longitude", {{"LAT", "E010 30.000"}},
         {"1 LAT location: LAT E010 30.000 is no latitude: it starts with N or S"}},
        {"a QSL status", {{"QSL_RCVD", "X"}}, {"1 QSL_RCVD enumeration: QSL_RCVD X is not one of Y, N, R, I"}},
        {"a retired QSL status", {{"QSL_RCVD", "v"}},
         {"1 QSL_RCVD import-only-value: QSL_RCVD v is import-only: ADIF keeps it for reading old logs"}},
        {"a band that is none", {{"BAND", "20"}}, {"1 BAND enumeration: BAND 20 is not a value of ADIF's Band list"}},
        {"credits", {{"CREDIT_GRANTED", "DXCC:LOTW,WAS"}}, {}},
        {"an old award list", {{"CREDIT_GRANTED", "DXCC_MIXED,WAZ"}}, {"1 CREDIT_GRANTED import-only-value: CREDIT_GRANTED DXCC_MIXED,WAZ is an AwardList, which ADIF keeps for reading old logs; write a CreditList"}},
        {"values in any letter case",
         {{"BAND", "20M"}, {"QSL_SENT", "y"}, {"CONT", "eu"}, {"PROP_MODE", "es"}, {"GRIDSQUARE", "jo62QM"}},
         {}},
        {"blanks only are no value", {{"GRIDSQUARE", " "}, {"TX_PWR", "  "}, {"CQZ", ""}}, {}},
        {"a contest ADIF does not list", {{"CONTEST_ID", "ARRL-FD"}},
         {"1 CONTEST_ID unlisted-value: CONTEST_ID ARRL-FD is not a value of ADIF's Contest_ID list (ADIF asks for its values)"}},
        {"non-ASCII in a name", {{"NAME", "J\xC3\xBCrgen"}},
         {"1 NAME non-ascii: NAME J\xC3\xBCrgen holds '\xC3\xBC', which is not ASCII"}},
        {"non-ASCII and not UTF-8", {{"QTH", "M\xFCnchen"}},
         {"1 QTH non-ascii: QTH M\xFCnchen holds byte 0xFC, which is not ASCII (the value is not UTF-8: judged as bytes)"}},
        {"an international field",
         {{"NAME_INTL", "J\xFCrgen"}},
         {"1 NAME_INTL intl-field: NAME_INTL is an international field, which ADIF allows in ADX files only (1 record has it)",
          "1 NAME_INTL utf-8: NAME_INTL J\xFCrgen is not valid UTF-8"}},
    });
}

// A subdivision is judged only against an entity that is given and has a list: without DXCC, or
// with DXCC 223, even STATE XX passes. CNTY goes the same way, checked for DXCC 6 but not for 291.
// The MY_ fields are paired with each other, so MY_STATE TX is held against MY_DXCC 1. VE_PROV TX
// draws two findings, one for the field itself and one for its value.
TEST(AdifRules, EntitiesAndSubdivisions) {
    ExpectFindings({
        {"an entity that exists, with leading zeros", {{"DXCC", "0291"}, {"STATE", "MA"}}, {}},
        {"an entity code that does not", {{"DXCC", "999"}}, {"1 DXCC enumeration: DXCC 999 is not a DXCC entity code"}},
        {"a deleted entity", {{"DXCC", "2"}},
         {"1 DXCC deleted-value: DXCC 2 is ABU AIL IS., a deleted entity: right only for a QSO made while it counted"}},
        {"a state of another entity",
         {{"DXCC", "291"}, {"STATE", "ON"}},
         {"1 STATE subdivision-entity: STATE ON is not a subdivision of DXCC 291 (UNITED STATES OF AMERICA); it is one of DXCC 1 (CANADA)"}},
        {"a state nobody has",
         {{"DXCC", "291"}, {"STATE", "XX"}},
         {"1 STATE subdivision-entity: STATE XX is not a subdivision of DXCC 291 (UNITED STATES OF AMERICA)"}},
        {"an entity whose subdivisions ADIF does not list", {{"DXCC", "223"}, {"STATE", "XX"}}, {}},
        {"a state without an entity", {{"STATE", "XX"}}, {}},
        {"a subdivision that was, and is again", {{"DXCC", "15"}, {"STATE", "PM"}}, {}},
        {"a deleted subdivision",
         {{"DXCC", "15"}, {"STATE", "UO"}},
         {"1 STATE deleted-value: STATE UO is a deleted subdivision of DXCC 15 (ASIATIC RUSSIA): right only for a QSO made while it counted"}},
        {"my own side", {{"MY_DXCC", "1"}, {"MY_STATE", "TX"}},
         {"1 MY_STATE subdivision-entity: MY_STATE TX is not a subdivision of MY_DXCC 1 (CANADA); it is one of DXCC 291 (UNITED STATES OF AMERICA)"}},
        {"a county of Alaska", {{"DXCC", "6"}, {"CNTY", "AK,Anchorage"}}, {}},
        {"a county Alaska does not have", {{"DXCC", "6"}, {"CNTY", "AK,Middlesex"}},
         {"1 CNTY subdivision-entity: CNTY AK,Middlesex is not a subdivision of DXCC 6 (ALASKA)"}},
        {"US counties, which ADIF does not list", {{"DXCC", "291"}, {"CNTY", "MA,Middlesex"}}, {}},
        {"a province the old way",
         {{"DXCC", "1"}, {"VE_PROV", "TX"}},
         {"1 VE_PROV import-only-field: VE_PROV is import-only: ADIF keeps it for reading old logs; write STATE instead (1 record has it)",
          "1 VE_PROV subdivision-entity: VE_PROV TX is not a subdivision of DXCC 1 (CANADA); it is one of DXCC 291 (UNITED STATES OF AMERICA)"}},
    });
}

// Band edges belong to the band: 14.35 is the top of 20m and 7 the bottom of 40m, and both pass.
// The kHz hint comes from dividing by 1000: 14074 becomes 14.074, which lies in 20m. FREQ without
// BAND is told, FREQ_RX without BAND_RX is not. An invalid BAND silences the comparison, so one
// mistake gives one finding.
TEST(AdifRules, FrequencyAndBand) {
    ExpectFindings({
        {"in its band", {{"BAND", "20M"}, {"FREQ", "14.074"}}, {}},
        {"on its edges", {{"BAND", "20m"}, {"FREQ", "14.35"}, {"BAND_RX", "40m"}, {"FREQ_RX", "7"}}, {}},
        {"in another band", {{"BAND", "20m"}, {"FREQ", "7.074"}},
         {"1 FREQ freq-band: FREQ 7.074 MHz lies in 40m, not in BAND 20m"}},
        {"in no band", {{"BAND", "20m"}, {"FREQ", "14.5"}},
         {"1 FREQ freq-band: FREQ 14.5 MHz is outside BAND 20m (14 to 14.35 MHz)"}},
        {"in kHz", {{"BAND", "20m"}, {"FREQ", "14074"}},
         {"1 FREQ freq-band: FREQ 14074 MHz is outside BAND 20m (14 to 14.35 MHz; 14.074 MHz, written in kHz?)"}},
        {"the receiving side", {{"BAND_RX", "2m"}, {"FREQ_RX", "435.1"}},
         {"1 FREQ_RX freq-band: FREQ_RX 435.1 MHz lies in 70cm, not in BAND_RX 2m"}},
        {"no band", {{"FREQ", "14.074"}}, {"1 FREQ freq-without-band: FREQ 14.074 has no BAND beside it: it lies in 20m"}},
        {"no band, in kHz", {{"FREQ", "14074"}},
         {"1 FREQ freq-outside-bands: FREQ 14074 has no BAND beside it and lies in no band: ADIF writes FREQ in MHz (14.074 MHz would be 20m)"}},
        {"a receiving frequency alone", {{"FREQ_RX", "14.074"}}, {}},
        {"a band that is none: its own finding only", {{"BAND", "20"}, {"FREQ", "7.074"}},
         {"1 BAND enumeration: BAND 20 is not a value of ADIF's Band list"}},
    });
}

// TIME_OFF before TIME_ON counts only when QSO_DATE_OFF names the same day; 2355 to 0010 without
// an end date passes as running over midnight. Times of four and six digits must be brought to one
// form before comparing: as plain numbers 125959 would come after 1300 and be missed, and 1300
// would come before 130000 and be reported wrongly.
TEST(AdifRules, TheQsosStartAndEnd) {
    ExpectFindings({
        {"over midnight, without an end date", {{"QSO_DATE", "20240101"}, {"TIME_ON", "2355"}, {"TIME_OFF", "0010"}}, {}},
        {"over midnight, with it",
         {{"QSO_DATE", "20240101"}, {"TIME_ON", "2355"}, {"QSO_DATE_OFF", "20240102"}, {"TIME_OFF", "0010"}},
         {}},
        {"ending the day before",
         {{"QSO_DATE", "20240102"}, {"QSO_DATE_OFF", "20240101"}},
         {"1 QSO_DATE_OFF qso-end: QSO_DATE_OFF 20240101 is before QSO_DATE 20240102"}},
        {"ending before its start on the same day",
         {{"QSO_DATE", "20240102"}, {"TIME_ON", "1300"}, {"QSO_DATE_OFF", "20240102"}, {"TIME_OFF", "125959"}},
         {"1 TIME_OFF qso-end: TIME_OFF 125959 is before TIME_ON 1300 of the same day (QSO_DATE_OFF 20240102)"}},
        {"seconds against minutes",
         {{"QSO_DATE", "20240102"}, {"TIME_ON", "130000"}, {"QSO_DATE_OFF", "20240102"}, {"TIME_OFF", "1300"}},
         {}},
    });
}

TEST(AdifRules, FieldsThemselvesAreToldOnceWithTheirCount) {
    // USERDEF1 inside a record does not declare SWR as a user field; only the header could, and
    // here it is empty. APP_N1MM_ID passes because of its prefix.
    const std::vector<Record> records = {
        {{"CALL", "K1ABC"}, {"APP_N1MM_ID", "x"}},
        {{"CALL", "K1ABD"}, {"SWR", "1.5"}, {"GUEST_OP", "K1XYZ"}},
        {{"CALL", "K1ABE"}, {"SWR", "1.2"}, {"ADIF_VER", "3.1.6"}, {"USERDEF1", "SWR"}},
    };
    EXPECT_EQ(FindingLines(records),
              (Lines{"2 SWR unknown-field: SWR is not an ADIF field, no APP_ field and no USERDEF of the header (2 records have it)",
                     "2 GUEST_OP import-only-field: GUEST_OP is import-only: ADIF keeps it for reading old logs; write OPERATOR instead (1 record has it)",
                     "3 ADIF_VER header-field: ADIF_VER belongs in the header, not in a record (1 record has it)",
                     "3 USERDEF1 header-field: USERDEF1 belongs in the header, not in a record (1 record has it)"}));
}

TEST(AdifRules, FindingsComeInRowOrderAndColumnOrder) {
    // Several findings in each of several rows, on both sides of the blocks a run is cut into.
    std::vector<Record> records(2500, Record{{"CALL", "K1ABC"}, {"MODE", "SSB"}, {"BAND", "20m"}, {"CQZ", "5"}});
    for (std::size_t r : {0u, 1023u, 1024u, 2499u}) records[r] = {{"CALL", "K1ABC"}, {"MODE", "USB"}, {"BAND", "20"}, {"CQZ", "0"}};
    const Lines lines = FindingLines(records);
    // Four rows with three findings each make 12, which also shows that the other 2496 rows give
    // none. It must be an ASSERT: with more lines the loop's i / 3 would index past the four line
    // numbers.
    ASSERT_EQ(lines.size(), 12u);
    const char* lineNumbers[] = {"1 ", "1024 ", "1025 ", "2500 "};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(lines[i].rfind(lineNumbers[i / 3], 0), 0u);
        EXPECT_NE(lines[i].find((const char*[]){" MODE ", " BAND ", " CQZ "}[i % 3]), std::string::npos);
    }
}

}  // namespace

namespace {

// The check runs one way: a rule without its README row fails, but a row left behind by a removed
// rule goes unnoticed.
TEST(AdifRules, TheReadmeTellsEveryRuleWithItsSeverity) {
    QFile readme(TALLYSCOPE_README);
    // Stops here if the file can't be read, as an empty text would otherwise fail once for every
    // rule.
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const std::string text = readme.readAll().toStdString();
    // The row must match to the blank: the id in backticks, then the severity's name, with single
    // blanks around the bars. Padding the README's table to align its columns would break the
    // match.
    for (const RuleInfo& rule : AdifRuleInfos())
        EXPECT_NE(text.find("| `" + std::string(rule.id) + "` | " + std::string(SeverityName(rule.severity)) + " | "),
                  std::string::npos)
            << rule.id;
}

}  // namespace
