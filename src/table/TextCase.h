// Lower- and upper-casing of cell texts the way the C library does it under the user's locale
// (both programs start with UseUserLocale). Texts are bytes in the locale's
// multibyte encoding; a byte that does not start a valid character is converted as ASCII and
// kept.
#pragma once

#include <string>
#include <string_view>

std::string LowerCaseText(std::string_view text);

// The same into `out` (replacing its contents), so a caller that lower-cases many texts can
// keep one buffer.
void LowerCaseText(std::string_view text, std::string& out);

// The same towards upper case (the statistics' band texts).
std::string UpperCaseText(std::string_view text);
void UpperCaseText(std::string_view text, std::string& out);
