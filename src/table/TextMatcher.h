// Whether a cell's text holds a search text: as its whole text or anywhere in it, with or
// without regard to case.
//
// Without regard to case both texts are lower-cased as LowerCaseText does it under the
// current locale, and their bytes compared. The answers are always those of lower-casing
// both, but a cell made only of bytes that lower-case one by one into one byte each (in a
// UTF-8 locale: ASCII) is compared through a byte table, without building its lower-case
// form; only the other cells are lower-cased, into one buffer the matcher keeps.
#pragma once

#include <array>
#include <string>
#include <string_view>

class TextMatcher {
public:
    // `pattern` is the search text as typed. The locale's rules are read here: a matcher
    // made before a change of LC_CTYPE keeps the old rules.
    TextMatcher(std::string_view pattern, bool matchCase, bool wholeText);

    // Not thread-safe (the lower-casing buffer): one matcher per thread; copies are cheap.
    bool Matches(std::string_view cell);

    // The pattern as cells are compared with it: lower-cased unless case matters.
    const std::string& Pattern() const { return m_pattern; }

private:
    // How to tell that every byte of a cell lower-cases by the table.
    enum class ByteCheck {
        None,     // every byte does (a single-byte locale)
        HighBit,  // exactly the bytes below 0x80 do (a multibyte locale)
        Table,    // look each byte up (a locale with an ASCII letter of its own, the Turkish I)
    };

    bool IsTableText(std::string_view cell) const;
    bool MatchesTableText(std::string_view cell) const;

    std::string m_pattern;
    bool m_matchCase;
    bool m_wholeText;
    ByteCheck m_check = ByteCheck::None;
    std::array<bool, 256> m_byTable{};           // the byte lower-cases into one byte
    std::array<unsigned char, 256> m_lower{};    // that byte
    // Whether a cell of table bytes can hold the pattern at all: not when the pattern has a
    // byte that no table byte lower-cases into.
    bool m_tableTextsCanMatch = true;
    std::string m_buffer;
};
