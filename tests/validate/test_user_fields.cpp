// The header's USERDEF declarations: what they declare, which are broken and why, and how a
// record's user-defined fields are then judged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ValidationRun.h"
#include "validate/UserFields.h"

namespace {

using Lines = std::vector<std::string>;

// Six header fields go in and four declarations come out. ADIF_VER is no USERDEF and USERDEFX has
// no number behind the prefix, so both are passed over in silence: they add neither a field nor a
// fault.
TEST(UserFields, Declarations) {
    const UserFields declared = ReadUserFields({
        {"ADIF_VER", 0, "3.1.6"},
        {"USERDEF1", 'N', "SWR"},
        {"USERDEF2", 'E', "Antenna,{YAGI,DIPOLE,LOOP}"},
        {"USERDEF3", 'N', "ELEVATION,{-90:90}"},
        {"USERDEF4", 0, "RIG_NOTES"},
        {"USERDEFX", 'N', "NOT_A_DECLARATION"},
    });
    ASSERT_EQ(declared.fields.size(), 4u);
    EXPECT_TRUE(declared.faults.empty());
    // The declaration writes Antenna and the lookup asks for antenna, yet the stored name is
    // ANTENNA: Find ignores case, and names are kept in upper case.
    const UserField* antenna = declared.Find("antenna");
    ASSERT_NE(antenna, nullptr);
    EXPECT_EQ(antenna->name, "ANTENNA");
    EXPECT_EQ(antenna->declaredBy, "USERDEF2");
    EXPECT_EQ(antenna->type, AdifType::Enumeration);
    EXPECT_EQ(antenna->values, (std::vector<std::string>{"YAGI", "DIPOLE", "LOOP"}));
    const UserField* elevation = declared.Find("ELEVATION");
    ASSERT_NE(elevation, nullptr);
    // The flags are checked beside the numbers because an end that was not declared still holds
    // some number, which must not be taken for a bound.
    EXPECT_TRUE(elevation->range.hasMinimum && elevation->range.hasMaximum);
    EXPECT_EQ(elevation->range.minimum, -90);
    EXPECT_EQ(elevation->range.maximum, 90);
    EXPECT_EQ(declared.Find("RIG_NOTES")->type, AdifType::String);  // no indicator: a string
    EXPECT_EQ(declared.Find("NOT_A_DECLARATION"), nullptr);
}

// Each case is a header of a single declaration that must give no field and exactly one fault. A
// broken declaration is dropped whole, so no half-read field is left to judge records by.
TEST(UserFields, BrokenDeclarationsDeclareNothing) {
    const struct {
        char type;
        const char* value;
        // A fragment of the expected reason. It is searched for in the full text, so the wording
        // around it may change without touching the table.
        const char* reason;
    } cases[] = {
        {'N', "FREQ", "declares FREQ, which is an ADIF field"},
        {'S', " PADDED", "begins or ends with a blank"},
        {'S', "A:B", "a colon, an angle or a curly bracket"},
        {'S', "", "declares no name"},
        {'X', "ODD", "the type indicator X, which ADIF does not know"},
        {'E', "SIZE,{S,,L}", "an empty value in its enumeration"},
        {'E', "SIZE,S,M", "no {enumeration} or {minimum:maximum}"},
        {'N', "SHOE,{20:5}", "minimum is above its maximum"},
        {'N', "SHOE,{a:5}", "ends are not numbers"},
        {'S', "SHOE,{5:20}", "its type is not N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const UserFields declared = ReadUserFields({{"USERDEF1", c.type, c.value}});
        EXPECT_TRUE(declared.fields.empty());
        ASSERT_EQ(declared.faults.size(), 1u);
        EXPECT_NE(declared.faults[0].reason.find(c.reason), std::string::npos) << declared.faults[0].reason;
    }
    // USERDEF01 is number 1 again, so it is refused for its number although OTHER is a new name.
    // USERDEF2 has a new number but is refused for its name, as swr and SWR are the same field.
    // The faults keep the header's order.
    const UserFields twice = ReadUserFields({{"USERDEF1", 'N', "SWR"}, {"USERDEF01", 'N', "OTHER"}, {"USERDEF2", 'S', "swr"}});
    ASSERT_EQ(twice.fields.size(), 1u);
    ASSERT_EQ(twice.faults.size(), 2u);
    EXPECT_EQ(twice.faults[0].reason, "is declared a second time");
    EXPECT_EQ(twice.faults[1].reason, "declares SWR, which an earlier USERDEF declares");
}

TEST(UserFields, RecordsAreJudgedByTheDeclarations) {
    const AdifHeader header = HeaderOf({
        {"USERDEF1", 'N', "SWR"},
        {"USERDEF2", 'E', "ANTENNA,{YAGI,DIPOLE}"},
        {"USERDEF3", 'N', "ELEVATION,{-90:90}"},
        {"USERDEF4", 'N', "FREQ"},
    });
    // Record 1 passes whole: yagi matches YAGI without regard to case, and -90 lies on the lower
    // end, which belongs to the range. Record 2 breaks all three declarations, and record 3 has a
    // field name that none of them declares.
    const std::vector<Record> records = {
        {{"SWR", "1.5"}, {"ANTENNA", "yagi"}, {"ELEVATION", "-90"}},
        {{"SWR", "high"}, {"ANTENNA", "RHOMBIC"}, {"ELEVATION", "95"}},
        {{"SWR", "2"}, {"ANTENNAS", "YAGI"}},
    };
    // The header's own finding comes first, under record 0. A value of the wrong type breaks the
    // type's rule (number), while one outside the declared values or range breaks userdef-value.
    EXPECT_EQ(FindingLines(records, header),
              (Lines{"0 USERDEF4 userdef-declaration: USERDEF4 declares FREQ, which is an ADIF field",
                     "2 SWR number: SWR high is not a number (USERDEF1 declares it Number)",
                     "2 ANTENNA userdef-value: ANTENNA RHOMBIC is not one of the values USERDEF2 declares: YAGI, DIPOLE",
                     "2 ELEVATION userdef-value: ELEVATION 95 is outside the range USERDEF3 declares, -90 to 90",
                     "3 ANTENNAS unknown-field: ANTENNAS is not an ADIF field, no APP_ field and no USERDEF of the header "
                     "(1 record has it)"}));
}

// Every field has a range of its own, 0 to i, and holds its upper end i; only FIELD150 holds 151.
// A value judged by a neighbour's declaration with a lower maximum would add findings, so the
// single expected line shows that each field met its own.
TEST(UserFields, AHeaderOfManyDeclarations) {
    std::vector<AdifHeaderField> fields;
    Record record;
    for (int i = 1; i <= 200; ++i) {
        fields.push_back({"USERDEF" + std::to_string(i), 'N', "FIELD" + std::to_string(i) + ",{0:" + std::to_string(i) + "}"});
        record.emplace_back("FIELD" + std::to_string(i), std::to_string(i == 150 ? 151 : i));
    }
    EXPECT_EQ(FindingLines({record}, HeaderOf(fields)),
              (Lines{"1 FIELD150 userdef-value: FIELD150 151 is outside the range USERDEF150 declares, 0 to 150"}));
}

}  // namespace
