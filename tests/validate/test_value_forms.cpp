// The forms of ADIF's data types: which values each type takes, and the reason given for one it
// does not, as the message of a finding shows it after the field and value.
#include <gtest/gtest.h>

#include <string>

#include "validate/ValueForms.h"

namespace {

// One value judged as one type, with the verdict expected for it.
struct FormCase {
    AdifType type;
    const char* value;
    const char* rule;    // "" when the value has the form
    const char* reason;  // what the reason holds
};

// Without `bounds` a value is judged by its form alone.
void ExpectForms(const std::vector<FormCase>& cases, const ValueBounds& bounds = {}) {
    for (const FormCase& c : cases) {
        SCOPED_TRACE(std::string(AdifDataTypeOf(c.type).name) + " \"" + c.value + "\"");
        std::string why;
        const AdifRule flaw = JudgeForm(c.type, c.value, bounds, &why);
        // kNoFlaw is turned into the empty text here, which is how a case says that its value is
        // right; InfoOf is asked only about real flaws.
        EXPECT_EQ(flaw == kNoFlaw ? "" : InfoOf(flaw).id, c.rule);
        // An empty `reason` is found in every text, so a case that leaves it empty tests the rule
        // alone, as EU-000 does below.
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // Judged without a reason, the verdict is the same; a value the quick look passes has
        // the form.
        EXPECT_EQ(JudgeForm(c.type, c.value, bounds, nullptr), flaw);
        // The check goes one way. A yes from SurelyRight must agree with JudgeForm, but a no only
        // means that the full judgement is needed, so right values may get it too.
        if (SurelyRight(c.type, c.value)) {
            EXPECT_EQ(flaw, kNoFlaw);
        }
    }
}

TEST(ValueForms, NumbersAndBooleans) {
    using T = AdifType;
    // A number needs a digit on at least one side of its point: .5 and 5. pass, while a lone point
    // or minus does not. Leading zeros are allowed, so 000 is refused as a positive integer for
    // being 0 and not for its length.
    ExpectForms({
        {T::Number, "14.074", "", ""},
        {T::Number, "-0.5", "", ""},
        {T::Number, ".5", "", ""},
        {T::Number, "5.", "", ""},
        {T::Number, "0007", "", ""},
        {T::Number, "14,074", "number", "a decimal point, not a comma"},
        {T::Number, "+5", "number", "no plus sign"},
        {T::Number, "1e3", "number", "no exponent"},
        {T::Number, "100W", "number", "no unit"},
        {T::Number, " 14.074", "number", "blanks around it"},
        {T::Number, "1.2.3", "number", "more than one decimal point"},
        {T::Number, "-", "number", "is not a number"},
        {T::Number, ".", "number", "is not a number"},
        {T::Number, "QDX", "number", "is not a number"},
        {T::Integer, "-12", "", ""},
        {T::Integer, "0012", "", ""},
        {T::Integer, "1.5", "integer", "a fraction"},
        {T::Integer, "12a", "integer", "not an integer"},
        {T::PositiveInteger, "07", "", ""},
        {T::PositiveInteger, "0", "positive-integer", "it is 0"},
        {T::PositiveInteger, "000", "positive-integer", "it is 0"},
        {T::PositiveInteger, "-3", "positive-integer", "digits only"},
        {T::Digit, "7", "", ""},
        {T::Digit, "10", "digit", "not a digit"},
        {T::Boolean, "Y", "", ""},
        {T::Boolean, "n", "", ""},
        {T::Boolean, "0", "boolean", "Y or N"},
        {T::Boolean, "YES", "boolean", "Y or N"},
    });
}

TEST(ValueForms, Bounds) {
    using T = AdifType;
    // Both ends belong to the range: 40 and 1 pass, 40.5 does not. The value of twenty nines is
    // too large for a 64-bit integer and must still be reported as out of range, not wrap round to
    // a number that might fit.
    ExpectForms({{T::PositiveInteger, "40", "", ""},
                 {T::PositiveInteger, "45", "range", "outside 1 to 40"},
                 {T::PositiveInteger, "99999999999999999999", "range", "outside 1 to 40"},
                 {T::Number, "1", "", ""},
                 {T::Number, "40.5", "range", "outside 1 to 40"}},
                {true, 1, true, 40});
    // With a minimum only, the message names that end alone and the 0 in the maximum's place has
    // no effect. The form is judged before the bounds, so 1e9 breaks the number rule and not the
    // range.
    ExpectForms({{T::Number, "-0.1", "range", "below its minimum, 0"}, {T::Number, "1e9", "number", ""}},
                {true, 0, false, 0});
}

TEST(ValueForms, DatesAndTimes) {
    using T = AdifType;
    // 2000 is a leap year because 400 divides it, 2100 is none because only 100 does. 19000229 is
    // wrong twice, and the year before 1930 is what gets reported. A time has four or six digits,
    // so 12345 fails by its length, and the day ends at 2359 or 235959, never at 2400.
    ExpectForms({
        {T::Date, "20240229", "", ""},
        {T::Date, "20000229", "", ""},
        {T::Date, "19300101", "", ""},
        {T::Date, "19990231", "date", "February 1999 has 28 days"},
        {T::Date, "19000229", "date", "before 1930"},
        {T::Date, "21000229", "date", "February 2100 has 28 days"},
        {T::Date, "20231301", "date", "no month 13"},
        {T::Date, "20230400", "date", "April 2023 has 30 days"},
        {T::Date, "2023-05-14", "date", "YYYYMMDD"},
        {T::Date, "2023051", "date", "YYYYMMDD"},
        {T::Time, "0000", "", ""},
        {T::Time, "235959", "", ""},
        {T::Time, "2400", "time", "no hour 24"},
        {T::Time, "1260", "time", "no minute 60"},
        {T::Time, "123060", "time", "no second 60"},
        {T::Time, "12:30", "time", "HHMM or HHMMSS"},
        {T::Time, "12345", "time", "HHMM or HHMMSS"},
    });
    // ReadAdifDate gives a running day number. Only differences are compared, so the day it counts
    // from is left open: one day across the turn of the year, and two from 28 February to 1 March
    // 2024 with the 29th between.
    long a = 0, b = 0;
    ASSERT_TRUE(ReadAdifDate("20231231", a));
    ASSERT_TRUE(ReadAdifDate("20240101", b));
    EXPECT_EQ(b - a, 1);
    ASSERT_TRUE(ReadAdifDate("20240301", b));
    ASSERT_TRUE(ReadAdifDate("20240228", a));
    EXPECT_EQ(b - a, 2);  // a leap year
}

TEST(ValueForms, LocatorsAndLocations) {
    using T = AdifType;
    // A character that can't occur in a grid square is reported before the length: "FN 42" has
    // five characters, yet the blank is named. Bytes that form UTF-8 are shown as the character,
    // others as a byte in hex. In a list the reason names the faulty item, and a comma at the end
    // makes an empty one. In a location the limit itself is allowed: 180 degrees pass, a
    // thousandth of a minute more does not.
    ExpectForms({
        {T::GridSquare, "FN", "", ""},
        {T::GridSquare, "fn42", "", ""},
        {T::GridSquare, "FN42ka", "", ""},
        {T::GridSquare, "FN42KA17", "", ""},
        {T::GridSquare, "FN42a", "grid-square", "has 5 characters: a grid square has 2, 4, 6 or 8"},
        {T::GridSquare, "FN01MH42BQ", "grid-square", "the _EXT field"},
        {T::GridSquare, "SS12", "grid-square", "characters 1 and 2 are letters A to R"},
        {T::GridSquare, "FNA2", "grid-square", "characters 3 and 4 are digits"},
        {T::GridSquare, "FN42ZZ", "grid-square", "characters 5 and 6 are letters A to X"},
        {T::GridSquare, "FN4\xC3\xA9", "grid-square", "holds '\xC3\xA9'"},  // "FN4é"
        {T::GridSquare, "FN42\xE9", "grid-square", "holds byte 0xE9"},     // é of Latin-1
        {T::GridSquare, "FN 42", "grid-square", "holds ' '"},
        {T::GridSquareExt, "BQ", "", ""},
        {T::GridSquareExt, "bq12", "", ""},
        {T::GridSquareExt, "BZ", "grid-square-ext", "letters A to X"},
        {T::GridSquareExt, "B1", "grid-square-ext", "letters A to X"},
        {T::GridSquareList, "EM98,FM08,EM97,FM07", "", ""},
        {T::GridSquareList, "EM98,FM0", "grid-square-list", "FM0, which is not a grid square"},
        {T::GridSquareList, "EM98,", "grid-square-list", "an empty item"},
        {T::Location, "N040 30.000", "", ""},
        {T::Location, "w073 59.999", "", ""},
        {T::Location, "E180 00.000", "", ""},
        {T::Location, "E180 00.001", "location", "more than 180 degrees"},
        {T::Location, "N040 60.000", "location", "minutes are 60 or more"},
        {T::Location, "40.123", "location", "XDDD MM.MMM"},
        {T::Location, "N40 30.000", "location", "XDDD MM.MMM"},
    });
    std::string why;
    // The second argument picks the axis: true is latitude, with N or S and at most 90 degrees,
    // false is longitude, with E or W. T::Location above has no axis to go by and takes any of the
    // four letters.
    EXPECT_EQ(JudgeLocationAxis("E040 30.000", true, &why), AdifRule::Location);
    EXPECT_NE(why.find("N or S"), std::string::npos);
    // 91 degrees would be within the 180 allowed to a longitude, so this fails by the limit of its
    // own axis.
    EXPECT_EQ(JudgeLocationAxis("N091 00.000", true, nullptr), AdifRule::Location);
    EXPECT_EQ(JudgeLocationAxis("S090 00.000", true, nullptr), kNoFlaw);
    EXPECT_EQ(JudgeLocationAxis("N045 00.000", false, nullptr), AdifRule::Location);
    EXPECT_EQ(JudgeLocationAxis("W179 00.000", false, nullptr), kNoFlaw);
}

TEST(ValueForms, References) {
    using T = AdifType;
    // Letters are taken in either case. A POTA number has four or five digits and may be followed
    // by @ and a subdivision; one bad item spoils the list and is named in the reason. A WWFF
    // reference needs something before its FF, so FF-4655 alone fails. Where the shape is wrong,
    // as in W7W-001 and K-4655, the reason contains a well-formed reference as a model.
    ExpectForms({
        {T::IOTARefNo, "EU-005", "", ""},
        {T::IOTARefNo, "na-001", "", ""},
        {T::IOTARefNo, "EU-5", "iota", "3 digits"},
        {T::IOTARefNo, "XX-005", "iota", "continent"},
        {T::IOTARefNo, "EU-000", "iota", ""},
        {T::POTARefList, "K-0059", "", ""},
        {T::POTARefList, "K-10000", "", ""},
        {T::POTARefList, "VE-5082@CA-AB", "", ""},
        {T::POTARefList, "K-0817,K-4566,K-4578@US-WY", "", ""},
        {T::POTARefList, "K_1234", "pota-ref", "K_1234, which is not a POTA reference"},
        {T::POTARefList, "K-0059,K-12", "pota-ref", "K-12"},
        {T::POTARefList, "ABCDE-1234", "pota-ref", ""},
        {T::SOTARef, "W2/WE-003", "", ""},
        {T::SOTARef, "G/LD-003", "", ""},
        {T::SOTARef, "W7W-001", "sota-ref", "W2/WE-003"},
        {T::SOTARef, "W2/WE-3", "sota-ref", ""},
        {T::WWFFRef, "KFF-4655", "", ""},
        {T::WWFFRef, "3DAFF-0002", "", ""},
        {T::WWFFRef, "K-4655", "wwff-ref", "KFF-4655"},
        {T::WWFFRef, "KFF-465", "wwff-ref", ""},
        {T::WWFFRef, "FF-4655", "wwff-ref", ""},
    });
}

TEST(ValueForms, ListsOfTheTables) {
    using T = AdifType;
    // Items of credits and awards are parted by commas. In a county list the comma joins state and
    // county, so the colon parts the items: "MA,Franklin:Hampshire" is two items, the second
    // without its state. One pair alone is refused too, since the list needs more than one county.
    // Credits are matched without regard to case, and each medium after the colon must be known as
    // well.
    ExpectForms({
        {T::CreditList, "IOTA,WAS:LOTW&CARD,DXCC:CARD", "", ""},
        {T::CreditList, "dxcc_band:lotw", "", ""},
        {T::CreditList, "DXXC", "credit-list", "DXXC, which is not a credit"},
        {T::CreditList, "DXCC:PIGEON", "credit-list", "DXCC:PIGEON"},
        {T::AwardList, "DXCC,WAS", "", ""},
        {T::SponsoredAwardList, "ADIF_CENTURY_BASIC,ARRL_WAS", "", ""},
        {T::SponsoredAwardList, "WAS1", "award-list", "a sponsor of ADIF's list"},
        {T::SponsoredAwardList, "ARRL_", "award-list", ""},  // a sponsor, no award
        {T::SecondarySubdivisionList, "MA,Franklin:MA,Hampshire", "", ""},
        {T::SecondarySubdivisionList, "MA,Franklin", "subdivision-list", "names one county"},
        {T::SecondarySubdivisionList, "MA,Franklin:Hampshire", "subdivision-list", "a STATE,County pair"},
        {T::SecondaryAdministrativeSubdivisionListAlt, "NZ_Regions:Northland/Far North", "", ""},
        {T::SecondaryAdministrativeSubdivisionListAlt, "NZ_Islands:North Island", "subdivision-list", ""},
    });
}

TEST(ValueForms, Texts) {
    using T = AdifType;
    // The same ü fails as String in either encoding but passes as IntlString when it is UTF-8. CR
    // LF is taken by the multiline types alone. Characters are counted, not bytes, so the two
    // bytes of ü are one IntlCharacter. When editing the literals, mind that a hex escape runs on
    // over hex digits: in "a\x01z" the z ends it, where a letter from a to f would be swallowed.
    ExpectForms({
        {T::String, "K1ABC", "", ""},
        {T::String, "J\xC3\xBCrgen", "non-ascii", "'\xC3\xBC', which is not ASCII"},
        {T::String, "J\xFCrgen", "non-ascii", "byte 0xFC, which is not ASCII (the value is not UTF-8: judged as bytes)"},
        {T::String, "a\tb", "control-characters", "a tab, in a field of one line"},
        {T::String, "line\r\nline", "control-characters", "a CR"},
        {T::MultilineString, "line\r\nline", "", ""},
        {T::MultilineString, "line\nline", "line-break", "a LF alone: ADIF writes CR LF"},
        {T::MultilineString, "a\x01z", "control-characters", "control character 0x01"},
        {T::IntlString, "J\xC3\xBCrgen", "", ""},
        {T::IntlString, "J\xFCrgen", "utf-8", "not valid UTF-8"},
        {T::IntlString, "two\r\nlines", "control-characters", "a CR"},
        {T::IntlMultilineString, "\xE5\xA4\xAA\xE9\x83\x8E\r\nline", "", ""},
        {T::Character, "A", "", ""},
        {T::Character, "AB", "control-characters", "has 2 characters, not one"},
        {T::IntlCharacter, "\xC3\xBC", "", ""},
    });
    // Plain text is shown bare; a value with a blank at its start gets quotation marks, without
    // which the blank would be lost to the reader.
    EXPECT_EQ(Quoted("FT4"), "FT4");
    EXPECT_EQ(Quoted(" 59"), "\" 59\"");
    EXPECT_EQ(Quoted(std::string(100, 'x')), std::string(40, 'x') + "...");
    // Cut after whole characters, not inside one.
    EXPECT_EQ(Quoted(std::string(39, 'x') + "\xC3\xBC\xC3\xBC"), std::string(39, 'x') + "\xC3\xBC...");
}

}  // namespace
