#include "table/TextMatcher.h"

#include <cstdlib>

#include "table/TextCase.h"

TextMatcher::TextMatcher(std::string_view pattern, bool matchCase, bool wholeText, Cells cells)
    : m_pattern(matchCase ? std::string(pattern) : LowerCaseText(pattern)),
      m_patternAscii(!HasHighBit(pattern)),
      m_asShown(cells == Cells::AsShown),
      m_matchCase(matchCase),
      m_wholeText(wholeText) {
    if (matchCase)
        return;
    // In a single-byte locale every byte is a character of its own, so a text lower-cases
    // byte by byte. In a multibyte one only ASCII bytes are sure to be characters of their
    // own (elsewhere they may end a double-byte character), and only outside such a text.
    const bool singleByte = MB_CUR_MAX == 1;
    std::array<bool, 256> reachable{};
    bool highBitOnly = true;  // exactly the bytes below 0x80 go by the table
    bool allBytes = true;
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const std::string lower = LowerCaseText(std::string_view(&byte, 1));
        const bool byTable = (singleByte || b < 0x80) && lower.size() == 1;
        m_byTable[b] = byTable;
        if (byTable) {
            m_lower[b] = static_cast<unsigned char>(lower[0]);
            reachable[m_lower[b]] = true;
        }
        highBitOnly = highBitOnly && byTable == (b < 0x80);
        allBytes = allBytes && byTable;
    }
    m_check = allBytes ? ByteCheck::None : highBitOnly ? ByteCheck::HighBit : ByteCheck::Table;
    for (const char c : m_pattern)
        m_tableTextsCanMatch = m_tableTextsCanMatch && reachable[static_cast<unsigned char>(c)];
}

bool TextMatcher::MatchesLowerCased(std::string_view cell) {
    LowerCaseText(!m_asShown || IsShownAsIs(cell) ? cell : Shown(cell), m_buffer);
    if (m_wholeText)
        return m_buffer == m_pattern;
    return m_buffer.find(m_pattern) != std::string::npos;
}
