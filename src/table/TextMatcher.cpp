#include "table/TextMatcher.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "table/TextCase.h"

TextMatcher::TextMatcher(std::string_view pattern, bool matchCase, bool wholeText)
    : m_pattern(matchCase ? std::string(pattern) : LowerCaseText(pattern)),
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

bool TextMatcher::Matches(std::string_view cell) {
    if (m_matchCase) {
        if (m_wholeText)
            return cell == m_pattern;
        return cell.find(m_pattern) != std::string_view::npos;
    }
    if (IsTableText(cell))
        return m_tableTextsCanMatch && MatchesTableText(cell);
    LowerCaseText(cell, m_buffer);
    if (m_wholeText)
        return m_buffer == m_pattern;
    return m_buffer.find(m_pattern) != std::string::npos;
}

bool TextMatcher::IsTableText(std::string_view cell) const {
    switch (m_check) {
        case ByteCheck::None:
            return true;
        case ByteCheck::HighBit: {
            // Eight bytes at a time: cells are short, and nearly all of them ASCII.
            constexpr std::uint64_t kHighBits = 0x8080808080808080u;
            const char* p = cell.data();
            std::size_t left = cell.size();
            for (; left >= 8; p += 8, left -= 8) {
                std::uint64_t word;
                std::memcpy(&word, p, 8);
                if (word & kHighBits)
                    return false;
            }
            std::uint64_t word = 0;
            if (left > 0)
                std::memcpy(&word, p, left);
            return (word & kHighBits) == 0;
        }
        case ByteCheck::Table:
            for (const char c : cell)
                if (!m_byTable[static_cast<unsigned char>(c)])
                    return false;
            return true;
    }
    return false;
}

bool TextMatcher::MatchesTableText(std::string_view cell) const {
    // A table text keeps its length when lower-cased.
    const std::size_t n = cell.size();
    const std::size_t m = m_pattern.size();
    const auto* text = reinterpret_cast<const unsigned char*>(cell.data());
    const auto* pattern = reinterpret_cast<const unsigned char*>(m_pattern.data());
    if (m_wholeText) {
        if (n != m)
            return false;
        for (std::size_t i = 0; i < n; ++i)
            if (m_lower[text[i]] != pattern[i])
                return false;
        return true;
    }
    if (m > n)
        return false;
    if (m == 0)
        return true;
    const unsigned char first = pattern[0];
    for (std::size_t i = 0; i + m <= n; ++i) {
        if (m_lower[text[i]] != first)
            continue;
        std::size_t j = 1;
        while (j < m && m_lower[text[i + j]] == pattern[j])
            ++j;
        if (j == m)
            return true;
    }
    return false;
}
