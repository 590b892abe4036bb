#include "base/CellNumbers.h"

#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace {

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The "C" locale, made once; strtod_l then ignores the user's decimal separator.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Numbers in a log are decimal: strtod would also read "0x0E" as 14, so a hexadecimal form
// is read only as far as its zero.
double ReadNulTerminated(const char* text) {
    const char* p = text;
    while (IsCSpace(*p)) ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return negative ? -0.0 : 0.0;
    return strtod_l(text, nullptr, CLocale());
}

}  // namespace

double ReadDouble(std::string_view text) {
    // strtod needs a terminated text; short texts (all real numbers) stay on the stack.
    char local[64];
    if (text.size() < sizeof local) {
        text.copy(local, text.size());
        local[text.size()] = '\0';
        return ReadNulTerminated(local);
    }
    return ReadNulTerminated(std::string(text).c_str());
}

double ReadCellNumber(std::string_view text) {
    if (text.find(',') == std::string_view::npos) return ReadDouble(text);
    std::string copy(text);
    for (char& c : copy)
        if (c == ',') c = '.';
    return ReadDouble(copy);
}

long long ReadInteger(std::string_view text, bool* overflow) {
    if (overflow) *overflow = false;
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr unsigned long long kLimit = std::numeric_limits<long long>::max();
    unsigned long long value = 0;
    bool tooBig = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (tooBig || value > (kLimit - digit) / 10) {
            tooBig = true;
            continue;
        }
        value = value * 10 + digit;
    }
    if (tooBig) {
        if (overflow) *overflow = true;
        return negative ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    }
    return negative ? -static_cast<long long>(value) : static_cast<long long>(value);
}
