// Whether a cell's text holds a search text: as its whole text or anywhere in it, with or
// without regard to case.
//
// A cell is compared as it is stored (its bytes), or, for Find, as the grid shows it: its
// bytes when they are valid UTF-8, else their Windows-1252 reading in UTF-8 (ShownUtf8), so
// that "Müller" as a person types it finds the cell of a log written on Windows that shows
// "Müller".
//
// Without regard to case both texts are lower-cased as LowerCaseText does it under the
// current locale, and their bytes compared. The answers are always those of lower-casing
// both, but a cell made only of bytes that lower-case one by one into one byte each (in a
// UTF-8 locale: ASCII) is compared through a byte table, without building its lower-case
// form; only the other cells are lower-cased, into one buffer the matcher keeps.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/DisplayText.h"

class TextMatcher {
public:
    enum class Cells { AsStored, AsShown };

    // `pattern` is the search text as typed. The locale's rules are read here: a matcher
    // made before a change of LC_CTYPE keeps the old rules.
    TextMatcher(std::string_view pattern, bool matchCase, bool wholeText,
                Cells cells = Cells::AsStored);

    // Not thread-safe (the lower-casing buffer): one matcher per thread; copies are cheap.
    // Inline, for walks over millions of cells.
    bool Matches(std::string_view cell) {
        if (m_matchCase) {
            // The bytes of an ASCII search text lie in a cell's bytes exactly where they lie
            // in what it shows: only other search texts need the shown form.
            if (m_asShown && !m_patternAscii && !IsShownAsIs(cell))
                cell = Shown(cell);
            return m_wholeText ? cell == m_pattern : cell.find(m_pattern) != std::string_view::npos;
        }
        // Table texts are ASCII (multibyte locales) and so shown as they are, except in a
        // single-byte locale, where every byte is a table byte.
        if (m_asShown && m_check == ByteCheck::None && !IsShownAsIs(cell))
            cell = Shown(cell);
        if (!IsTableText(cell))
            return MatchesLowerCased(cell);
        return m_tableTextsCanMatch && MatchesTableText(cell);
    }

private:
    // How to tell that every byte of a cell lower-cases by the table.
    enum class ByteCheck {
        None,     // every byte does (a single-byte locale)
        HighBit,  // exactly the bytes below 0x80 do (a multibyte locale)
        Table,    // look each byte up (a locale with an ASCII letter of its own, the Turkish I)
    };

    template <class Word>
    static Word Load(const char* p) {
        Word word;
        std::memcpy(&word, p, sizeof word);
        return word;
    }
    bool IsTableText(std::string_view cell) const;
    static bool HasHighBit(std::string_view cell);
    // Whether the cell's bytes are what the grid shows (ASCII or valid UTF-8).
    static bool IsShownAsIs(std::string_view cell) {
        return !HasHighBit(cell) || IsValidUtf8(cell);
    }
    // The cell as the grid shows it, in a buffer of the matcher's own.
    std::string_view Shown(std::string_view cell) {
        ShownUtf8(cell, m_shown);
        return m_shown;
    }
    // A table text keeps its length when lower-cased.
    bool MatchesTableText(std::string_view cell) const;
    bool MatchesLowerCased(std::string_view cell);

    std::string m_pattern;
    bool m_patternAscii;
    bool m_asShown;
    bool m_matchCase;
    bool m_wholeText;
    ByteCheck m_check = ByteCheck::None;
    std::array<bool, 256> m_byTable{};         // the byte lower-cases into one byte
    std::array<unsigned char, 256> m_lower{};  // that byte
    // Whether a cell of table bytes can hold the pattern at all: not when the pattern has a
    // byte that no table byte lower-cases into.
    bool m_tableTextsCanMatch = true;
    std::string m_buffer;
    std::string m_shown;
};

inline bool TextMatcher::HasHighBit(std::string_view cell) {
    // A few loads that overlap rather than a loop: most cells are a few bytes long.
    const char* p = cell.data();
    const std::size_t n = cell.size();
    std::uint64_t bits = 0;
    if (n >= 8) {
        bits = Load<std::uint64_t>(p + n - 8);
        for (std::size_t i = 0; i + 8 <= n; i += 8)
            bits |= Load<std::uint64_t>(p + i);
    } else if (n >= 4) {
        bits = Load<std::uint32_t>(p) | Load<std::uint32_t>(p + n - 4);
    } else if (n > 0) {
        bits = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) |
               static_cast<unsigned char>(p[n - 1]);
    }
    return (bits & 0x8080808080808080u) != 0;
}

inline bool TextMatcher::IsTableText(std::string_view cell) const {
    switch (m_check) {
        case ByteCheck::None:
            return true;
        case ByteCheck::HighBit:
            return !HasHighBit(cell);
        case ByteCheck::Table:
            for (const char c : cell)
                if (!m_byTable[static_cast<unsigned char>(c)])
                    return false;
            return true;
    }
    return false;
}

inline bool TextMatcher::MatchesTableText(std::string_view cell) const {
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
