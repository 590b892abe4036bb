/*
 * Holds one constant table with the id, severity, wording and example of each rule, and gives
 * access to it in two ways: the whole list as a span, or the entry of one rule by reference.
 * Nothing in a row names its enumerator, so the position in the table is the only link between an
 * AdifRule and its text. The checks themselves are not here; a change to a row alters what is told
 * about a rule, not what it finds.
 */
#include "validate/AdifRules.h"

#include <iterator>

namespace {

// One letter each keeps the severity from crowding the rows below. A row has room for just one
// severity, so a fault that weighs differently by case takes two rules: a field given twice is
// field-twice (E) when the values differ and field-repeated (W) when they are the same.
constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;

// Rows stand in the order of AdifRule, whose numbers start at 0: FieldTwice is 5, so the sixth row
// is field-twice. A new rule needs its enumerator and its row at the same place, or every rule
// between the two places gets its neighbour's text. Derive no id from an enumerator's spelling:
// RecordWithoutEnd has record-without-eor. The third column mostly words what must hold, the
// fourth shows a breach of it. Examples with a declared length count bytes as UTF-8: Jürgen has 6
// characters but 7 bytes, which is why NAME:6 illustrates length-in-characters and NAME_INTL:7
// does not.
const RuleInfo kRules[] = {
    {"userdef-declaration", E, "a USERDEFn declaration of the header: a name ADIF allows (not an ADIF field, no comma, colon, angle or curly bracket, no blank at either end), a type indicator ADIF knows, an enumeration {A,B} or a range {-50:150} that reads, each name declared once", "<USERDEF1:4:N>FREQ"},
    {"text-after-records", W, "no text after the last record but a program's own end markers (<APP_...>)", "<EOF> after the last <EOR>"},
    {"record-without-eor", E, "the last record ends with <EOR>, not with the end of the file (a file cut short?)", "<CALL:4>W1AW at the end of the file"},
    {"length-mended", W, "a value's declared length that the reader had to mend: it reaches over a tag inside it (the value ends before the tag), or past the end of the file", "<COMMENT:30>tnx <QSL_VIA:3>BURO"},
    {"length-in-characters", W, "a value's declared length that counts its characters, not its bytes (the reader takes the characters)", "<NAME:6>Jürgen (7 bytes)"},
    {"field-twice", E, "a field a record gives twice with different values (the reader keeps the first)", "<CALL:4>W1AW <CALL:4>W1AX"},
    {"field-repeated", W, "a field a record gives twice with the same value", "<BAND:3>20m <BAND:3>20m"},
    {"type-indicator", W, "a data type indicator in the tags of a field that contradicts the field's type (or its USERDEF's)", "<QSO_DATE:8:N>20240101"},
    {"unknown-field", W, "a field that ADIF does not define, is no APP_ field and no USERDEF of the header", "<SWR:3>1.5"},
    {"header-field", W, "a field that belongs in the header, in a record", "<CALL:4>W1AW <ADIF_VER:5>3.1.6 <EOR>"},
    {"import-only-field", W, "a field ADIF keeps for reading old logs only, with the field to use instead", "<VE_PROV:2>ON"},
    {"intl-field", W, "an international (_INTL) field, which ADIF allows in ADX files only", "<NAME_INTL:7>Jürgen"},
    {"boolean", E, "a Boolean: Y or N", "<SWL:1>0"},
    {"number", E, "a Number: digits with an optional minus sign and one decimal point; no comma, plus sign, exponent, blank or unit", "<FREQ:6>14,074"},
    {"integer", E, "an Integer: digits with an optional minus sign", "<SRX:3>1.5"},
    {"positive-integer", E, "a PositiveInteger: digits, above 0", "<CQZ:1>0"},
    {"digit", E, "a Digit: one of 0 to 9", "10 for a Digit"},
    {"date", E, "a Date: YYYYMMDD, a real calendar date, year 1930 or later", "<QSO_DATE:8>19990231"},
    {"time", E, "a Time: HHMM or HHMMSS, a real time of day", "<TIME_ON:4>2460"},
    {"grid-square", E, "a GridSquare: 2, 4, 6 or 8 characters, letters A-R, digits, letters A-X, digits", "<GRIDSQUARE:5>FN42a"},
    {"grid-square-ext", E, "a GridSquareExt: 2 letters A-X, then optionally 2 digits", "<GRIDSQUARE_EXT:2>Z1"},
    {"grid-square-list", E, "a GridSquareList: grid squares separated by commas", "<VUCC_GRIDS:8>EM98,FM0"},
    {"location", E, "a Location: XDDD MM.MMM, N or S up to 90 degrees for a latitude, E or W up to 180 for a longitude", "<LAT:6>40.123"},
    {"iota", E, "an IOTA reference: a continent, a dash, a group number of 3 digits", "<IOTA:4>EU-5"},
    {"pota-ref", E, "POTA park references separated by commas: program, dash, 4 or 5 digits, optionally @ and a location", "<POTA_REF:6>K_1234"},
    {"sota-ref", E, "a SOTA reference: association, slash, region, dash, 3 digits", "<SOTA_REF:7>W7W-001"},
    {"wwff-ref", E, "a WWFF reference: program, FF, dash, 4 digits", "<WWFF_REF:6>K-4655"},
    {"credit-list", E, "credits separated by commas, each from ADIF's Credit list, optionally with a colon and QSL media joined by &", "<CREDIT_GRANTED:4>DXXC"},
    {"award-list", E, "sponsored awards separated by commas, each starting with a sponsor of ADIF's list", "<AWARD_GRANTED:4>WAS1"},
    {"subdivision-list", E, "a list of secondary subdivisions: USACA_COUNTIES two or more STATE,County joined by colons; CNTY_ALT codes of ADIF's list joined by semicolons", "<USACA_COUNTIES:11>MA,Franklin"},
    {"control-characters", E, "no control characters (tab, line breaks, ...) in a field of one line; in a multiline field only line breaks, CR LF", "COMMENT holding a tab"},
    {"line-break", W, "line breaks of a multiline field written CR LF", "NOTES with a bare LF"},
    {"non-ascii", W, "only ASCII characters in a field that is not international (judged as bytes when the value is not UTF-8)", "<NAME:7>Jürgen"},
    {"utf-8", E, "an international field's value is valid UTF-8", "NAME_INTL holding byte E9 alone"},
    {"range", E, "the field's minimum and maximum (CQZ 1-40, ITUZ 1-90, K_INDEX 0-9, AGE 0-120, ...)", "<CQZ:2>45"},
    {"enumeration", E, "a value of the field's enumeration (case does not matter); DXCC an entity code that exists; MODE a mode, not a submode", "<MODE:3>FT4"},
    {"unlisted-value", W, "a SUBMODE or CONTEST_ID that is not in ADIF's list (ADIF asks for its values)", "<SUBMODE:3>FT9"},
    {"userdef-value", E, "a user-defined field's value in the enumeration or range its USERDEF declares", "<ANTENNA:7>RHOMBIC under <USERDEF1:21:E>ANTENNA,{YAGI,DIPOLE}"},
    {"import-only-value", W, "a value ADIF keeps for reading old logs only, with what to write instead", "<MODE:5>PSK31"},
    {"deleted-value", W, "a deleted DXCC entity or subdivision: right only for a QSO made while it counted", "<DXCC:1>2"},
    {"submode-mode", E, "a SUBMODE that belongs to the record's MODE", "<MODE:3>FT4 <SUBMODE:3>FT4"},
    {"mode-without-submode", W, "MFSK without a SUBMODE: it names a family of modes (FT4, JS8, Q65, ...), the submode names the mode", "<MODE:4>MFSK"},
    {"subdivision-entity", E, "STATE, CNTY (and MY_STATE, MY_CNTY, VE_PROV) of the record's DXCC (MY_DXCC) entity, where ADIF lists that entity's subdivisions", "<DXCC:3>291 <STATE:2>ON"},
    {"freq-band", E, "FREQ within BAND's edges, FREQ_RX within BAND_RX's", "<BAND:3>20m <FREQ:5>7.074"},
    {"freq-without-band", W, "FREQ with no BAND: the band it would be", "<FREQ:6>14.074"},
    {"freq-outside-bands", W, "FREQ with no BAND that lies in no band (kHz written for MHz?)", "<FREQ:5>14074"},
    {"qso-end", E, "QSO_DATE_OFF and TIME_OFF not before QSO_DATE and TIME_ON", "<QSO_DATE:8>20240102 <QSO_DATE_OFF:8>20240101"},
};
// kCount comes last in the enumeration, so its value is the number of rules before it, and a row
// left out or added on one side only stops the build. The check compares counts, not order: two
// swapped rows still compile and give both rules the wrong id and severity.
static_assert(std::size(kRules) == static_cast<std::size_t>(AdifRule::kCount), "a RuleInfo per AdifRule");

}  // namespace

// The span points into the static array and stays good after the return. An index into it is the
// number of the rule, so entry i describes static_cast<AdifRule>(i).
AdifSpan<RuleInfo> AdifRuleInfos() { return {kRules, std::size(kRules)}; }

// The enumerator's number is the index, as with FreqBand, 43, which reads the row freq-band. There
// is no bounds check: kCount is one past the last row and must not be passed, nor a number cast to
// AdifRule that is not below it.
const RuleInfo& InfoOf(AdifRule rule) { return kRules[static_cast<std::size_t>(rule)]; }
