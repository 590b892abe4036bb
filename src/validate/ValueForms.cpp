/*
 * Checks whether a field value has the form its ADIF data type asks for, and words the reason when
 * it does not. JudgeForm picks a judge by type; a judge returns kNoFlaw or the broken rule, and
 * adds text only when the caller passed a string for it. The number, date and time judges first
 * try the matching Read function and look for a reason only once that fails. List values go
 * through FirstBadItem, which finds the first wrong item, and BadItem, which turns its index into
 * a message. JudgeLocationAxis is a second step that needs a Location already passed by JudgeForm.
 */
#include "validate/ValueForms.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "base/DisplayText.h"

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Only ASCII a to z change, by 32 ('a' is 97, 'A' is 65), so the result does not depend on the
// locale and bytes from 0x80 up come back as they are.
constexpr char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
// `last` must be a capital, since only `c` is raised to upper case before the comparison.
constexpr bool IsLetterIn(char c, char last) { return Upper(c) >= 'A' && Upper(c) <= last; }
constexpr bool IsAlnum(char c) { return IsDigit(c) || IsLetterIn(c, 'Z'); }

bool AllDigits(std::string_view text) {
    // Empty text is refused on purpose: it is what makes JudgeInteger turn down a lone "-", whose
    // digits part is empty.
    if (text.empty()) return false;
    for (char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

// Appends to `why` when it is given; returns `rule` for the judges' one-line returns.
AdifRule Flaw(AdifRule rule, std::string* why, std::string_view reason) {
    // The reason is evaluated before this call even when `why` is null, so judges that build a
    // long text return earlier or pass an empty one in that case.
    if (why) why->append(reason);
    return rule;
}

// The number of the UTF-8 sequence at text[i] (its length in `length`), -1 when none is there.
long DecodeUtf8(std::string_view text, std::size_t i, std::size_t& length) {
    // Requires i < text.size(). `length` is written only on success, so a caller must not use it
    // after -1.
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t more;
    long code;
    // The lead byte gives the sequence length and the top bits of the number. 0x80 to 0xBF are
    // continuation bytes, 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and up would
    // pass 0x10FFFF, so these all end in -1.
    if (lead < 0x80) {
        length = 1;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3, code = lead & 0x07;
    } else {
        return -1;
    }
    // All continuation bytes must lie inside the text; this check has to come before the loop,
    // which indexes them unchecked.
    if (text.size() - i <= more) return -1;
    for (std::size_t k = 1; k <= more; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return -1;
        // Each continuation byte adds six bits: for C3 BC the lead leaves 3, and 3 * 64 + 0x3C is
        // 0xFC, the letter ü.
        code = (code << 6) | (next & 0x3F);
    }
    // The lead byte alone does not rule out overlong forms of three and four bytes: E0 80 80
    // decodes to 0, below 0x800, and is refused here, along with surrogates and numbers past
    // 0x10FFFF.
    const long least = more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
    length = more + 1;
    return code;
}

bool IsUtf8(std::string_view text) { return IsValidUtf8(text); }

// The length of a value in characters: of UTF-8 when it is valid UTF-8, else bytes (and then
// `bytes` is set).
std::size_t CharacterCount(std::string_view text, bool& bytes) {
    bytes = !IsUtf8(text);
    if (bytes) return text.size();
    std::size_t count = 0;
    // Counts the bytes that are not of the form 10xxxxxx, which is one per character. This holds
    // only because the text was found to be valid UTF-8 first: "ü" is C3 BC, and only C3 counts.
    for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

std::string Characters(std::size_t count, bool bytes) {
    return std::to_string(count) + (bytes ? (count == 1 ? " byte (not UTF-8)" : " bytes (not UTF-8)")
                                          : (count == 1 ? " character" : " characters"));
}

std::string Number(double value) {
    char text[32];
    // %g drops trailing zeros, so a bound of 100 prints as "100" and one of 0.5 as "0.5"; ten
    // significant digits always fit the buffer.
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// The character (or byte) at text[i] as a message names it: "'ü'", "byte 0xE9", "a tab".
std::string NameOf(std::string_view text, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
        case '\t': return "a tab";
        case '\r': return "a CR";
        case '\n': return "a LF";
        default: break;
    }
    char name[32];
    // Control characters are named by their code, because printing them raw would garble the
    // message.
    if (c < 0x20 || c == 0x7F) {
        std::snprintf(name, sizeof name, "control character 0x%02X", c);
        return name;
    }
    std::size_t length = 0;
    // A byte from 0x80 up is shown as a character only if a whole valid sequence starts at i; a
    // stray byte falls through to its hexadecimal form.
    if (c >= 0x80 && DecodeUtf8(text, i, length) >= 0) return "'" + std::string(text.substr(i, length)) + "'";
    if (c >= 0x80) {
        std::snprintf(name, sizeof name, "byte 0x%02X", c);
        return name;
    }
    return "'" + std::string(1, static_cast<char>(c)) + "'";
}

AdifRule JudgeBounds(double value, const ValueBounds& bounds, std::string* why) {
    // Both bounds are inclusive: with a range of 1 to 10, the values 1 and 10 pass. A bound whose
    // flag is unset is ignored, whatever number it holds.
    const bool below = bounds.hasMinimum && value < bounds.minimum;
    const bool above = bounds.hasMaximum && value > bounds.maximum;
    if (!below && !above) return kNoFlaw;
    if (!why) return AdifRule::Range;
    if (bounds.hasMinimum && bounds.hasMaximum)
        *why += " is outside " + Number(bounds.minimum) + " to " + Number(bounds.maximum);
    else if (below)
        *why += " is below its minimum, " + Number(bounds.minimum);
    else
        *why += " is above its maximum, " + Number(bounds.maximum);
    return AdifRule::Range;
}

AdifRule JudgeNumber(std::string_view v, const ValueBounds& bounds, std::string* why) {
    double value = 0;
    // A value that reads as a number can only break its bounds; everything after this line merely
    // chooses the words for one that does not.
    if (ReadAdifNumber(v, value)) return JudgeBounds(value, bounds, why);
    if (!why) return AdifRule::Number;
    const std::size_t firstDigit = v.find_first_of("0123456789");
    // The first character that no number can hold. The tests below lean on it: in "14,074" it is
    // the comma at 2, in "1e3" the e at 1, in "100W" the W at 3.
    const std::size_t firstOther = v.find_first_not_of("0123456789.-");
    // The general wording, kept when no more precise reason fits. The first matching test wins, so
    // their order matters: "1e3" is an exponent, while "5e", with nothing after the e, goes on to
    // be taken for a unit.
    std::string_view reason = " is not a number";
    // Finds the text between the outer blanks; for " 14 " begin is 1 and end is 2. The blanks are
    // blamed only if what lies between them reads as a number by itself.
    const std::size_t begin = v.find_first_not_of(' '), end = v.find_last_not_of(' ');
    if (begin != std::string_view::npos && (begin > 0 || end + 1 < v.size()) && ReadAdifNumber(v.substr(begin, end + 1 - begin), value))
        reason = " is not a number: it has blanks around it";
    else if (firstDigit == 0 && firstOther != std::string_view::npos && v[firstOther] == ',' && v.find_first_not_of("0123456789,") == std::string_view::npos)
        reason = " is not a number: ADIF writes a decimal point, not a comma";
    else if (v.front() == '+' && ReadAdifNumber(v.substr(1), value))
        reason = " is not a number: ADIF writes no plus sign";
    else if (firstDigit != std::string_view::npos && firstOther != std::string_view::npos && (v[firstOther] == 'e' || v[firstOther] == 'E') &&
             ReadAdifNumber(v.substr(0, firstOther), value) && firstOther + 1 < v.size())
        reason = " is not a number: ADIF writes no exponent";
    else if (firstDigit == 0 && firstOther != std::string_view::npos && ReadAdifNumber(v.substr(0, firstOther), value) &&
             std::all_of(v.begin() + static_cast<std::ptrdiff_t>(firstOther), v.end(), [](char c) { return IsLetterIn(c, 'Z'); }))
        reason = " is not a number: ADIF writes no unit";
    else if (firstOther == std::string_view::npos && v.find('.') != v.rfind('.'))
        reason = " is not a number: it has more than one decimal point";
    return Flaw(AdifRule::Number, why, reason);
}

AdifRule JudgeInteger(std::string_view v, bool positive, const ValueBounds& bounds, std::string* why) {
    // A minus sign is split off only for a plain Integer. For a PositiveInteger it stays in
    // `digits`, so "-5" fails the digits test.
    const bool negative = !positive && !v.empty() && v.front() == '-';
    const std::string_view digits = negative ? v.substr(1) : v;
    const AdifRule rule = positive ? AdifRule::PositiveInteger : AdifRule::Integer;
    if (!AllDigits(digits)) {
        if (!why) return rule;
        double number = 0;
        // A value that reads as a number and holds a point is reported as having a fraction, even
        // when that fraction is zero, as in "5.0".
        if (ReadAdifNumber(v, number) && v.find('.') != std::string_view::npos)
            return Flaw(rule, why, positive ? " is not a positive integer: it has a fraction" : " is not an integer: it has a fraction");
        return Flaw(rule, why, positive ? " is not a positive integer: ADIF writes digits only" : " is not an integer");
    }
    // Looks for any digit but 0, so "000" is refused as zero too, without converting it.
    if (positive && digits.find_first_not_of('0') == std::string_view::npos)
        return Flaw(rule, why, " is not a positive integer: it is 0");
    double value = 0;
    // The result need not be checked: an optional minus and at least one digit is a form
    // ReadAdifNumber accepts.
    ReadAdifNumber(v, value);
    return JudgeBounds(value, bounds, why);
}

AdifRule JudgeDate(std::string_view v, std::string* why) {
    // Once this passes, all eight bytes are digits, so the conversions below cannot throw.
    if (v.size() != 8 || !AllDigits(v)) return Flaw(AdifRule::Date, why, " is not a date: ADIF writes YYYYMMDD");
    long days = 0;
    if (ReadAdifDate(v, days)) return kNoFlaw;
    if (!why) return AdifRule::Date;
    // The value has failed ReadAdifDate, and the tests below repeat its limits in the same order
    // to find which one. A limit changed in one place must be changed in the other, or the reason
    // will be wrong.
    const int year = std::stoi(std::string(v.substr(0, 4)));
    const int month = std::stoi(std::string(v.substr(4, 2)));
    if (year < 1930) return Flaw(AdifRule::Date, why, " is before 1930, the first year of ADIF's dates");
    if (month < 1 || month > 12) return Flaw(AdifRule::Date, why, " is no calendar date: there is no month " + std::to_string(month));
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    // With year and month cleared, only the day can be at fault, and the message gives the month's
    // true length: 20230230 yields "February 2023 has 28 days".
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int lengths[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Flaw(AdifRule::Date, why,
                " is no calendar date: " + std::string(kMonths[month - 1]) + " " + std::to_string(year) + " has " +
                    std::to_string(lengths[month - 1]) + " days");
}

AdifRule JudgeTime(std::string_view v, std::string* why) {
    if ((v.size() != 4 && v.size() != 6) || !AllDigits(v))
        return Flaw(AdifRule::Time, why, " is not a time: ADIF writes HHMM or HHMMSS");
    long seconds = 0;
    if (ReadAdifTime(v, seconds)) return kNoFlaw;
    if (!why) return AdifRule::Time;
    // As in JudgeDate, the limits of ReadAdifTime are tried again one by one to find the broken
    // one.
    const int hour = (v[0] - '0') * 10 + (v[1] - '0');
    const int minute = (v[2] - '0') * 10 + (v[3] - '0');
    if (hour > 23) return Flaw(AdifRule::Time, why, " is no time of day: there is no hour " + std::to_string(hour));
    if (minute > 59) return Flaw(AdifRule::Time, why, " is no time of day: there is no minute " + std::to_string(minute));
    // Only a six-digit value gets here, because ReadAdifTime takes the seconds of HHMM as 0; so
    // the two digits from position 4 exist.
    return Flaw(AdifRule::Time, why, " is no time of day: there is no second " + std::string(v.substr(4)));
}

// The pairs of a locator: letters A-R, digits, letters A-X, digits.
bool PairIsRight(std::string_view v, std::size_t pair) {
    // `pair` counts from 0, and the value must hold at least 2 * pair + 2 bytes. In "FN31pr" pair
    // 0 is FN, pair 1 is 31 and pair 2 is pr. SurelyRight in the header applies the same letter
    // and digit ranges, so the two must change together.
    const char a = v[2 * pair], b = v[2 * pair + 1];
    switch (pair % 4) {
        case 0: return IsLetterIn(a, 'R') && IsLetterIn(b, 'R');
        case 2: return IsLetterIn(a, 'X') && IsLetterIn(b, 'X');
        default: return IsDigit(a) && IsDigit(b);
    }
}

// Indexed by pair number, so the order must match the cases of PairIsRight. Four entries are
// enough, since JudgeGridSquare lets through at most 8 characters.
const char* const kPairRules[] = {"letters A to R", "digits", "letters A to X", "digits"};

AdifRule JudgeGridSquare(std::string_view v, AdifRule rule, std::string* why) {
    // Runs before the length test: after it every byte is an ASCII letter or digit, so the byte
    // count below is also the character count.
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!IsAlnum(v[i])) return Flaw(rule, why, why ? " is no grid square: it holds " + NameOf(v, i) : "");
    const std::size_t n = v.size();
    if (n != 2 && n != 4 && n != 6 && n != 8) {
        if (!why) return rule;
        std::string reason = " has " + Characters(n, false) + ": a grid square has 2, 4, 6 or 8";
        if (n == 10 || n == 12) reason += " (the rest of a longer locator goes in the _EXT field)";
        return Flaw(rule, why, reason);
    }
    // Only the first wrong pair is reported, with positions counted from 1: in "FN3Apr" pair 1
    // fails, and the message names characters 3 and 4.
    for (std::size_t pair = 0; pair < n / 2; ++pair)
        if (!PairIsRight(v, pair))
            return Flaw(rule, why,
                        " is no grid square: characters " + std::to_string(2 * pair + 1) + " and " +
                            std::to_string(2 * pair + 2) + " are " + kPairRules[pair] + " in a locator");
    return kNoFlaw;
}

AdifRule JudgeGridSquareExt(std::string_view v, std::string* why) {
    // Characters 9 to 12 of a locator: letters A-X, then digits.
    const bool right = (v.size() == 2 || v.size() == 4) && IsLetterIn(v[0], 'X') && IsLetterIn(v[1], 'X') &&
                       (v.size() == 2 || (IsDigit(v[2]) && IsDigit(v[3])));
    if (right) return kNoFlaw;
    return Flaw(AdifRule::GridSquareExt, why,
                " is no grid square extension: 2 letters A to X, then optionally 2 digits");
}

// Calls item(text) for each item of a list separated by `separator`; stops at the first item
// that it returns false for, and returns that item's index, or -1.
template <class Item>
int FirstBadItem(std::string_view list, char separator, Item item) {
    // An empty list still has one item, the empty one, and a separator at the end adds an empty
    // item: "A," is tried as "A" and then "". The item test decides whether an empty item passes.
    int index = 0;
    for (;;) {
        const std::size_t end = list.find(separator);
        if (!item(list.substr(0, end))) return index;
        if (end == std::string_view::npos) return -1;
        list.remove_prefix(end + 1);
        ++index;
    }
}

std::string ItemAt(std::string_view list, char separator, int index) {
    // Splits the same way as FirstBadItem, so an index from there leads to the same item; use the
    // same separator for both.
    for (; index > 0; --index) list.remove_prefix(std::min(list.size(), list.find(separator) + 1));
    return Quoted(list.substr(0, list.find(separator)));
}

AdifRule BadItem(AdifRule rule, std::string_view v, char separator, int bad, std::string* why, const char* what) {
    if (bad < 0) return kNoFlaw;
    if (!why) return rule;
    // Quoted turns an empty item into two quotation marks, which is how the next line recognises
    // it. The -1 for "no bad item" has to be sorted out before this, as it is no index.
    const std::string item = ItemAt(v, separator, bad);
    return Flaw(rule, why, item == "\"\"" ? std::string(" has an empty item") : " has " + item + ", which is not " + what);
}

AdifRule JudgeLocation(std::string_view v, std::string* why) {
    // XDDD MM.MMM
    const bool form = v.size() == 11 && std::string_view("NSEWnsew").find(v[0]) != std::string_view::npos &&
                      AllDigits(v.substr(1, 3)) && v[4] == ' ' && AllDigits(v.substr(5, 2)) && v[7] == '.' &&
                      AllDigits(v.substr(8, 3));
    // The fixed length of 11 is tested first, which allows the fixed positions used here and
    // below.
    if (!form) return Flaw(AdifRule::Location, why, " is not a location: ADIF writes XDDD MM.MMM (N040 30.000)");
    const int degrees = (v[1] - '0') * 100 + (v[2] - '0') * 10 + (v[3] - '0');
    const int minutes = (v[5] - '0') * 10 + (v[6] - '0');
    if (minutes > 59) return Flaw(AdifRule::Location, why, " is not a location: its minutes are 60 or more");
    // Exactly 180 degrees is allowed, so "E180 00.000" passes and "E180 00.001" does not. The
    // narrower limit for latitudes is left to JudgeLocationAxis.
    if (degrees > 180 || (degrees == 180 && (minutes > 0 || v.substr(8) != "000")))
        return Flaw(AdifRule::Location, why, " is not a location: it is more than 180 degrees");
    return kNoFlaw;
}

bool IsIota(std::string_view v) {
    // For EU-005 the dash is at 2 and the digits start at 3. The number 000 is refused although
    // its form is right.
    if (v.size() != 6 || v[2] != '-' || !AllDigits(v.substr(3)) || v.substr(3) == "000") return false;
    // Looked up once, at the first call that gets this far, and kept. If the table is not found,
    // every reference is refused.
    static const AdifEnumeration* continents = FindAdifEnumeration("Continent");
    return continents && FindAdifValue(*continents, v.substr(0, 2)) != nullptr;
}

bool IsPotaRef(std::string_view v) {
    // PROGRAM-NNNN[N][@LOCATION]: 1 to 4 letters or digits, 4 or 5 digits, a location of 4 to
    // 6 characters (an ISO 3166-2 code: letters, digits, a dash).
    const std::size_t at = v.find('@');
    // The part after @ is cut off before the dash is sought, so a dash in the location is not
    // mistaken for the one before the number: in "VE-5082@CA-AB" the park is "VE-5082" and the
    // location "CA-AB".
    const std::string_view park = v.substr(0, at);
    const std::size_t dash = park.find('-');
    if (dash == std::string_view::npos || dash < 1 || dash > 4) return false;
    for (char c : park.substr(0, dash))
        if (!IsAlnum(c)) return false;
    const std::string_view number = park.substr(dash + 1);
    if ((number.size() != 4 && number.size() != 5) || !AllDigits(number)) return false;
    if (at == std::string_view::npos) return true;
    const std::string_view location = v.substr(at + 1);
    if (location.size() < 4 || location.size() > 6) return false;
    for (char c : location)
        if (!IsAlnum(c) && c != '-') return false;
    return true;
}

bool IsSotaRef(std::string_view v) {
    // ASSOCIATION/RR-NNN: W7W/KG-001, G/LD-003.
    const std::size_t slash = v.find('/');
    // After the slash come exactly six characters, so the total must be slash + 7: "W7W/KG-001"
    // has its slash at 3 and is 10 long. This also keeps the positions read below inside the
    // value.
    if (slash == std::string_view::npos || slash < 1 || slash > 4 || v.size() != slash + 7) return false;
    for (char c : v.substr(0, slash))
        if (!IsAlnum(c)) return false;
    return IsAlnum(v[slash + 1]) && IsAlnum(v[slash + 2]) && v[slash + 3] == '-' && AllDigits(v.substr(slash + 4));
}

bool IsWwffRef(std::string_view v) {
    // PROGRAMFF-NNNN: KFF-4655, 3DAFF-0002.
    if (v.size() < 8 || v.size() > 11) return false;
    // The number always has four digits, so the dash is found from the end: "KFF-4655" is 8 long
    // and has it at 3. With at least 8 characters the dash is at 3 or later, which leaves room for
    // both F's and one character before them.
    const std::size_t dash = v.size() - 5;
    if (v[dash] != '-' || !AllDigits(v.substr(dash + 1)) || Upper(v[dash - 1]) != 'F' || Upper(v[dash - 2]) != 'F')
        return false;
    // What precedes FF is one to four letters or digits, a limit set by the length test above: 11
    // characters put the dash at 6 and leave 4.
    for (char c : v.substr(0, dash - 2))
        if (!IsAlnum(c)) return false;
    return dash - 2 >= 1;
}

bool InTable(const char* table, std::string_view value) {
    const AdifEnumeration* e = FindAdifEnumeration(table);
    return e && FindAdifValue(*e, value) != nullptr;
}

// A CreditList item: CREDIT or CREDIT:MEDIUM&MEDIUM.
bool IsCreditItem(std::string_view item) {
    // Without a colon the whole item is the credit. With one, every medium between the & signs
    // must be in its table as well.
    const std::size_t colon = item.find(':');
    if (!InTable("Credit", item.substr(0, colon))) return false;
    if (colon == std::string_view::npos) return true;
    return FirstBadItem(item.substr(colon + 1), '&', [](std::string_view m) { return InTable("QSL_Medium", m); }) < 0;
}

bool IsSponsoredAward(std::string_view item) {
    static const AdifEnumeration* sponsors = FindAdifEnumeration("Award_Sponsor");
    if (!sponsors) return false;
    for (const AdifEnumValue& sponsor : sponsors->values) {
        const std::string_view prefix = sponsor.value;  // "ARRL_"
        // The item must be longer than the sponsor's prefix, so "ARRL_" without an award name
        // fails. Comparing addresses relies on FindAdifValue returning a pointer into the same
        // table's values.
        if (item.size() > prefix.size() && FindAdifValue(*sponsors, item.substr(0, prefix.size())) == &sponsor)
            return true;
    }
    return false;
}

AdifRule JudgeText(AdifType type, std::string_view v, std::string* why) {
    const bool intl = type == AdifType::IntlCharacter || type == AdifType::IntlString ||
                      type == AdifType::IntlMultilineString;
    const bool multiline = type == AdifType::MultilineString || type == AdifType::IntlMultilineString;
    // Decides the encoding of the international types at the start, so that characters from 0x80
    // up are no flaw for them further down.
    if (intl && !IsUtf8(v)) return Flaw(AdifRule::Utf8, why, " is not valid UTF-8");
    // Most values are printable ASCII throughout.
    std::size_t printable = 0;
    while (printable < v.size() && static_cast<unsigned char>(v[printable] - 0x20) < 0x5F) ++printable;
    // The two Character types cannot leave here: printable text such as "AB" must still reach the
    // count at the end.
    if (printable == v.size() && type != AdifType::Character && type != AdifType::IntlCharacter) return kNoFlaw;
    // Line breaks and wide characters are only noted in the loop, while a forbidden control
    // character returns at once. A value with several flaws is therefore reported for the control
    // character first, then for the line break, then for the wide character.
    std::size_t bareBreak = std::string_view::npos;
    std::size_t wide = std::string_view::npos;
    for (std::size_t i = printable; i < v.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(v[i]);
        if (c >= 0x20 && c != 0x7F) {
            if (c >= 0x80 && wide == std::string_view::npos) wide = i;
            continue;
        }
        // A CR directly followed by LF is one proper line break; skipping the LF keeps it from
        // being taken for a lone one on the next turn.
        if (multiline && c == '\r' && i + 1 < v.size() && v[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (multiline && (c == '\r' || c == '\n')) {
            if (bareBreak == std::string_view::npos) bareBreak = i;
            continue;
        }
        // In a one-line field CR and LF end up here as well, since the two tests above apply to
        // multiline types only.
        return Flaw(AdifRule::ControlCharacters, why,
                    " holds " + NameOf(v, i) + (multiline ? "" : ", in a field of one line"));
    }
    if (bareBreak != std::string_view::npos)
        return Flaw(AdifRule::LineBreak, why, " has a line break of " + NameOf(v, bareBreak) + " alone: ADIF writes CR LF");
    if (!intl && wide != std::string_view::npos)
        return Flaw(AdifRule::NonAscii, why,
                    " holds " + NameOf(v, wide) +
                        (IsUtf8(v) ? ", which is not ASCII" : ", which is not ASCII (the value is not UTF-8: judged as bytes)"));
    if ((type == AdifType::Character || type == AdifType::IntlCharacter)) {
        bool bytes = false;
        const std::size_t count = CharacterCount(v, bytes);
        // An empty value fails too, with a count of 0. A multibyte character counts as one, so "ü"
        // passes as an IntlCharacter.
        if (count != 1) return Flaw(AdifRule::ControlCharacters, why, " has " + Characters(count, bytes) + ", not one");
    }
    return kNoFlaw;
}

}  // namespace

bool ReadAdifNumber(std::string_view text, double& value) {
    const bool negative = !text.empty() && text[0] == '-';
    std::uint64_t mantissa = 0;
    int digits = 0, fraction = 0;
    bool point = false, any = false;
    // At most one point is allowed, at any place, and at least one digit is needed: "5." and ".5"
    // are read, "." and "-" are not.
    for (std::size_t k = negative ? 1 : 0; k < text.size(); ++k) {
        const char c = text[k];
        if (IsDigit(c)) {
            any = true;
            // Nineteen decimal digits always fit 64 bits; further ones are counted but not added,
            // and such a value is read again from the text below.
            if (digits < 19) mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
            ++digits;
            // `point` adds 1 once the decimal point has been passed, so this counts the decimals.
            fraction += point;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!any) return false;
    // Up to 15 digits and 22 decimals both the digits and the power of ten are exact doubles,
    // and their quotient is the correctly rounded value, as from_chars would give it.
    static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (digits <= 15 && fraction <= 22) {
        // For "14.074" the digits give 14074 with 3 decimals, and 14074 / 1000 is 14.074.
        value = static_cast<double>(mantissa) / kTens[fraction];
        if (negative) value = -value;
        return true;
    }
    // from_chars reads the C locale's form, which this is, whatever the user's locale.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() || result.ec == std::errc::result_out_of_range;
}

bool ReadAdifDate(std::string_view text, long& days) {
    if (text.size() != 8 || !AllDigits(text)) return false;
    const int year = (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    const int month = (text[4] - '0') * 10 + (text[5] - '0');
    const int day = (text[6] - '0') * 10 + (text[7] - '0');
    if (year < 1930 || month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static const int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The leap day is added only for February, so 20240229 passes and 20230229 does not.
    if (day > kLengths[month - 1] + (month == 2 && leap)) return false;
    // Days since 1970-01-01, counted in years that start in March.
    const long y = year - (month <= 2);
    const long era = y / 400;
    const long yoe = y - era * 400;
    // The day within the March-based year, from 0. The fraction gives the days before each month:
    // 0 for March, 31 for April, 61 for May.
    const long doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A cycle of 400 years has 146097 days. For 1970-01-01 y is 1969, era 4, yoe 369, doy 306 and
    // doe 135080; 584388 + 135080 - 719468 is 0, as it must be.
    days = era * 146097 + doe - 719468;
    return true;
}

bool ReadAdifTime(std::string_view text, long& seconds) {
    if ((text.size() != 4 && text.size() != 6) || !AllDigits(text)) return false;
    const int hour = (text[0] - '0') * 10 + (text[1] - '0');
    const int minute = (text[2] - '0') * 10 + (text[3] - '0');
    // HHMM means second 0, so "1234" gives 12 * 3600 + 34 * 60 = 45240. A second of 60 is refused.
    const int second = text.size() == 6 ? (text[4] - '0') * 10 + (text[5] - '0') : 0;
    if (hour > 23 || minute > 59 || second > 59) return false;
    seconds = hour * 3600L + minute * 60L + second;
    return true;
}

std::string Quoted(std::string_view value) {
    constexpr std::size_t kLongest = 40;
    std::size_t end = 0, count = 0;
    // Moves by whole characters so that the cut never splits a valid UTF-8 sequence; a byte that
    // starts none counts as one character.
    while (end < value.size() && count < kLongest) {
        std::size_t length = 1;
        if (DecodeUtf8(value, end, length) < 0) length = 1;
        end += length;
        ++count;
    }
    std::string quoted(value.substr(0, end));
    // The dots come on top of the 40: a value of 50 ASCII characters gives 43.
    if (end < value.size()) quoted += "...";
    // A value with blanks at its ends would read as another; an empty one as nothing.
    if (value.empty() || value.front() == ' ' || value.back() == ' ') quoted = '"' + quoted + '"';
    return quoted;
}

AdifRule JudgeForm(AdifType type, std::string_view v, const ValueBounds& bounds, std::string* why) {
    switch (type) {
        case AdifType::None:
        case AdifType::Enumeration:
            return kNoFlaw;
        case AdifType::Boolean:
            // The length is tested first, so an empty value is refused without reading v[0].
            if (v.size() == 1 && std::string_view("YyNn").find(v[0]) != std::string_view::npos) return kNoFlaw;
            return Flaw(AdifRule::Boolean, why, " is not a Boolean: ADIF writes Y or N");
        case AdifType::Number: return JudgeNumber(v, bounds, why);
        case AdifType::Integer: return JudgeInteger(v, false, bounds, why);
        case AdifType::PositiveInteger: return JudgeInteger(v, true, bounds, why);
        case AdifType::Digit:
            if (v.size() == 1 && IsDigit(v[0])) return JudgeBounds(v[0] - '0', bounds, why);
            return Flaw(AdifRule::Digit, why, " is not a digit");
        case AdifType::Date: return JudgeDate(v, why);
        case AdifType::Time: return JudgeTime(v, why);
        case AdifType::GridSquare: return JudgeGridSquare(v, AdifRule::GridSquare, why);
        case AdifType::GridSquareExt: return JudgeGridSquareExt(v, why);
        case AdifType::GridSquareList:
            // Items are judged without a reason text, because BadItem words the message for the
            // item that failed.
            return BadItem(AdifRule::GridSquareList, v, ',', FirstBadItem(v, ',', [](std::string_view item) {
                               return JudgeGridSquare(item, AdifRule::GridSquareList, nullptr) == kNoFlaw;
                           }), why, "a grid square");
        case AdifType::Location: return JudgeLocation(v, why);
        case AdifType::IOTARefNo:
            if (IsIota(v)) return kNoFlaw;
            return Flaw(AdifRule::Iota, why, " is not an IOTA reference: ADIF writes a continent, a dash and 3 digits (EU-005)");
        case AdifType::POTARef:
            if (IsPotaRef(v)) return kNoFlaw;
            return Flaw(AdifRule::PotaRef, why, " is not a POTA reference (K-0059, VE-5082@CA-AB)");
        case AdifType::POTARefList:
            return BadItem(AdifRule::PotaRef, v, ',', FirstBadItem(v, ',', IsPotaRef), why, "a POTA reference (K-0059)");
        case AdifType::SOTARef:
            if (IsSotaRef(v)) return kNoFlaw;
            return Flaw(AdifRule::SotaRef, why, " is not a SOTA reference (W2/WE-003)");
        case AdifType::WWFFRef:
            if (IsWwffRef(v)) return kNoFlaw;
            return Flaw(AdifRule::WwffRef, why, " is not a WWFF reference (KFF-4655)");
        case AdifType::CreditList:
            return BadItem(AdifRule::CreditList, v, ',', FirstBadItem(v, ',', IsCreditItem), why,
                           "a credit of ADIF's list (with QSL media after a colon)");
        case AdifType::AwardList:
            return BadItem(AdifRule::CreditList, v, ',', FirstBadItem(v, ',', [](std::string_view item) {
                               return InTable("Award", item);
                           }), why, "an award of ADIF's list");
        case AdifType::SponsoredAwardList:
            return BadItem(AdifRule::AwardList, v, ',', FirstBadItem(v, ',', IsSponsoredAward), why,
                           "an award that starts with a sponsor of ADIF's list (ADIF_, ARRL_, CQ_, ...)");
        case AdifType::SecondarySubdivisionList: {
            // Two or more STATE,County joined by colons.
            const int bad = FirstBadItem(v, ':', [](std::string_view item) {
                // Splits at the first comma and needs something on both sides of it; neither part
                // is looked up in a table.
                const std::size_t comma = item.find(',');
                return comma != std::string_view::npos && comma > 0 && comma + 1 < item.size();
            });
            if (bad >= 0) return BadItem(AdifRule::SubdivisionList, v, ':', bad, why, "a STATE,County pair");
            // Reached only when every item is a proper pair, so a missing colon means exactly one
            // county.
            if (v.find(':') == std::string_view::npos)
                return Flaw(AdifRule::SubdivisionList, why, " names one county: the field lists two or more, joined by colons");
            return kNoFlaw;
        }
        case AdifType::SecondaryAdministrativeSubdivisionListAlt:
            return BadItem(AdifRule::SubdivisionList, v, ';', FirstBadItem(v, ';', [](std::string_view item) {
                               return InTable("Secondary_Administrative_Subdivision_Alt", item);
                           }), why, "a code of ADIF's Secondary_Administrative_Subdivision_Alt list");
        case AdifType::Character:
        case AdifType::IntlCharacter:
        case AdifType::String:
        case AdifType::IntlString:
        case AdifType::MultilineString:
        case AdifType::IntlMultilineString:
            return JudgeText(type, v, why);
    }
    // The switch has no default, so a type value without a case of its own passes.
    return kNoFlaw;
}

AdifRule JudgeLocationAxis(std::string_view v, bool latitude, std::string* why) {
    // Reads fixed positions without testing the length, so the value must first have passed
    // JudgeForm as a Location.
    const char direction = Upper(v[0]);
    if (latitude && direction != 'N' && direction != 'S')
        return Flaw(AdifRule::Location, why, " is no latitude: it starts with N or S");
    if (!latitude && direction != 'E' && direction != 'W')
        return Flaw(AdifRule::Location, why, " is no longitude: it starts with E or W");
    const int degrees = (v[1] - '0') * 100 + (v[2] - '0') * 10 + (v[3] - '0');
    // Exactly 90 degrees is a latitude, so "N090 00.000" passes and "N090 00.001" does not.
    // Longitudes need no test here, as JudgeLocation already held them to 180.
    if (latitude && (degrees > 90 || (degrees == 90 && v.substr(5) != "00.000")))
        return Flaw(AdifRule::Location, why, " is no latitude: it is more than 90 degrees");
    return kNoFlaw;
}
