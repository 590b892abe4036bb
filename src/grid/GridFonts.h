// The default cells' fonts as Qt fonts, kept in step with the cell store and rebuilt only
// when a default cell's font changes. One instance per thread that measures or paints.
#pragma once

#include <QFont>
#include <QFontMetrics>

#include "grid/AsciiGlyphs.h"
#include "table/CellTable.h"
#include "grid/TextWidthBound.h"

// Pixels between a cell's edges and its text.
constexpr int kCellTextMarginX = 3;
constexpr int kCellTextMarginY = 1;

// Which default cell paints cell (row, column) of a table, or of a table as a grid shows it.
template <class Table>
DefaultCellKind DefaultCellKindFor(const Table& table, int row, int column) {
    const bool fixedRow = row < table.GetFixedRowCount();
    const bool fixedColumn = column < table.GetFixedColumnCount();
    if (fixedRow && fixedColumn) return DefaultCellKind::FixedBoth;
    if (fixedRow) return DefaultCellKind::FixedRow;
    if (fixedColumn) return DefaultCellKind::FixedColumn;
    return DefaultCellKind::Normal;
}

class GridFonts {
public:
    // Brings the fonts up to date with the table's default cells; true when one changed.
    bool Update(const CellTable& table);

    const QFont& Font(DefaultCellKind kind) const { return m_entries[Index(kind)].font; }
    const QFontMetrics& Metrics(DefaultCellKind kind) const {
        return m_entries[Index(kind)].metrics;
    }
    const TextWidthBound& Bound(DefaultCellKind kind) const { return m_entries[Index(kind)].bound; }
    const AsciiGlyphs& Glyphs(DefaultCellKind kind) const { return m_entries[Index(kind)].glyphs; }

    // The least height of a shown row: one line of the tallest font, its margins and the line
    // below it. Rows set lower are drawn this high, so no font is ever cut.
    int MinRowHeight() const { return m_minRowHeight; }

private:
    struct Entry {
        LogFont logFont;
        QFont font;
        QFontMetrics metrics{QFont()};
        TextWidthBound bound;
        AsciiGlyphs glyphs;
        bool built = false;
    };
    static int Index(DefaultCellKind kind) { return static_cast<int>(kind); }

    Entry m_entries[kDefaultCellKinds];
    int m_minRowHeight = 0;
};
