/*
 * Looks up the glyph and advance of each printable ASCII character once, when made from a font, so
 * that Make can build a run from table lookups and a running sum of advances.
 */
#include "grid/AsciiGlyphs.h"

#include <QString>

AsciiGlyphs::AsciiGlyphs(const QFont& font)
    : m_font(QRawFont::fromFont(font)),
      m_underline(font.underline()),
      m_strikeOut(font.strikeOut()) {
    if (!m_font.isValid()) return;
    QString characters;
    for (int ch = kFirst; ch <= kLast; ++ch) characters += QChar(ch);
    const QList<quint32> glyphs = m_font.glyphIndexesForString(characters);
    // Without one glyph per character the indexes would not match the tables. They stay zero, and
    // Make then turns down any text that is not empty.
    if (glyphs.size() != characters.size()) return;
    const QList<QPointF> advances = m_font.advancesForGlyphIndexes(glyphs);
    for (int i = 0; i < glyphs.size(); ++i) {
        m_glyph[static_cast<std::size_t>(i)] = glyphs[i];
        m_advance[static_cast<std::size_t>(i)] = advances.value(i).x();
    }
}

bool AsciiGlyphs::Make(std::string_view text, QGlyphRun& run) const {
    if (!m_font.isValid()) return false;
    QList<quint32> glyphs(static_cast<qsizetype>(text.size()));
    QList<QPointF> positions(static_cast<qsizetype>(text.size()));
    qreal x = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Returns before the run is touched, so the caller's run is unchanged on failure.
        if (byte < kFirst || byte > kLast || m_glyph[byte - kFirst] == 0) return false;
        glyphs[static_cast<qsizetype>(i)] = m_glyph[byte - kFirst];
        positions[static_cast<qsizetype>(i)] = QPointF(x, 0);
        x += m_advance[byte - kFirst];
    }
    run.setRawFont(m_font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setUnderline(m_underline);
    run.setStrikeOut(m_strikeOut);
    return true;
}
