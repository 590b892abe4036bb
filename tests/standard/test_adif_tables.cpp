// The ADIF standard's tables as the program compiled them in, and their lookups.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "standard/AdifTables.h"

namespace {

// The counts and rows expected in the tests below hold for this release. Tables generated from
// another release may need those numbers changed along with these two strings.
TEST(AdifTables, Release) {
    EXPECT_EQ(AdifTablesVersion(), "3.1.6");
    EXPECT_EQ(AdifTablesReleased(), "2025-09-15");
}

TEST(AdifTables, DataTypesInTheOrderOfTheirEnumerators) {
    // The generator writes the types in the order AdifType names them; a type out of place
    // would give every field of it another type's rules.
    for (int t = static_cast<int>(AdifType::AwardList); t <= static_cast<int>(AdifType::WWFFRef); ++t)
        EXPECT_EQ(static_cast<int>(AdifDataTypeOf(static_cast<AdifType>(t)).type), t);
    // The loop compares only numbers, so one name is checked as well. None may be passed too: it
    // gets an entry with an empty name, so a caller can read the result without a check first.
    EXPECT_EQ(AdifDataTypeOf(AdifType::PositiveInteger).name, "PositiveInteger");
    EXPECT_TRUE(AdifDataTypeOf(AdifType::AwardList).importOnly);
    EXPECT_TRUE(AdifDataTypeOf(AdifType::None).name.empty());

    const struct {
        char indicator;
        AdifType type;
    } indicators[] = {{'B', AdifType::Boolean}, {'N', AdifType::Number},   {'D', AdifType::Date},
                      {'t', AdifType::Time},    {'S', AdifType::String},   {'I', AdifType::IntlString},
                      {'M', AdifType::MultilineString}, {'G', AdifType::IntlMultilineString},
                      {'E', AdifType::Enumeration},     {'L', AdifType::Location}};
    for (const auto& c : indicators) {
        // The lookup gives a pointer, null when no type has the indicator. The ASSERT ends the
        // test there, since the next line reads through it.
        const AdifDataType* type = AdifDataTypeForIndicator(c.indicator);
        ASSERT_NE(type, nullptr) << c.indicator;
        EXPECT_EQ(type->type, c.type) << c.indicator;
    }
    // The zero character must find nothing either, so that a type without an indicator of its own
    // is not matched by it.
    for (char none : {'X', 'P', '0', '\0'}) EXPECT_EQ(AdifDataTypeForIndicator(none), nullptr) << none;
}

TEST(AdifTables, Fields) {
    EXPECT_EQ(AdifFields().size, 186u);
    // Each row gives a name to look up and what the entry must hold. Limits are written as text so
    // that an empty string can stand for no limit, which a number could not: 0 is a real minimum
    // for K_INDEX and DISTANCE.
    const struct {
        const char* name;  // as a log may write it
        const char* listed;
        AdifType type;
        const char* enumeration;  // "" for none
        const char* scopeField;
        const char* minimum;  // "" for none
        const char* maximum;
        bool importOnly;
        const char* replacement;
    } cases[] = {
        {"cqz", "CQZ", AdifType::PositiveInteger, "", "", "1", "40", false, ""},
        {"Ant_El", "ANT_EL", AdifType::Number, "", "", "-90", "90", false, ""},
        {"K_INDEX", "K_INDEX", AdifType::Integer, "", "", "0", "9", false, ""},
        {"DISTANCE", "DISTANCE", AdifType::Number, "", "", "0", "", false, ""},
        {"QSO_DATE", "QSO_DATE", AdifType::Date, "", "", "", "", false, ""},
        {"BAND", "BAND", AdifType::Enumeration, "Band", "", "", "", false, ""},
        {"SUBMODE", "SUBMODE", AdifType::String, "Submode", "MODE", "", "", false, ""},
        {"STATE", "STATE", AdifType::Enumeration, "Primary_Administrative_Subdivision", "DXCC", "", "", false, ""},
        {"MY_CNTY", "MY_CNTY", AdifType::Enumeration, "Secondary_Administrative_Subdivision", "MY_DXCC", "", "", false, ""},
        {"DARC_DOK", "DARC_DOK", AdifType::Enumeration, "", "", "", "", false, ""},  // a list kept elsewhere
        {"VE_PROV", "VE_PROV", AdifType::String, "", "", "", "", true, "STATE"},
        {"GUEST_OP", "GUEST_OP", AdifType::String, "", "", "", "", true, "OPERATOR"},
        {"VUCC_GRIDS", "VUCC_GRIDS", AdifType::GridSquareList, "", "", "", "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AdifField* field = FindAdifField(c.name);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->name, c.listed);
        EXPECT_EQ(field->type, c.type);
        // A field with no list attached compares as the empty string. DARC_DOK expects this
        // although its type is Enumeration, so code that sees that type must still check the
        // pointer.
        EXPECT_EQ(field->enumeration ? field->enumeration->name : "", c.enumeration);
        EXPECT_EQ(field->scopeField, c.scopeField);
        // This looks at the first character, not at the number: the text "0" begins with the
        // character '0', which is not zero, so a minimum is expected; "" begins with the
        // terminator, so none is.
        EXPECT_EQ(field->hasMinimum, *c.minimum != 0);
        if (*c.minimum) {
            // Comparing doubles exactly works here because the limits are small whole numbers,
            // such as -90 and 40, which a double holds without rounding.
            EXPECT_EQ(field->minimum, std::stod(c.minimum));
        }
        EXPECT_EQ(field->hasMaximum, *c.maximum != 0);
        if (*c.maximum) {
            EXPECT_EQ(field->maximum, std::stod(c.maximum));
        }
        EXPECT_EQ(field->importOnly, c.importOnly);
        EXPECT_EQ(field->replacement, c.replacement);
    }
    // A credit field accepts two forms, so its entry carries a second type with its own
    // enumeration beside the main one.
    const AdifField* credit = FindAdifField("CREDIT_GRANTED");
    ASSERT_NE(credit, nullptr);
    EXPECT_EQ(credit->type, AdifType::CreditList);
    EXPECT_EQ(credit->alternativeType, AdifType::AwardList);
    ASSERT_NE(credit->alternativeEnumeration, nullptr);
    EXPECT_EQ(credit->alternativeEnumeration->name, "Award");
    EXPECT_TRUE(FindAdifField("ADIF_VER")->headerField);
    EXPECT_TRUE(FindAdifField("USERDEFn")->headerField);
    // Only a whole name matches: CALLS is too long, CAL is too short, and the blank after QSO_DATE
    // is not trimmed. Application fields are not in the table, so null does not by itself mean a
    // malformed name.
    for (const char* unknown : {"", "CALLS", "CAL", "APP_N1MM_EXCHANGE1", "QSO_DATE "})
        EXPECT_EQ(FindAdifField(unknown), nullptr) << '"' << unknown << '"';
    // Every field is found by its own name: the table is in the order the lookup searches.
    for (const AdifField& field : AdifFields()) EXPECT_EQ(FindAdifField(field.name), &field) << field.name;
}

TEST(AdifTables, EnumerationValues) {
    const AdifEnumeration* qslRcvd = FindAdifEnumeration("qsl_rcvd");
    ASSERT_NE(qslRcvd, nullptr);
    // Case is ignored in the search, but the entry keeps the standard's spelling: "y" finds "Y".
    ASSERT_NE(FindAdifValue(*qslRcvd, "y"), nullptr);
    EXPECT_EQ(FindAdifValue(*qslRcvd, "y")->value, "Y");
    EXPECT_TRUE(FindAdifValue(*qslRcvd, "V")->importOnly);
    EXPECT_EQ(FindAdifValue(*qslRcvd, "YES"), nullptr);
    EXPECT_EQ(FindAdifValue(*qslRcvd, ""), nullptr);

    const AdifEnumeration* primary = FindAdifEnumeration("Primary_Administrative_Subdivision");
    ASSERT_NE(primary, nullptr);
    // The same value can stand under several scopes, here the DXCC entity codes, so value and
    // scope together choose the entry. MA is found in 291 and not in 1.
    const struct {
        const char* value;
        const char* scope;
        bool found;
        bool deleted;
    } scoped[] = {
        {"MA", "291", true, false},  // Massachusetts
        {"ma", "291", true, false},
        {"MA", "1", false, false},   // no Canadian province MA
        {"ON", "1", true, false},
        {"PM", "15", true, false},   // listed as deleted and as current: current
        {"UO", "15", true, true},    // deleted only
        {"DF", "50", true, false},   // import-only, not deleted
        {"XX", "291", false, false},
    };
    for (const auto& c : scoped) {
        SCOPED_TRACE(std::string(c.value) + " in " + c.scope);
        const AdifEnumValue* value = FindAdifValue(*primary, c.value, c.scope);
        ASSERT_EQ(value != nullptr, c.found);
        // For a row that expects nothing, the ASSERT above has already confirmed the null, and
        // there is no entry to compare.
        if (!value) continue;
        EXPECT_EQ(value->scope, c.scope);
        EXPECT_EQ(value->deleted, c.deleted);
    }
    EXPECT_TRUE(FindAdifValue(*primary, "DF", "50")->importOnly);
    // Without a scope, a current value before a deleted one.
    EXPECT_FALSE(FindAdifValue(*primary, "PM")->deleted);
    EXPECT_TRUE(AdifScopeIsListed(*primary, "291"));
    EXPECT_FALSE(AdifScopeIsListed(*primary, "223"));  // England: its subdivisions are not listed

    // Every value of every enumeration is found again, in its own scope.
    for (const char* name : {"Band", "Mode", "Submode", "Contest_ID", "ARRL_Section", "Region",
                             "Primary_Administrative_Subdivision", "Secondary_Administrative_Subdivision"}) {
        const AdifEnumeration* e = FindAdifEnumeration(name);
        ASSERT_NE(e, nullptr) << name;
        // The lookup order is kept beside the values. With fewer entries than there are values,
        // some value could not be found.
        EXPECT_EQ(e->byValue.size, e->values.size) << name;
        for (const AdifEnumValue& v : e->values) {
            const AdifEnumValue* found = FindAdifValue(*e, v.value, v.scope);
            ASSERT_NE(found, nullptr) << name << " " << v.value;
            EXPECT_EQ(found->value, v.value);
            // Addresses are compared, so the lookup must return the table's own entry. The one
            // exception is a deleted value that also has a current entry: searching for the
            // deleted PM of scope 15 gives the current PM. Two current entries with the same value
            // and scope would fail here.
            EXPECT_TRUE(found == &v || (v.deleted && !found->deleted)) << name << " " << v.value;
        }
    }
    EXPECT_EQ(FindAdifEnumeration("Country"), nullptr);  // named by MY_COUNTRY, not in the tables
}

TEST(AdifTables, BandsInFrequencyOrder) {
    const AdifSpan<AdifBand> bands = AdifBands();
    ASSERT_EQ(bands.size, 33u);
    EXPECT_EQ(bands[0].name, "2190m");
    EXPECT_EQ(bands[bands.size - 1].name, "submm");
    for (std::size_t i = 0; i < bands.size; ++i) {
        EXPECT_LT(bands[i].lowerMHz, bands[i].upperMHz) << bands[i].name;
        if (i > 0) {
            // The comparison is strict, so neighbouring bands do not even share an edge. With both
            // edges counted as inside, a shared one would belong to two bands and the lookup would
            // have to choose.
            EXPECT_LT(bands[i - 1].upperMHz, bands[i].lowerMHz) << bands[i].name;
        }
        // Both edges belong to the band, the doubles just outside them do not.
        EXPECT_EQ(AdifBandForFrequency(bands[i].lowerMHz), &bands[i]);
        EXPECT_EQ(AdifBandForFrequency(bands[i].upperMHz), &bands[i]);
        EXPECT_NE(AdifBandForFrequency(std::nextafter(bands[i].lowerMHz, 0.0)), &bands[i]);
        // The second argument of nextafter only sets the direction. It has to lie above the upper
        // edge of the last band, or the step would go down into that band and the check would
        // fail.
        EXPECT_NE(AdifBandForFrequency(std::nextafter(bands[i].upperMHz, 1e9)), &bands[i]);
        EXPECT_EQ(FindAdifBand(bands[i].name), &bands[i]);
    }
    // 54.0000005 lies just past an edge, so the lookup must not round. 14074 is 14.074 MHz given
    // in kHz: it finds no band, because the lookup does not guess the unit.
    const struct {
        double mhz;
        const char* band;  // "" for none
    } cases[] = {{14.074, "20m"}, {0.1365, "2190m"}, {5.3305, "60m"}, {54.0000005, ""}, {14074, ""},
                 {0, ""},         {-14.074, ""},     {1296, "23cm"},  {7500000, "submm"}, {1e12, ""}};
    for (const auto& c : cases) {
        const AdifBand* band = AdifBandForFrequency(c.mhz);
        EXPECT_EQ(band ? band->name : "", c.band) << c.mhz;
    }
    // Two null pointers would be equal as well, but the loop above has already found each band by
    // its listed name, so this does show that case is ignored.
    EXPECT_EQ(FindAdifBand("20M"), FindAdifBand("20m"));
    EXPECT_EQ(FindAdifBand("20"), nullptr);
}

TEST(AdifTables, ModesAndTheirSubmodes) {
    EXPECT_EQ(AdifModes().size, 90u);
    // Adds up the lengths of the runs, to be compared with the whole Submode table after the loop.
    std::size_t submodes = 0;
    for (const AdifEnumValue& mode : AdifModes()) {
        EXPECT_TRUE(mode.scope.empty());
        // The submodes come as one run of neighbouring entries. If a mode's submodes lay in two
        // places, the second group would be left out and the total below would fall short, as it
        // would for a submode whose scope is no listed mode.
        for (const AdifEnumValue& submode : AdifSubmodesOf(mode.value)) {
            EXPECT_EQ(submode.scope, mode.value);
            ++submodes;
        }
    }
    // Each mode's submodes lie together, so the runs above cover the table once.
    EXPECT_EQ(submodes, FindAdifEnumeration("Submode")->values.size);
    EXPECT_EQ(submodes, 183u);

    const AdifEnumValue* ft4 = FindAdifSubmode("ft4");
    ASSERT_NE(ft4, nullptr);
    EXPECT_EQ(ft4->scope, "MFSK");
    EXPECT_EQ(FindAdifSubmode("FT8"), nullptr);  // a mode of its own
    ASSERT_NE(FindAdifMode("ft8"), nullptr);
    // PSK31 is in both tables, as an import-only mode and as a submode of PSK, so finding a name
    // as a mode does not rule it out as a submode.
    EXPECT_TRUE(FindAdifMode("PSK31")->importOnly);
    EXPECT_EQ(FindAdifSubmode("PSK31")->scope, "PSK");  // where an old PSK31 mode belongs now
    EXPECT_EQ(FindAdifMode("FT4"), nullptr);
    // The set holds views and not copies, so it relies on the text of the table staying in place.
    std::set<std::string_view> mfsk;
    for (const AdifEnumValue& v : AdifSubmodesOf("mfsk")) mfsk.insert(v.value);
    for (const char* name : {"FT4", "JS8", "Q65", "FST4", "MFSK128L"}) EXPECT_EQ(mfsk.count(name), 1u) << name;
    EXPECT_TRUE(AdifSubmodesOf("FT8").empty());
    // An empty mode name must give an empty run, not every submode.
    EXPECT_TRUE(AdifSubmodesOf("").empty());
}

TEST(AdifTables, Entities) {
    const AdifSpan<AdifEntity> entities = AdifEntities();
    EXPECT_EQ(entities.size, 403u);
    // Strictly rising codes mean that no code occurs twice and that the table can be searched by
    // halving.
    for (std::size_t i = 1; i < entities.size; ++i) EXPECT_LT(entities[i - 1].code, entities[i].code);
    ASSERT_NE(FindAdifEntity(291), nullptr);
    EXPECT_EQ(FindAdifEntity(291)->name, "UNITED STATES OF AMERICA");
    EXPECT_FALSE(FindAdifEntity(291)->deleted);
    EXPECT_TRUE(FindAdifEntity(2)->deleted);  // Abu Ail
    EXPECT_EQ(FindAdifEntity(1)->name, "CANADA");
    // Code 0 has an entry of its own, so it cannot be used to mean that nothing was found; a null
    // pointer says that.
    ASSERT_NE(FindAdifEntity(0), nullptr);  // "none": not within any entity
    for (int none : {-1, 523, 999, 100000}) EXPECT_EQ(FindAdifEntity(none), nullptr) << none;
}

}  // namespace
