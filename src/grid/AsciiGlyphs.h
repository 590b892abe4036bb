// Printable ASCII texts drawn straight from a font's glyphs, without laying them out: with
// kerning off, their glyphs simply follow one another by their advances. Most cell texts
// are such texts, and laying out a thousand of them would cost more than drawing them.
#pragma once

#include <QGlyphRun>
#include <QRawFont>
#include <array>
#include <string_view>

class AsciiGlyphs {
public:
    AsciiGlyphs() = default;
    explicit AsciiGlyphs(const QFont& font);

    // The glyphs of `text`, placed from 0; false when the text is not printable ASCII or the
    // font lacks a glyph of it (then it has to be laid out).
    bool Make(std::string_view text, QGlyphRun& run) const;

private:
    static constexpr int kFirst = 0x20;
    static constexpr int kLast = 0x7E;
    QRawFont m_font;
    bool m_underline = false;
    bool m_strikeOut = false;
    std::array<quint32, kLast - kFirst + 1> m_glyph{};  // 0: not in the font
    std::array<qreal, kLast - kFirst + 1> m_advance{};
};
