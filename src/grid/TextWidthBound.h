// Upper bounds of how wide a text draws in one font, found without laying the text out.
#pragma once

#include <QFont>
#include <array>
#include <cstddef>
#include <string_view>

class TextWidthBound {
public:
    TextWidthBound() = default;
    explicit TextWidthBound(const QFont& font);

    // No text of this many bytes is wider: a byte is at most one character, and even
    // characters taken from other fonts stay within twice the line height.
    double ByLength(std::size_t bytes) const { return static_cast<double>(bytes) * m_perByte; }

    // The sum of the characters' advances of a printable ASCII text; -1 for any other text.
    // With kerning off a laid-out text is no wider (ligatures only narrow it).
    double ByAdvances(std::string_view text) const {
        double sum = 0;
        for (char ch : text) {
            const auto byte = static_cast<unsigned char>(ch);
            if (byte < kFirst || byte > kLast) return -1;
            sum += m_advance[byte - kFirst];
        }
        return sum;
    }

    // Whether a text of this bound may be wider than `width` pixels: laid out, a text measures
    // its advances rounded to whole pixels, so a bound that rounds to `width` or less cannot.
    static bool MayExceed(double bound, int width) { return static_cast<int>(bound + 0.5) > width; }

private:
    static constexpr int kFirst = 0x20;
    static constexpr int kLast = 0x7E;
    std::array<double, kLast - kFirst + 1> m_advance{};
    double m_perByte = 0;
};
