// Numbers in cell texts, read the same way everywhere and whatever the user's locale: the
// decimal separator is always the full stop.
#pragma once

#include <string_view>

// Every comma becomes a full stop, then the text is read as the C library's atof reads it:
// leading white space, a sign, digits, a fraction, an exponent; reading stops at the first
// character that cannot continue the number; nothing readable gives 0. So "14,074" reads as
// 14.074 and "1,234.5" as 1.234. Numbers are decimal: "0x0E" reads as 0, not 14.
double ReadCellNumber(std::string_view text);

// As atof, without the comma rule, and decimal only as above.
double ReadDouble(std::string_view text);

// As atol: leading white space, a sign, decimal digits up to the first other character; no
// digits give 0. A value beyond the range of long long is cut to its limit and reported
// through `overflow` when given.
long long ReadInteger(std::string_view text, bool* overflow = nullptr);
