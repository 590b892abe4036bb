// The services' profiles, rule by rule: LoTW's judged with the fixture's TQSL configuration (its
// satellites' and entities' dates and zones are the fixture's, not today's LoTW's), QRZ's and
// POTA's; the choice of profiles by name; the README's rule tables.
#include <gtest/gtest.h>

#include <QFile>

#include "ProfileRun.h"
#include "support/TempDir.h"

namespace {

using Lines = std::vector<std::string>;

// A record LoTW, QRZ and POTA all take, with `changes` made: a value replaced (or, empty,
// taken out) or a field added at the end.
Record With(std::vector<std::pair<std::string, std::string>> changes) {
    // The base must stay free of findings under all three profiles: cases here expect exact lists,
    // so a fault in this record would show up in nearly every one of them. FREQ 14.074 fits BAND
    // 20m, and MY_SIG with MY_SIG_INFO names the park that POTA's rules ask for.
    Record record = {{"STATION_CALLSIGN", "W1AW"}, {"CALL", "K1ABC"}, {"BAND", "20m"}, {"FREQ", "14.074"},
                     {"MODE", "FT8"}, {"QSO_DATE", "20240101"}, {"TIME_ON", "1200"}, {"MY_SIG", "POTA"},
                     {"MY_SIG_INFO", "K-0001"}};
    for (auto& [name, value] : changes) {
        // The field is looked up afresh for each change, because erase and emplace_back can
        // invalidate an iterator kept from the change before. Changes therefore apply in the order
        // given, each to the record as the earlier ones left it.
        const auto at = std::find_if(record.begin(), record.end(), [&](const auto& f) { return f.first == name; });
        // A field the record does not hold is added even when its value is empty: taking out only
        // works on a field that is there.
        if (at == record.end()) record.emplace_back(name, value);
        else if (value.empty()) record.erase(at);
        else at->second = value;
    }
    return record;
}

// One log and all that a profile should say about it. The records are numbered from 1 by their
// place in the case, and 0 stands for the log as a whole.
struct Case {
    const char* what;
    std::vector<Record> records;
    // Whole lines, as record number, field, rule id and message. An empty list demands that
    // nothing is found.
    Lines findings;
};

// Each case is judged as a log of its own, so rules that compare records, such as lotw-station or
// pota-one-park, see only the records of that case. The order of records inside a case matters for
// them, the order of the cases does not.
void ExpectFindings(const ServiceProfile& profile, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two lists must agree in number, order and wording, so an extra finding from another
        // rule of the same profile fails the case too. EXPECT lets the remaining cases run after a
        // failure.
        EXPECT_EQ(ProfileFindingLines(c.records, {&profile}), c.findings);
    }
}

TEST(LotwProfile, RequiredFieldsCallsignsAndDates) {
    // Today is fixed at 20250601 for these runs, as the expected text shows: 20250602 is refused
    // and 20250601 itself passes, so the limit is strictly after today. BAND and FREQ stand in for
    // each other, so the record without both gets one finding, filed under BAND. The list is not
    // const because the callsign cases are added to it below.
    std::vector<Case> cases = {
        {"a record LoTW takes", {With({})}, {}},
        {"no TIME_ON, neither BAND nor FREQ",
         {With({}), With({{"TIME_ON", ""}, {"BAND", ""}, {"FREQ", ""}})},
         {"2 BAND lotw-required: BAND or FREQ is missing: LoTW takes no QSO without it",
          "2 TIME_ON lotw-required: TIME_ON is missing: LoTW takes no QSO without it"}},
        {"FREQ alone will do", {With({{"BAND", ""}})}, {}},
        {"a QSO of tomorrow", {With({{"QSO_DATE", "20250602"}})},
         {"1 QSO_DATE lotw-future-date: QSO_DATE 20250602 is after today (20250601, UTC): LoTW takes no QSO from the future"}},
        {"a QSO of today", {With({{"QSO_DATE", "20250601"}})}, {}},
    };
    // A callsign gets one finding with one reason, even where several would fit: 123 has no letter
    // and also starts with 1 without being 1A, 1M or 1S, and it is the missing letter that is
    // told. K1 has a letter and a digit, so only its length is at fault. Lower case and parts
    // around a / are accepted, as k1abc and F/K1ABC show, but each part must hold something.
    const struct {
        const char* call;
        // The text must match the end of the finding's message word for word, since the expected
        // line is put together from it.
        const char* fault;  // empty: TQSL signs it
    } calls[] = {
        {"k1abc", ""}, {"F/K1ABC", ""}, {"K1ABC/P", ""}, {"1A0KM", ""}, {"1S1A", ""}, {"3DA0RU", ""},
        {"K1-AB", "it holds '-'"},
        {"K1 AB", "it holds a character other than A-Z, 0-9 and /"},
        {"K1", "it has fewer than 3 characters"},
        {"KAB", "it has no digit"},
        {"123", "it has no letter"},
        {"/K1AB", "a part around a / is empty"},
        {"K1AB/", "a part around a / is empty"},
        {"K1//AB", "a part around a / is empty"},
        {"0K1AB", "it starts with 0"},
        {"Q1AB", "it starts with Q"},
        {"1B1AB", "it starts with 1, which only 1A, 1M and 1S may"},
    };
    // Each callsign becomes a case of its own, named after itself in the trace. The other fields
    // are the base record's, so CALL alone can cause a finding, and the message repeats the
    // callsign as it was written. An empty fault starts with the terminating zero, which makes the
    // condition false and the expected list empty.
    for (const auto& c : calls)
        cases.push_back({c.call, {With({{"CALL", c.call}})},
                         *c.fault ? Lines{"1 CALL lotw-call: CALL " + std::string(c.call) + " is not a callsign TQSL signs: " + c.fault}
                                  : Lines{}});
    ExpectFindings(LotwProfile(), cases);
}

// The SUBMODE decides where there is one. MFSK with FT4 passes because FT4 is known as itself,
// while bare MFSK is reported as becoming DATA. Only when the map lacks the submode does the MODE
// count, and then the finding is lotw-submode.
TEST(LotwProfile, ModesByTheModeMap) {
    // One record gets one mode finding at most in these cases. MFSK with FST4W ends as DATA as
    // well, yet it is told only by lotw-submode and not a second time by lotw-mode-group. ROS with
    // ROS-HF finds neither name in the map, so nothing is left to sign it as, and lotw-mode names
    // both.
    ExpectFindings(LotwProfile(), {
        {"modes of the map, as ADIF writes them and as old logs do",
         {With({}), With({{"MODE", "SSB"}, {"SUBMODE", "USB"}}), With({{"MODE", "USB"}}), With({{"MODE", "FT4"}}),
          With({{"MODE", "PSK31"}}), With({{"MODE", "MFSK"}, {"SUBMODE", "FT4"}})},
         {}},
        {"a mode of LoTW's own, as its reports write it", {With({{"MODE", "DATA"}})}, {}},
        {"a mode nobody has", {With({{"MODE", "VARA"}})},
         {"1 MODE lotw-mode: MODE VARA is not in LoTW's mode map: TQSL does not sign the QSO"}},
        {"neither mode nor submode in the map", {With({{"MODE", "ROS"}, {"SUBMODE", "ROS-HF"}})},
         {"1 MODE lotw-mode: MODE ROS, SUBMODE ROS-HF is not in LoTW's mode map: TQSL does not sign the QSO"}},
        {"a submode the map lacks, under a mode it has", {With({{"MODE", "MFSK"}, {"SUBMODE", "FST4W"}})},
         {"1 SUBMODE lotw-submode: SUBMODE FST4W is not in LoTW's mode map: LoTW can take the QSO only as MODE MFSK, which "
          "is DATA for it"}},
        {"JS8 and bare MFSK become DATA", {With({{"MODE", "MFSK"}, {"SUBMODE", "JS8"}}), With({{"MODE", "MFSK"}})},
         {"1 MODE lotw-mode-group: MODE MFSK, SUBMODE JS8 goes to LoTW as DATA: its confirmations match it as DATA, not as JS8",
          "2 MODE lotw-mode-group: MODE MFSK goes to LoTW as DATA: its confirmations match it as DATA, not as MFSK"}},
    });
}

// The fixture holds fewer bands than LoTW has: 15m is missing, which is why BAND_RX 15m is refused
// and 21.074 without a BAND lies in no band. Adding that band to the fixture would change both
// expectations.
TEST(LotwProfile, BandsAndFrequencies) {
    // Both edges belong to the band: 7.3 is the top of 40M and 144 the bottom of 2M. The kHz hint
    // appears only if a thousandth of the value fits: 14074 becomes 14.074, inside 20M, but 14.4
    // becomes 0.0144 and gets no hint. An unknown band has no edges to compare with, so 8m with
    // 40.68 gives only the band finding. BAND_RX is paired with FREQ_RX, not with FREQ. A value
    // that is no number, such as 14,074, is passed over here.
    ExpectFindings(LotwProfile(), {
        {"a band LoTW does not know, sent and received",
         {With({{"BAND", "8m"}, {"FREQ", "40.68"}}), With({{"BAND_RX", "15m"}})},
         {"1 BAND lotw-band: BAND 8m is not a band LoTW knows", "2 BAND_RX lotw-band: BAND_RX 15m is not a band LoTW knows"}},
        {"on the band's edges, in any letter case", {With({{"BAND", "40M"}, {"FREQ", "7.3"}}), With({{"BAND", "2m"}, {"FREQ", "144"}})}, {}},
        {"outside the band's edges",
         {With({{"FREQ", "14.4"}}), With({{"FREQ", "14074"}}), With({{"BAND_RX", "70cm"}, {"FREQ_RX", "145.9"}})},
         {"1 FREQ lotw-freq-band: FREQ 14.4 MHz is outside LoTW's 20M (14 to 14.35 MHz): TQSL leaves it out of the QSO it signs",
          "2 FREQ lotw-freq-band: FREQ 14074 MHz is outside LoTW's 20M (14 to 14.35 MHz; 14.074 MHz, written in kHz?): TQSL "
          "leaves it out of the QSO it signs",
          "3 FREQ_RX lotw-freq-band: FREQ_RX 145.9 MHz is outside LoTW's 70CM (420 to 450 MHz): TQSL leaves it out of the QSO "
          "it signs"}},
        {"a frequency without a band that LoTW can tell", {With({{"BAND", ""}, {"FREQ", "432.1"}})}, {}},
        {"a frequency without a band that LoTW cannot tell",
         {With({{"BAND", ""}, {"FREQ", "14074"}}), With({{"BAND", ""}, {"FREQ", "21.074"}})},
         {"1 FREQ lotw-freq-without-band: FREQ 14074 MHz lies in none of LoTW's bands, and the record has no BAND: LoTW cannot "
          "tell its band (written in kHz? 14.074 MHz would be 20M)",
          "2 FREQ lotw-freq-without-band: FREQ 21.074 MHz lies in none of LoTW's bands, and the record has no BAND: LoTW cannot "
          "tell its band"}},
        {"no number: ADIF's rules tell", {With({{"FREQ", "14,074"}})}, {}},
    });
}

// PROP_MODE SAT and SAT_NAME need each other, and each half missing has its own rule, filed under
// the field that is present. Letter case does not matter for either, as sat with ao-91 shows.
TEST(LotwProfile, PropagationAndSatellites) {
    // The last day of a satellite still counts: AO-40 ends on 2004-01-25, and the QSO of 20040125
    // gives no finding. AO-91 has no end date, so its message names only the start. AO91 lacks
    // just the hyphen of a known name and gets that name as a suggestion, while XX-1 resembles
    // none and gets no suggestion.
    ExpectFindings(LotwProfile(), {
        {"a satellite QSO as LoTW takes it", {With({{"PROP_MODE", "sat"}, {"SAT_NAME", "ao-91"}})}, {}},
        {"a propagation mode LoTW does not have", {With({{"PROP_MODE", "RPT"}})},
         {"1 PROP_MODE lotw-prop-mode: PROP_MODE RPT is not one of LoTW's propagation modes: EME, ES, SAT"}},
        {"SAT without the satellite, the satellite without SAT",
         {With({{"PROP_MODE", "SAT"}}), With({{"SAT_NAME", "AO-91"}})},
         {"1 PROP_MODE lotw-sat-name-missing: PROP_MODE SAT without SAT_NAME: LoTW needs the satellite's name",
          "2 SAT_NAME lotw-sat-mode: SAT_NAME AO-91 without PROP_MODE SAT: LoTW matches a satellite QSO by both"}},
        {"a satellite LoTW does not know",
         {With({{"PROP_MODE", "SAT"}, {"SAT_NAME", "AO91"}}), With({{"PROP_MODE", "SAT"}, {"SAT_NAME", "XX-1"}})},
         {"1 SAT_NAME lotw-sat-name: SAT_NAME AO91 is not a satellite LoTW knows (it knows AO-91)",
          "2 SAT_NAME lotw-sat-name: SAT_NAME XX-1 is not a satellite LoTW knows"}},
        {"a QSO outside the satellite's dates",
         {With({{"PROP_MODE", "SAT"}, {"SAT_NAME", "AO-40"}, {"QSO_DATE", "20100101"}}),
          With({{"PROP_MODE", "SAT"}, {"SAT_NAME", "AO-91"}, {"QSO_DATE", "20170101"}}),
          With({{"PROP_MODE", "SAT"}, {"SAT_NAME", "AO-40"}, {"QSO_DATE", "20040125"}})},
         {"1 SAT_NAME lotw-sat-date: SAT_NAME AO-40 counts for LoTW from 2000-11-16 to 2004-01-25, not on QSO_DATE 20100101",
          "2 SAT_NAME lotw-sat-date: SAT_NAME AO-91 counts for LoTW from 2017-11-23, not on QSO_DATE 20170101"}},
    });
}

// The station is STATION_CALLSIGN, and OPERATOR only where that is missing: OPERATOR K1XYZ beside
// W1AW is no second station. Every record is held against the first one's station, so the third
// record, back at W1AW, is not reported. The counts in brackets cover the whole log.
TEST(LotwProfile, TheStationSide) {
    // An entity's end date is the first day that no longer counts, unlike a satellite's: ABU AIL
    // fails on 19910331 itself. Zones are judged by the narrowest place known, so CQ zone 5 fits
    // entity 291 but not its state CA, which has only 3; they are read as numbers, so 08 is 8. A
    // county may carry its state in front, as MA,middlesex, or take it from MY_STATE. A state
    // without MY_DXCC, or under an entity without a list, cannot be judged and gives nothing.
    ExpectFindings(LotwProfile(), {
        {"one station, written by STATION_CALLSIGN or by OPERATOR",
         {With({}), With({{"STATION_CALLSIGN", ""}, {"OPERATOR", "w1aw"}}), With({{"OPERATOR", "K1XYZ"}})},
         {}},
        {"a second station in the file",
         {With({}), With({{"STATION_CALLSIGN", "W1AW/P"}}), With({})},
         {"2 STATION_CALLSIGN lotw-station: STATION_CALLSIGN W1AW/P is not W1AW of line 1: one upload is signed for one "
          "station location (W1AW: 2 QSOs, W1AW/P: 1 QSO)"}},
        {"an entity on a day it counts, and on days it does not",
         {With({{"MY_DXCC", "2"}, {"QSO_DATE", "19900101"}}), With({{"MY_DXCC", "2"}, {"QSO_DATE", "19910331"}}),
          With({{"MY_DXCC", "1"}, {"QSO_DATE", "19400101"}}), With({{"MY_DXCC", "3"}})},
         {"2 MY_DXCC lotw-my-dxcc: MY_DXCC 2 (ABU AIL ISLANDS (DELETED)) counts for LoTW only before 1991-03-31, not on "
          "QSO_DATE 19910331",
          "3 MY_DXCC lotw-my-dxcc: MY_DXCC 1 (CANADA) counts for LoTW only from 1945-11-15, not on QSO_DATE 19400101",
          "4 MY_DXCC lotw-my-dxcc: MY_DXCC 3 is no DXCC entity LoTW knows"}},
        {"subdivisions LoTW has",
         {With({{"MY_DXCC", "291"}, {"MY_STATE", "ma"}, {"MY_CNTY", "MA,middlesex"}}),
          With({{"MY_DXCC", "6"}, {"MY_STATE", "AK"}, {"MY_CNTY", "AK,Anchorage"}}),
          With({{"MY_DXCC", "1"}, {"MY_STATE", "PQ"}})},
         {}},
        {"subdivisions it does not have",
         {With({{"MY_DXCC", "291"}, {"MY_STATE", "XX"}}), With({{"MY_DXCC", "291"}, {"MY_STATE", "MA"}, {"MY_CNTY", "MA,Essex"}}),
          With({{"MY_DXCC", "6"}, {"MY_STATE", "AK"}, {"MY_CNTY", "Middlesex"}})},
         {"1 MY_STATE lotw-my-subdivision: MY_STATE XX is not a state of MY_DXCC 291 (UNITED STATES OF AMERICA) in LoTW's "
          "list; it has CA, MA",
          "2 MY_CNTY lotw-my-subdivision: MY_CNTY MA,Essex is not a county of MA in LoTW's list; it has Middlesex, Suffolk",
          "3 MY_CNTY lotw-my-subdivision: MY_CNTY Middlesex is not a county of AK in LoTW's list; it has Anchorage"}},
        {"ADIF's code where LoTW writes another", {With({{"MY_DXCC", "1"}, {"MY_STATE", "QC"}})},
         {"1 MY_STATE lotw-my-subdivision-code: MY_STATE QC is ADIF's code for a province of MY_DXCC 1 (CANADA), but not in "
          "LoTW's list; it has AB, ON, PQ"}},
        {"an entity without subdivisions in LoTW, a subdivision without an entity",
         {With({{"MY_DXCC", "2"}, {"QSO_DATE", "19900101"}, {"MY_STATE", "XX"}}), With({{"MY_STATE", "XX"}})},
         {}},
        {"zones of the entity, the state, the county",
         {With({{"MY_DXCC", "291"}, {"MY_CQ_ZONE", "5"}, {"MY_ITU_ZONE", "08"}}),
          With({{"MY_DXCC", "291"}, {"MY_STATE", "CA"}, {"MY_CQ_ZONE", "03"}, {"MY_ITU_ZONE", "6"}})},
         {}},
        {"zones that cannot be",
         {With({{"MY_DXCC", "291"}, {"MY_CQ_ZONE", "1"}}), With({{"MY_DXCC", "291"}, {"MY_STATE", "CA"}, {"MY_CQ_ZONE", "5"}}),
          With({{"MY_DXCC", "1"}, {"MY_STATE", "AB"}, {"MY_ITU_ZONE", "3"}})},
         {"1 MY_CQ_ZONE lotw-my-zone: MY_CQ_ZONE 1 is not a CQ zone of MY_DXCC 291 (UNITED STATES OF AMERICA) in LoTW's zone "
          "map: it has 3, 4, 5",
          "2 MY_CQ_ZONE lotw-my-zone: MY_CQ_ZONE 5 is not a CQ zone of MY_STATE CA (California) in LoTW's zone map: it has 3",
          "3 MY_ITU_ZONE lotw-my-zone: MY_ITU_ZONE 3 is not an ITU zone of MY_STATE AB (Alberta) in LoTW's zone map: it has 2"}},
    });
}

// Without a TQSL configuration the rules that need it are not run, and the log is told why.
TEST(LotwProfile, WithoutATqslConfiguration) {
    const TempDir dir;
    // Both locations point into the new, empty folder, so a TQSL installed on this computer cannot
    // slip in and supply a configuration.
    const ProfileContext context =
        MakeProfileContext({&LotwProfile()}, TqslConfigLocations{dir.Path() + "/.tqsl/config.xml", dir.Path() + "/share/config.xml"});
    EXPECT_FALSE(context.tqsl);
    // The record has two faults, one on each side of the line: MODE VARA needs the mode map and so
    // goes unreported, while the rule for CALL works without a configuration and still speaks.
    const Lines lines = ProfileFindingLines({With({{"MODE", "VARA"}, {"CALL", "K1"}})}, {&LotwProfile()}, context);
    // The note belongs to the log and to no field, hence number 0 and two spaces before the rule
    // id. It names both places that were tried.
    EXPECT_EQ(lines, (Lines{"0  lotw-config: No TQSL configuration: neither " + dir.Path() + "/.tqsl/config.xml nor " + dir.Path() +
                                "/share/config.xml is there; install the trustedqsl package (TQSL). Without it LoTW's modes, "
                                "bands, propagation modes, satellites and entities were not checked",
                            "1 CALL lotw-call: CALL K1 is not a callsign TQSL signs: it has fewer than 3 characters"}));
}

// The configuration installed on this computer takes the QSOs of today's logs.
TEST(LotwProfile, TheInstalledConfigurationTakesCommonQsos) {
    // The first path does not exist, so a copy in the user's home folder cannot be taken in place
    // of the package's file.
    const ProfileContext context = MakeProfileContext({&LotwProfile()}, {"/nonexistent/config.xml", "/usr/share/TrustedQSL/config.xml"});
    // A computer without the package skips the test rather than failing it, with the load's own
    // status as the reason.
    if (!context.tqsl) GTEST_SKIP() << context.tqslStatus;
    // The six records form one log and share the station W1AW, so lotw-station stays silent as
    // well. What they expect rests on the installed file's data, so another package version can
    // change the outcome without any change in the rules.
    EXPECT_EQ(ProfileFindingLines({With({}), With({{"MODE", "SSB"}, {"SUBMODE", "USB"}, {"FREQ", "14.2"}}),
                                   With({{"MODE", "CW"}, {"BAND", "40m"}, {"FREQ", "7.03"}}),
                                   With({{"MODE", "MFSK"}, {"SUBMODE", "FT4"}, {"BAND", "2m"}, {"FREQ", "144.17"}}),
                                   With({{"MODE", "FM"}, {"BAND", "70cm"}, {"FREQ", "436.795"}, {"PROP_MODE", "SAT"}, {"SAT_NAME", "AO-91"}}),
                                   With({{"MY_DXCC", "291"}, {"MY_STATE", "MA"}, {"MY_CNTY", "MA,Middlesex"}, {"MY_CQ_ZONE", "5"},
                                         {"MY_ITU_ZONE", "8"}})},
                                  {&LotwProfile()}, context),
              Lines{});
}

TEST(QrzProfile, Rules) {
    // OPERATOR does not stand in for STATION_CALLSIGN here, unlike with LoTW and POTA: the record
    // with only OPERATOR W1AW is still reported. A field missing in some records is told record by
    // record, but one missing in all of them is told once, under number 0. A missing BAND is
    // forgiven if FREQ lies in a band, so 14.074 passes and 14074 does not.
    ExpectFindings(QrzProfile(), {
        {"a record QRZ takes, with its band or a frequency in one", {With({}), With({{"BAND", ""}})}, {}},
        {"no STATION_CALLSIGN in a record, and in the log",
         {With({}), With({{"STATION_CALLSIGN", ""}, {"OPERATOR", "W1AW"}})},
         {"2 STATION_CALLSIGN qrz-required: STATION_CALLSIGN is missing: QRZ's logbook takes no QSO without it"}},
        {"no STATION_CALLSIGN in the log", {With({{"STATION_CALLSIGN", ""}}), With({{"STATION_CALLSIGN", ""}})},
         {"0 STATION_CALLSIGN qrz-required: STATION_CALLSIGN is missing in all 2 records: QRZ's logbook takes no QSO without it"}},
        {"no band to be had", {With({{"BAND", ""}, {"FREQ", "14074"}}), With({{"BAND", ""}, {"FREQ", ""}})},
         {"1 BAND qrz-band: The record has no BAND, and FREQ 14074 lies in no band (ADIF writes MHz): QRZ needs the QSO's band",
          "2 BAND qrz-band: The record has neither BAND nor FREQ: QRZ needs the QSO's band"}},
        {"/P is another logbook", {With({}), With({{"STATION_CALLSIGN", "W1AW/P"}})},
         {"2 STATION_CALLSIGN qrz-station: STATION_CALLSIGN W1AW/P is not W1AW of line 1: QRZ files each QSO in the logbook of "
          "exactly its STATION_CALLSIGN (W1AW: 1 QSO, W1AW/P: 1 QSO)"}},
    });
}

TEST(PotaProfile, Rules) {
    ExpectFindings(PotaProfile(), {
        {"an activation POTA takes: the park by MY_SIG or by MY_POTA_REF, a two-fer in every record",
         {With({}), With({{"MY_SIG", ""}, {"MY_SIG_INFO", ""}, {"MY_POTA_REF", "K-0001"}}), With({{"OPERATOR", "W1AW"}, {"STATION_CALLSIGN", ""}})},
         {}},
        {"a two-fer", {With({{"MY_SIG_INFO", "K-0001,K-0002"}}), With({{"MY_SIG_INFO", "k-0001,k-0002"}})}, {}},
        {"records without their park",
         {With({{"MY_SIG_INFO", ""}}), With({{"MY_SIG", "WWFF"}}), With({{"MY_SIG", ""}, {"MY_SIG_INFO", ""}})},
         {"1 MY_SIG_INFO pota-park: MY_SIG POTA has no MY_SIG_INFO: POTA needs the park in every record, as MY_SIG POTA with "
          "MY_SIG_INFO, or as MY_POTA_REF",
          "2 MY_SIG_INFO pota-park: MY_SIG is WWFF, not POTA, and there is no MY_POTA_REF: POTA needs the park in every record, "
          "as MY_SIG POTA with MY_SIG_INFO, or as MY_POTA_REF",
          "3 MY_SIG_INFO pota-park: The record names no park: POTA needs the park in every record, as MY_SIG POTA with "
          "MY_SIG_INFO, or as MY_POTA_REF"}},
        {"a park reference ADIF does not write",
         {With({{"MY_SIG_INFO", "K 0001"}}), With({{"SIG", "POTA"}, {"SIG_INFO", "K-1"}}), With({{"SIG", "SOTA"}, {"SIG_INFO", "W1/HA-001"}})},
         {"1 MY_SIG_INFO pota-park-ref: MY_SIG_INFO K 0001 is not a POTA reference (K-0059, VE-5082@CA-AB)",
          "2 MY_SIG_INFO pota-one-park: MY_SIG_INFO K-0001 is not the park K 0001 of line 1: POTA takes a log of one park "
          "(K 0001: 1 QSO, K-0001: 2 QSOs)",
          "2 SIG_INFO pota-park-ref: SIG_INFO K-1 is not a POTA reference (K-0059, VE-5082@CA-AB)"}},
        {"two parks, two days",
         {With({}), With({{"MY_SIG_INFO", "K-0002"}, {"QSO_DATE", "20240102"}}), With({})},
         {"2 QSO_DATE pota-one-date: QSO_DATE 20240102 is not 20240101 of line 1: POTA takes a log of one UTC day (20240101: 2 "
          "QSOs, 20240102: 1 QSO)",
          "2 MY_SIG_INFO pota-one-park: MY_SIG_INFO K-0002 is not the park K-0001 of line 1: POTA takes a log of one park "
          "(K-0001: 2 QSOs, K-0002: 1 QSO)"}},
        {"FT8, FT4 and FT2 as ADIF writes them",
         {With({}), With({{"MODE", "MFSK"}, {"SUBMODE", "FT4"}}), With({{"MODE", "MFSK"}, {"SUBMODE", "FT2"}})},
         {}},
        {"FT4 and FT2 as modes, FT8 as a submode, FT4 under another mode",
         {With({{"MODE", "FT4"}}), With({{"MODE", "ft2"}}), With({{"MODE", "MFSK"}, {"SUBMODE", "FT8"}}),
          With({{"MODE", "SSB"}, {"SUBMODE", "FT4"}})},
         {"1 MODE pota-mode: MODE FT4 is a SUBMODE in ADIF: write MODE MFSK, SUBMODE FT4, as POTA reads the mode",
          "2 MODE pota-mode: MODE ft2 is a SUBMODE in ADIF: write MODE MFSK, SUBMODE ft2, as POTA reads the mode",
          "3 MODE pota-mode: SUBMODE FT8 is a MODE in ADIF: write MODE FT8 without a SUBMODE, as POTA reads the mode",
          "4 MODE pota-mode: SUBMODE FT4 belongs under MODE MFSK, not MODE SSB, as POTA reads the mode"}},
        {"neither the station's callsign nor the operator", {With({{"STATION_CALLSIGN", ""}}), With({{"STATION_CALLSIGN", ""}})},
         {"0 STATION_CALLSIGN pota-required: STATION_CALLSIGN or OPERATOR is missing in all 2 records: POTA takes no QSO "
          "without it"}},
    });
}

TEST(ServiceProfiles, AreChosenByTheirNames) {
    // The chosen profiles come in their fixed order lotw, qrz, pota, whatever the order of the
    // list: POTA,qrz gives QRZ first. A name given twice counts once, and letter case is ignored.
    const struct {
        const char* list;
        std::vector<const ServiceProfile*> chosen;  // empty: refused
        const char* error;
    } cases[] = {
        {"lotw", {&LotwProfile()}, ""},
        {"POTA,qrz", {&QrzProfile(), &PotaProfile()}, ""},
        {"lotw,qrz,lotw", {&LotwProfile(), &QrzProfile()}, ""},
        {"eqsl", {}, "no profile \"eqsl\" (the profiles are lotw, qrz, pota)"},
        {"lotw,", {}, "an empty profile name (the profiles are lotw, qrz, pota)"},
        {"", {}, "an empty profile name (the profiles are lotw, qrz, pota)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        std::vector<const ServiceProfile*> chosen;
        std::string error;
        // A list is refused as a whole. For "lotw," the first name is good, but the empty one
        // after the comma makes the call return false with nothing chosen.
        EXPECT_EQ(ReadProfileChoice(c.list, chosen, error), !c.chosen.empty());
        // The profiles are compared by address, so LotwProfile() and the others must return the
        // same object at each call.
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(error, c.error);
    }
    // Only LoTW's rules read TQSL's configuration.
    EXPECT_TRUE(NeedsTqslConfig(LotwProfile()));
    EXPECT_FALSE(NeedsTqslConfig(QrzProfile()));
    // No locations are given here, so the configuration stays unset even on a computer that has
    // TQSL: it is not loaded unless a chosen profile needs it.
    EXPECT_FALSE(MakeProfileContext({&QrzProfile(), &PotaProfile()}).tqsl);
    // An empty status tells "not needed" apart from "looked for and not found", where the status
    // holds the reason.
    EXPECT_TRUE(MakeProfileContext({&QrzProfile(), &PotaProfile()}).tqslStatus.empty());
}

// Every rule of every profile is in the README's table of its profile, with its severity, and
// its id is of its profile.
TEST(ServiceProfiles, TheReadmeTellsEveryRuleWithItsSeverity) {
    QFile readme(TALLYSCOPE_README);
    // Without the text every rule below would fail its search, so the test stops here.
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const std::string text = readme.readAll().toStdString();
    for (const ServiceProfile* profile : ServiceProfiles())
        for (const ProfileRule& rule : profile->rules) {
            // Searching backwards from position 0 can only match at the very start, so this is a
            // test for the prefix: lotw-call begins with lotw- and gives 0, any other id gives
            // npos.
            EXPECT_EQ(rule.info.id.rfind(std::string(profile->id) + "-", 0), 0u) << rule.info.id;
            // The row must begin exactly like this, with single spaces around the bars. Padding
            // the columns of the README's table to align them would make the search fail.
            EXPECT_NE(text.find("| `" + std::string(rule.info.id) + "` | " + std::string(SeverityName(rule.info.severity)) + " | "),
                      std::string::npos)
                << rule.info.id;
        }
}

}  // namespace
