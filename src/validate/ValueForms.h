// The forms of ADIF's data types, judged on a value's bytes as they stand (nothing trimmed).
// Each judge says which rule a value breaks, AdifRule::kCount when none; given `why`, it
// appends the reason in words that follow the field's name and value: "FREQ 14,074" +
// " is not a number: ADIF writes a decimal point, not a comma".
//
// A value that a rule reads by characters (a grid square's length, the characters of a
// String) is read as UTF-8 when it is valid UTF-8, else byte by byte, and the reason says so.
#pragma once

#include <string>
#include <string_view>

#include "standard/AdifTables.h"
#include "validate/AdifRules.h"

constexpr AdifRule kNoFlaw = AdifRule::kCount;

// Which of a field's bounds apply to a value (a field's minimum and maximum, or a USERDEF's
// range).
struct ValueBounds {
    bool hasMinimum = false;
    double minimum = 0;
    bool hasMaximum = false;
    double maximum = 0;
};

// The form of `type`; the bounds apply to the numeric types (Range). The items of the list
// types are judged against the tables ADIF names for them (Credit and QSL_Medium, Award,
// Award_Sponsor, Secondary_Administrative_Subdivision_Alt). An Enumeration's value is judged
// against its table elsewhere: any form passes here.
AdifRule JudgeForm(AdifType type, std::string_view value, const ValueBounds& bounds,
                   std::string* why);

// Whether the text reads as an ADIF Number, and its value.
bool ReadAdifNumber(std::string_view text, double& value);

// A Location that JudgeForm passed, as a latitude (N or S, up to 90 degrees) or a longitude
// (E or W).
AdifRule JudgeLocationAxis(std::string_view value, bool latitude, std::string* why);

// Whether `text` is a calendar date YYYYMMDD of 1930 or later / a time HHMM or HHMMSS; the
// date as days since 1970-01-01 and the time as seconds of the day.
bool ReadAdifDate(std::string_view text, long& days);
bool ReadAdifTime(std::string_view text, long& seconds);

// A value as a message quotes it: up to 40 characters, then "...".
std::string Quoted(std::string_view value);

// Whether the value surely has the form of `type`, decided quickly for the types most values
// of a log have (texts, dates, times); false says nothing (JudgeForm then decides).
inline bool SurelyRight(AdifType type, std::string_view value) {
    switch (type) {
        case AdifType::String:
        case AdifType::MultilineString:
        case AdifType::IntlString:
        case AdifType::IntlMultilineString:
            for (char c : value)
                if (static_cast<unsigned char>(c - 0x20) >= 0x5F) return false;  // printable ASCII only
            return true;
        case AdifType::Date: {
            long days = 0;
            return ReadAdifDate(value, days);
        }
        case AdifType::Time: {
            long seconds = 0;
            return ReadAdifTime(value, seconds);
        }
        case AdifType::GridSquare: {
            // Letters A-R, digits, letters A-X, digits, in pairs.
            const std::size_t n = value.size();
            if (n != 2 && n != 4 && n != 6 && n != 8) return false;
            for (std::size_t i = 0; i < n; ++i) {
                const char c = value[i];
                const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
                const bool right = i % 4 >= 2 ? (c >= '0' && c <= '9')
                                              : (upper >= 'A' && upper <= (i < 2 ? 'R' : 'X'));
                if (!right) return false;
            }
            return true;
        }
        default: return false;
    }
}
