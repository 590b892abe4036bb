// The find's matcher against its definition: under each locale a user may run (UTF-8,
// Turkish, single-byte, and double-byte ones whose trail bytes may look like ASCII), a cell,
// taken as the grid shows it (ShownUtf8), matches exactly when it holds (or, for a whole-cell
// match, is) the search text, both lower-cased without regard to case. The first byte picks the locale
// and the options; the search text runs to the first zero byte, the cell is the rest.
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/DisplayText.h"
#include "table/TextCase.h"
#include "table/TextMatcher.h"

namespace {

std::vector<const char*> g_locales;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (const char* name : {"C", "C.UTF-8", "en_US.UTF-8", "tr_TR.UTF-8", "tr_TR.ISO-8859-9",
                             "en_US.ISO-8859-15", "ja_JP.EUC-JP", "zh_CN.GB18030", "zh_CN.GBK",
                             "zh_TW.Big5", "ko_KR.EUC-KR"})
        if (std::setlocale(LC_CTYPE, name))
            g_locales.push_back(name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const unsigned choice = data[0];
    std::setlocale(LC_CTYPE, g_locales[(choice >> 2) % g_locales.size()]);
    const bool matchCase = (choice & 1) != 0, wholeText = (choice & 2) != 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t zero = rest.find('\0');
    const std::string_view pattern = rest.substr(0, zero);
    const std::string_view cell = zero == std::string_view::npos ? "" : rest.substr(zero + 1);

    const std::string p = matchCase ? std::string(pattern) : LowerCaseText(pattern);
    for (const auto cells : {TextMatcher::Cells::AsStored, TextMatcher::Cells::AsShown}) {
        TextMatcher matcher(pattern, matchCase, wholeText, cells);
        std::string shown(cell);
        if (cells == TextMatcher::Cells::AsShown)
            ShownUtf8(cell, shown);
        const std::string c = matchCase ? shown : LowerCaseText(shown);
        const bool expected = wholeText ? c == p : c.find(p) != std::string::npos;
        if (matcher.Matches(cell) != expected)
            std::abort();
    }
    return 0;
}
