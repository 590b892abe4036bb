/*
 * Rebuilds the Qt font, metrics, width bound and glyphs of each default cell whose font differs
 * from the one last built, then derives the least row height from the tallest font.
 */
#include "grid/GridFonts.h"

#include <algorithm>

#include "grid/QtConversions.h"

bool GridFonts::Update(const CellTable& table) {
    bool changed = false;
    for (int i = 0; i < kDefaultCellKinds; ++i) {
        Entry& entry = m_entries[i];
        const LogFont& logFont = table.GetDefaultCell(static_cast<DefaultCellKind>(i)).font;
        if (entry.built && entry.logFont == logFont) continue;
        entry.logFont = logFont;
        entry.font = FontFromLogFont(logFont);
        entry.metrics = QFontMetrics(entry.font);
        entry.bound = TextWidthBound(entry.font);
        entry.glyphs = AsciiGlyphs(entry.font);
        entry.built = true;
        changed = true;
    }
    if (changed) {
        int tallest = 0;
        for (const Entry& entry : m_entries) tallest = std::max(tallest, entry.metrics.height());
        // A tallest font of 15 pixels gives 15 + 2 * 1 + 1 = 18.
        m_minRowHeight = tallest + 2 * kCellTextMarginY + 1;
    }
    return changed;
}
