#include "table/TextCase.h"

#include <climits>
#include <cwchar>
#include <cwctype>

#include "base/AsciiCase.h"

namespace {

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// `convert` is towlower or towupper, `ascii` the same rule for a byte that is no character.
template <class WideConversion, class AsciiConversion>
void ConvertCase(std::string_view text, std::string& out, WideConversion convert,
                 AsciiConversion ascii) {
    out.clear();
    out.reserve(text.size());
    std::mbstate_t state{};
    char encoded[MB_LEN_MAX];
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        // Every locale the C library offers encodes ASCII as itself, one byte per character,
        // with wide characters of the same value; only their converted forms may differ (a
        // Turkish capital I), so those still go through the wide conversion.
        if (byte < 0x80 && std::mbsinit(&state)) {
            const std::wint_t converted = convert(byte);
            if (converted < 0x80) {
                out.push_back(static_cast<char>(converted));
                ++i;
                continue;
            }
        }
        wchar_t wide = 0;
        const std::size_t used = std::mbrtowc(&wide, text.data() + i, text.size() - i, &state);
        if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
            // Not a character here (or cut short at the end): this byte stands for itself.
            out.push_back(ascii(text[i]));
            state = std::mbstate_t{};
            ++i;
            continue;
        }
        const std::size_t length = used == 0 ? 1 : used;  // an embedded zero byte
        std::mbstate_t outState{};
        const auto converted = static_cast<wchar_t>(convert(static_cast<std::wint_t>(wide)));
        const std::size_t written = std::wcrtomb(encoded, converted, &outState);
        if (written == static_cast<std::size_t>(-1))
            out.append(text.data() + i, length);  // no encoding of the converted form
        else
            out.append(encoded, written);
        i += length;
    }
}

std::wint_t WideLower(std::wint_t c) {
    return std::towlower(c);
}
std::wint_t WideUpper(std::wint_t c) {
    return std::towupper(c);
}

}  // namespace

std::string LowerCaseText(std::string_view text) {
    std::string out;
    LowerCaseText(text, out);
    return out;
}

void LowerCaseText(std::string_view text, std::string& out) {
    ConvertCase(text, out, WideLower, AsciiLower);
}

std::string UpperCaseText(std::string_view text) {
    std::string out;
    UpperCaseText(text, out);
    return out;
}

void UpperCaseText(std::string_view text, std::string& out) {
    ConvertCase(text, out, WideUpper, UpperAscii);
}
