// The run of a service's profile: each kind of rule as a table describes it (Value on the
// values of its field, with its variants; Record; Required with its groups; OneValue with its
// counts; the missing TQSL configuration), on a profile made here, as a new service's would be.
#include <gtest/gtest.h>

#include "ProfileRun.h"
#include "validate/ProfileRuleSet.h"

namespace {

using Lines = std::vector<std::string>;

// RST 599 is no report: a rule whose judge reads two fields.
bool JudgeReport(const ProfileRecord& record, ProfileMessage* message) {
    // The fields arrive in the order the rule lists them: RST_SENT or RST_RCVD at 0, MODE at 1.
    if (record[0] != "599") return false;
    // A null message means that only the verdict is wanted, so the placeholder is set just when
    // there is a message to fill. An empty MODE is told as "no mode", which gives "RST_SENT 599
    // under no mode".
    if (message) message->Set("mode", std::string(record[1].empty() ? "no mode" : record[1]));
    return true;
}

// Its rule names a field that no record in these tests has. Not one expected list holds
// test-never, so an absent field alone makes no finding: the judge must say that the rule is
// broken.
bool NeverBroken(const ProfileRecord&, ProfileMessage*) { return false; }
// Only the CALL "TQSL" breaks this, so the rule stays silent for the ordinary calls of the other
// cases.
bool JudgeByTqsl(const ProfileRecord& record, ProfileMessage*) { return record[0] == "TQSL"; }
// As it breaks on whatever it is given, its findings show which records were handed to a judge at
// all.
bool AlwaysBroken(const ProfileRecord&, ProfileMessage*) { return true; }

constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;

// In the field lists a blank parts the fields, | joins fields of which one is enough, and / makes
// variants that are judged one after the other. For OneValue the next field stands in where the
// one before is empty. The last `true` marks a rule that runs only with TQSL's data.
const ProfileRule kRules[] = {
    {{"test-config", E, "", ""}, ProfileCheck::NoTqslConfig, "", "{status}, so nothing of TQSL's"},
    {{"test-required", E, "", ""}, ProfileCheck::Required, "CALL BAND|FREQ TIME_ON", "{field} is missing{where}"},
    {{"test-report", W, "", ""}, ProfileCheck::Value, "RST_SENT/RST_RCVD MODE", "{field} {value} under {mode}", JudgeReport},
    {{"test-via", W, "", ""}, ProfileCheck::Value, "QSL_VIA", "{field} {value} is judged", AlwaysBroken},
    {{"test-station", E, "", ""}, ProfileCheck::OneValue, "STATION_CALLSIGN OPERATOR", "{field} {value} is not {first} of line {line} ({counts})"},
    {{"test-needs-tqsl", E, "", ""}, ProfileCheck::Record, "CALL", "{value} judged by TQSL's data", JudgeByTqsl, nullptr, true},
    {{"test-never", E, "", ""}, ProfileCheck::Record, "NOTHING_HERE", "never", NeverBroken},
};
const ServiceProfile kTest{"test", "Test", "the tests", {kRules, std::size(kRules)}};

ProfileContext WithoutTqsl() {
    ProfileContext context;
    // The status is the text that test-config puts in place of {status}.
    context.tqslStatus = "No TQSL configuration";
    return context;
}

TEST(ProfileRules, EachKindOfRuleAsItsTableSays) {
    // Findings start with the record's number, and 0 stands for the whole log. A field of blanks
    // is missing like an empty one, and a missing group is told under its first field, BAND for
    // BAND|FREQ. In the last case w1aw counts with W1AW, so the counts are 2, 1 and 1, and the
    // third value gets no finding of its own.
    const struct {
        const char* what;
        std::vector<Record> records;
        Lines findings;
    } cases[] = {
        {"a record with everything", {{{"CALL", "K1ABC"}, {"FREQ", "14.074"}, {"TIME_ON", "1200"}}}, {}},
        {"a field missing, and one of a group: found in the column of its first field",
         {{{"CALL", "K1ABC"}, {"BAND", "20m"}, {"TIME_ON", "1200"}},
          {{"CALL", ""}, {"FREQ", "  "}, {"TIME_ON", "1201"}}},
         {"2 CALL test-required: CALL is missing", "2 BAND test-required: BAND or FREQ is missing"}},
        {"a field no record has: told once, for the log",
         {{{"CALL", "K1ABC"}, {"BAND", "20m"}}, {{"CALL", "K1ABD"}, {"BAND", "20m"}}},
         {"0 TIME_ON test-required: TIME_ON is missing in all 2 records"}},
        {"a rule of two variants, each on its own field",
         {{{"CALL", "K1ABC"}, {"BAND", "20m"}, {"TIME_ON", "1200"}, {"MODE", "CW"}, {"RST_SENT", "599"}, {"RST_RCVD", "599"}}},
         {"1 RST_SENT test-report: RST_SENT 599 under CW", "1 RST_RCVD test-report: RST_RCVD 599 under CW"}},
        {"a rule of a value judges the records that have one",
         {{{"CALL", "K1ABC"}, {"BAND", "20m"}, {"TIME_ON", "1200"}, {"QSL_VIA", " "}},
          {{"CALL", "K1ABD"}, {"BAND", "20m"}, {"TIME_ON", "1201"}, {"QSL_VIA", "W1AW"}}},
         {"2 QSL_VIA test-via: QSL_VIA W1AW is judged"}},
        {"a value found right is judged again beside another value",
         {{{"CALL", "K1ABC"}, {"BAND", "20m"}, {"TIME_ON", "1200"}, {"RST_SENT", "599"}, {"MODE", "CW"}},
          {{"CALL", "K1ABD"}, {"BAND", "20m"}, {"TIME_ON", "1201"}, {"RST_SENT", "599"}, {"MODE", ""}}},
         {"1 RST_SENT test-report: RST_SENT 599 under CW", "2 RST_SENT test-report: RST_SENT 599 under no mode"}},
        {"one value in the file, letter case aside, the second field where the first is empty",
         {{{"CALL", "K1ABC"}, {"BAND", "20m"}, {"TIME_ON", "1200"}, {"STATION_CALLSIGN", "W1AW"}},
          {{"CALL", "K1ABD"}, {"BAND", "20m"}, {"TIME_ON", "1201"}, {"STATION_CALLSIGN", "w1aw"}},
          {{"CALL", "K1ABE"}, {"BAND", "20m"}, {"TIME_ON", "1202"}, {"OPERATOR", "W1AW"}}},
         {}},
        {"two values: told at the first record of the second, with the counts",
         {{{"CALL", "K1ABC"}, {"BAND", "20m"}, {"TIME_ON", "1200"}, {"STATION_CALLSIGN", "W1AW"}},
          {{"CALL", "K1ABD"}, {"BAND", "20m"}, {"TIME_ON", "1201"}, {"OPERATOR", "W1AW/P"}},
          {{"CALL", "K1ABE"}, {"BAND", "20m"}, {"TIME_ON", "1202"}, {"STATION_CALLSIGN", "w1aw"}},
          {{"CALL", "K1ABF"}, {"BAND", "20m"}, {"TIME_ON", "1203"}, {"STATION_CALLSIGN", "K1XX"}}},
         {"2 OPERATOR test-station: OPERATOR W1AW/P is not W1AW of line 1 (W1AW: 2 QSOs, W1AW/P: 1 QSO, K1XX: 1 QSO)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole profile runs on each case, not just the rule the case is about, so the records
        // carry CALL, a band or frequency and TIME_ON unless their absence is the point.
        EXPECT_EQ(ProfileFindingLines(c.records, {&kTest}, FixtureContext()), c.findings);
    }
}

TEST(ProfileRules, WithoutTqslItsRulesAreNotRunAndTheLogIsToldWhy) {
    // The one CALL that JudgeByTqsl finds broken: the finding must show up with TQSL and vanish
    // without it.
    const std::vector<Record> records = {{{"CALL", "TQSL"}, {"BAND", "20m"}, {"TIME_ON", "1200"}}};
    EXPECT_EQ(ProfileFindingLines(records, {&kTest}, FixtureContext()), Lines{"1 CALL test-needs-tqsl: TQSL judged by TQSL's data"});
    // The finding belongs to the log and to no field, hence the 0 and the empty column between two
    // blanks.
    EXPECT_EQ(ProfileFindingLines(records, {&kTest}, WithoutTqsl()),
              Lines{"0  test-config: No TQSL configuration, so nothing of TQSL's"});
}

// A rule that every record breaks because the log has none of its fields is told once.
TEST(ProfileRules, ARuleEveryRecordBreaksForWantOfItsFieldsIsToldOnce) {
    const ProfileRule rules[] = {
        {{"test-always", E, "", ""}, ProfileCheck::Record, "MY_SIG_INFO", "No park here", AlwaysBroken},
    };
    // The profile is given the array by its start and size, so `rules` has to live as long as the
    // profile is used.
    const ServiceProfile profile{"test", "Test", "", {rules, std::size(rules)}};
    EXPECT_EQ(ProfileFindingLines({{{"CALL", "K1ABC"}}, {{"CALL", "K1ABD"}}}, {&profile}),
              Lines{"0 MY_SIG_INFO test-always: No park here (all 2 records)"});
    // One record with a value is enough to end the summary: both records are then told singly,
    // also the first, whose field is empty.
    EXPECT_EQ(ProfileFindingLines({{{"CALL", "K1ABC"}, {"MY_SIG_INFO", ""}}, {{"CALL", "K1ABD"}, {"MY_SIG_INFO", "K-0001"}}}, {&profile}),
              (Lines{"1 MY_SIG_INFO test-always: No park here", "2 MY_SIG_INFO test-always: No park here"}));
}

// Values found right are not judged again, but every other value is, however many a log has.
TEST(ProfileRules, EveryValueIsJudgedAmongManyFoundRight) {
    std::vector<Record> records;
    // An even i gives its own number as the report, none of which is 599, so 200 different values
    // are found right. An odd i gives 599 beside one of 25 modes, each of which comes back 8 times
    // and must be told each time. The last, i = 399, is record 400 with mode M49.
    for (int i = 0; i < 400; ++i)
        records.push_back({{"CALL", "K1ABC"}, {"BAND", "20m"}, {"TIME_ON", "1200"}, {"RST_SENT", i % 2 ? "599" : std::to_string(i)},
                           {"MODE", "M" + std::to_string(i % 50)}});
    const Lines lines = ProfileFindingLines(records, {&kTest});
    EXPECT_EQ(lines.size(), 200u);
    EXPECT_EQ(lines.back(), "400 RST_SENT test-report: RST_SENT 599 under M49");
}

// Many values of one field in a file: the first ones with their counts, the rest together.
TEST(ProfileRules, ManyValuesAreCountedWithinBounds) {
    std::vector<Record> records;
    // A hundred callsigns, W0AW to W99AW, each in two records.
    for (int i = 0; i < 200; ++i) records.push_back({{"CALL", "K1ABC"}, {"BAND", "20m"}, {"TIME_ON", "1200"}, {"STATION_CALLSIGN", "W" + std::to_string(i % 100) + "AW"}});
    const Lines lines = ProfileFindingLines(records, {&kTest});
    // One finding for the file, not one for each of the 99 values that differ from the first.
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks how the line begins
    // without fixing the rest of it.
    EXPECT_EQ(lines[0].rfind("2 STATION_CALLSIGN test-station: STATION_CALLSIGN W1AW is not W0AW of line 1 (W0AW: 2 QSOs, ", 0), 0u)
        << lines[0];
    // Ten values are named, W0AW to W9AW, with 20 QSOs between them; the other 90 values make up
    // the 180.
    EXPECT_NE(lines[0].find("W9AW: 2 QSOs, other values: 180 QSOs)"), std::string::npos) << lines[0];
}

// A message's placeholders that its judge leaves unset stay as they are, so a test sees them.
TEST(ProfileRules, MessagesFillTheirPlaceholders) {
    ProfileMessage message;
    message.Set("field", "MODE");
    message.Set("value", "FT4");
    // Setting a name again replaces its value, so FT8 is what appears.
    message.Set("value", "FT8");
    // {unset} has no value and the last brace is never closed: both are copied as they stand.
    EXPECT_EQ(message.Fill("{field} {value}: {unset} {"), "MODE FT8: {unset} {");
    EXPECT_EQ(message.Fill(""), "");
}

}  // namespace
