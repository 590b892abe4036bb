#include "grid/GridPainter.h"

#include <algorithm>

#include "grid/CellText.h"
#include "base/DisplayText.h"
#include "grid/QtConversions.h"

namespace {

struct CellColours {
    QColor back;
    QColor text;
};

CellColours ColoursOf(const ShownTable& table, int row, int column, bool selected) {
    if (selected)
        return {QColorFromRef(table.Table().GetSelectionBackColour()),
                QColorFromRef(table.Table().GetSelectionTextColour())};
    const DefaultCellStyle& style = table.GetDefaultCellFor(row, column);
    COLORREF back = table.GetItemBkColour(row, column);
    COLORREF text = table.GetItemFgColour(row, column);
    return {QColorFromRef(back == CLR_NO_COLOUR ? style.backColour : back),
            QColorFromRef(text == CLR_NO_COLOUR ? style.textColour : text)};
}

// Half the width of the sort mark, a triangle of 2k+1 by k+1 pixels.
int SortMarkHalf(int rowHeight) { return std::clamp(rowHeight / 5, 2, 5); }

const QString kEllipsis(QChar(0x2026));

// The least width a line of text is shown in: whole, or its first character and an ellipsis.
int LeastTextWidth(const QFontMetrics& metrics, const QStringList& lines) {
    int least = 0;
    for (const QString& line : lines)
        least = std::max(least, std::min(metrics.horizontalAdvance(line),
                                         metrics.horizontalAdvance(line.left(1) + kEllipsis)));
    return least;
}

// Where the sort mark goes in the sorted column's header: at the right, inside the cell's
// margins, with the header's text (at least its first character and an ellipsis) left of it.
// A null rectangle where there is no such room, or for any other cell: the text comes first.
QRect SortMarkRect(const ShownTable& table, const GridFonts& fonts, int row, int column,
                   const QRect& cell) {
    if (row != 0 || row >= table.GetFixedRowCount() || !table.IsSortColumn(column))
        return {};
    const int half = SortMarkHalf(cell.height());
    const int right = cell.right() - kCellTextMarginX - 1;
    const int left = right - 2 * half;
    int textWidth = 0;
    if (const std::string_view bytes = table.GetItemTextView(row, column); !bytes.empty()) {
        const QFontMetrics& metrics = fonts.Metrics(DefaultCellKindFor(table, row, column));
        textWidth = LeastTextWidth(metrics, CellLines(TextFromBytes(bytes),
                                                      table.GetColumnFormat(column))) +
                    kCellTextMarginX + 1;
    }
    if (left < cell.left() + kCellTextMarginX + textWidth) return {};
    return QRect(left, cell.top() + (cell.height() - (half + 1)) / 2, 2 * half + 1, half + 1);
}

// The cell within its margins, and left of the sort mark when there is one.
QRect TextAreaBeside(const QRect& mark, const QRect& cell) {
    QRect area = cell.adjusted(kCellTextMarginX, kCellTextMarginY, -kCellTextMarginX,
                               -kCellTextMarginY);
    if (!mark.isNull()) area.setRight(mark.left() - kCellTextMarginX - 1);
    return area;
}

void FillLine(QPainter& painter, int x, int y, int width, int height, const QColor& colour) {
    if (width > 0 && height > 0) painter.fillRect(QRect(x, y, width, height), colour);
}

class CellPainter {
public:
    CellPainter(QPainter& painter, const ShownTable& table, const GridFonts& fonts,
                const GridPaintState& state)
        : m_painter(painter), m_table(table), m_fonts(fonts), m_state(state) {}

    void Paint(const GridSpan& row, const GridSpan& column, bool fixed) {
        const int r = row.index;
        const int c = column.index;
        const QRect cell(column.start, row.start, column.size, row.size);
        const CellColours colours = ColoursOf(m_table, r, c, m_state.selection.Contains(r, c));
        m_painter.fillRect(cell, colours.back);
        if (fixed) {
            // Fixed cells look like buttons: a light top and left edge, a dark bottom and right.
            FillLine(m_painter, cell.left(), cell.top(), cell.width(), 1, m_state.buttonHighlight);
            FillLine(m_painter, cell.left(), cell.top(), 1, cell.height(), m_state.buttonHighlight);
            FillLine(m_painter, cell.left(), cell.bottom(), cell.width(), 1, m_state.buttonShadow);
            FillLine(m_painter, cell.right(), cell.top(), 1, cell.height(), m_state.buttonShadow);
        }
        const QRect mark = SortMarkRect(m_table, m_fonts, r, c, cell);
        if (!mark.isNull()) DrawSortMark(mark, colours.text);
        const QRect textArea = TextAreaBeside(mark, cell);
        const std::string_view bytes = m_table.GetItemTextView(r, c);
        if (bytes.empty() || textArea.width() <= 0) return;
        const DefaultCellKind kind = DefaultCellKindFor(m_table, r, c);
        UseFont(kind);
        m_painter.setPen(colours.text);
        // Beside the sort mark the text stops short of it; a header's text is elided rather
        // than cut.
        QRect clip = cell;
        if (!mark.isNull()) clip.setRight(textArea.right());
        std::uint32_t format = m_table.GetColumnFormat(c);
        if (r < m_table.GetFixedRowCount()) format |= DT_END_ELLIPSIS;
        DrawText(clip, textArea, bytes, format, kind);
    }

    void PaintFocusFrame(const QRect& cell) {
        const int r = m_state.focus.row;
        const int c = m_state.focus.column;
        const QColor colour = ColoursOf(m_table, r, c, m_state.selection.Contains(r, c)).text;
        // Inside the cell, clear of the lines on its last pixels.
        const QRect frame = cell.adjusted(1, 1, -2, -2);
        FillLine(m_painter, frame.left(), frame.top(), frame.width(), 1, colour);
        FillLine(m_painter, frame.left(), frame.bottom(), frame.width(), 1, colour);
        FillLine(m_painter, frame.left(), frame.top(), 1, frame.height(), colour);
        FillLine(m_painter, frame.right(), frame.top(), 1, frame.height(), colour);
    }

private:
    void UseFont(DefaultCellKind kind) {
        if (m_hasFont && kind == m_font) return;
        m_painter.setFont(m_fonts.Font(kind));
        m_metrics = &m_fonts.Metrics(kind);
        m_font = kind;
        m_hasFont = true;
    }

    // The triangle, filling `mark` and pointing up when the sort is ascending.
    void DrawSortMark(const QRect& mark, const QColor& colour) {
        const int half = mark.height() - 1;
        const bool ascending = m_table.Table().GetSortAscending();
        for (int i = 0; i <= half; ++i) {
            const int inset = ascending ? half - i : i;
            FillLine(m_painter, mark.left() + inset, mark.top() + i, 2 * (half - inset) + 1, 1,
                     colour);
        }
    }

    // Where a line of `width` pixels starts in the text area.
    static int LineX(const QRect& area, int width, std::uint32_t format) {
        if (format & DT_CENTER) return area.left() + (area.width() - width) / 2;
        if (format & DT_RIGHT) return area.right() + 1 - width;
        return area.left();
    }

    // The top of a block of `lines` lines in the text area.
    int BlockTop(const QRect& area, int lines, std::uint32_t format) const {
        const int height = m_metrics->height() + (lines - 1) * m_metrics->lineSpacing();
        if (format & DT_BOTTOM) return area.bottom() + 1 - height;
        if (format & DT_VCENTER) return area.top() + (area.height() - height) / 2;
        return area.top();
    }

    // The text in `area`, nothing of it outside `clip`.
    void DrawText(const QRect& clip, const QRect& area, std::string_view bytes,
                  std::uint32_t format, DefaultCellKind kind) {
        // Most texts are short printable ASCII: their width comes from their characters'
        // advances and their glyphs are drawn as they are, without laying the text out.
        const double advances = m_fonts.Bound(kind).ByAdvances(bytes);
        if (advances >= 0 && !TextWidthBound::MayExceed(advances, area.width()) &&
            m_fonts.Glyphs(kind).Make(bytes, m_run)) {
            const int x = LineX(area, static_cast<int>(advances + 0.5), format);
            m_painter.drawGlyphRun(QPointF(x, BlockTop(area, 1, format) + m_metrics->ascent()),
                                   m_run);
            return;
        }
        const QString text = TextFromBytes(bytes);
        m_painter.save();
        m_painter.setClipRect(clip, Qt::IntersectClip);
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
            int flags = Qt::TextWordWrap;
            flags |= (format & DT_CENTER) ? Qt::AlignHCenter
                                          : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
            flags |= (format & DT_BOTTOM) ? Qt::AlignBottom
                                          : (format & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop;
            m_painter.drawText(area, flags, CellLines(text, format).join(QLatin1Char('\n')));
        } else {
            const QStringList lines = CellLines(text, format);
            const int top = BlockTop(area, static_cast<int>(lines.size()), format);
            for (int i = 0; i < lines.size(); ++i) {
                QString line = lines[i];
                const int width = area.width();
                if ((format & DT_END_ELLIPSIS) && m_metrics->horizontalAdvance(line) > width) {
                    // Where not even the first character fits beside the ellipsis, the text
                    // is cut at the edge instead: a letter says more than an ellipsis.
                    const QString elided = m_metrics->elidedText(line, Qt::ElideRight, width);
                    if (elided.startsWith(line.left(1))) line = elided;
                }
                const int baseline = top + i * m_metrics->lineSpacing() + m_metrics->ascent();
                m_painter.drawText(QPoint(LineX(area, m_metrics->horizontalAdvance(line), format),
                                          baseline),
                                   line);
            }
        }
        m_painter.restore();
    }

    QPainter& m_painter;
    const ShownTable& m_table;
    const GridFonts& m_fonts;
    const GridPaintState& m_state;
    const QFontMetrics* m_metrics = nullptr;
    QGlyphRun m_run;
    DefaultCellKind m_font = DefaultCellKind::Normal;
    bool m_hasFont = false;
};

// The lines between the scrollable cells, after the cells.
void PaintLines(QPainter& painter, const ShownTable& table, const GridLayout& layout,
                const GridPaintState& state) {
    QColor onLastPixel;   // the cell's last pixel row or column
    QColor onBoundary;    // the first pixel after the cell
    switch (table.Table().GetLineStyle()) {
        case GRID_LINES_FLAT:
            onLastPixel = QColorFromRef(table.Table().GetGridLineColour());
            break;
        case GRID_LINES_INSET:
            onLastPixel = state.buttonHighlight;
            onBoundary = state.darkShadow;
            break;
        case GRID_LINES_RAISED:
            onLastPixel = state.darkShadow;
            onBoundary = state.buttonHighlight;
            break;
        default:
            return;
    }
    const int extra = onBoundary.isValid() ? 1 : 0;
    const int top = layout.FixedHeight();
    const int left = layout.FixedWidth();
    const int height = layout.GridBottom() + extra - top;
    const int width = layout.GridRight() + extra - left;
    if (table.Table().GetLineDirections() & GRID_LINES_VERT) {
        for (const GridSpan& column : layout.ScrollColumns()) {
            FillLine(painter, column.End() - 1, top, 1, height, onLastPixel);
            if (extra) FillLine(painter, column.End(), top, 1, height, onBoundary);
        }
    }
    if (table.Table().GetLineDirections() & GRID_LINES_HORZ) {
        for (const GridSpan& row : layout.ScrollRows()) {
            FillLine(painter, left, row.End() - 1, width, 1, onLastPixel);
            if (extra) FillLine(painter, left, row.End(), width, 1, onBoundary);
        }
    }
}

}  // namespace

void PaintGrid(QPainter& painter, const ShownTable& table, const GridLayout& layout,
               const GridFonts& fonts, const GridPaintState& state) {
    const QSize size = layout.Viewport();
    const int fixedWidth = std::min(layout.FixedWidth(), size.width());
    const int fixedHeight = std::min(layout.FixedHeight(), size.height());
    // The viewport beyond the cells; the cells paint every pixel of their own.
    const int right = layout.GridRight();
    const int bottom = layout.GridBottom();
    painter.fillRect(QRect(right, 0, size.width() - right, size.height()), state.background);
    painter.fillRect(QRect(0, bottom, right, size.height() - bottom), state.background);
    CellPainter cells(painter, table, fonts, state);

    const QRect scrollArea(fixedWidth, fixedHeight, size.width() - fixedWidth,
                           size.height() - fixedHeight);
    painter.setClipRect(scrollArea);
    for (const GridSpan& row : layout.ScrollRows())
        for (const GridSpan& column : layout.ScrollColumns()) cells.Paint(row, column, false);
    PaintLines(painter, table, layout, state);

    painter.setClipRect(QRect(fixedWidth, 0, size.width() - fixedWidth, fixedHeight));
    for (const GridSpan& row : layout.FixedRows())
        for (const GridSpan& column : layout.ScrollColumns()) cells.Paint(row, column, true);
    painter.setClipRect(QRect(0, fixedHeight, fixedWidth, size.height() - fixedHeight));
    for (const GridSpan& row : layout.ScrollRows())
        for (const GridSpan& column : layout.FixedColumns()) cells.Paint(row, column, true);
    painter.setClipRect(QRect(0, 0, fixedWidth, fixedHeight));
    for (const GridSpan& row : layout.FixedRows())
        for (const GridSpan& column : layout.FixedColumns()) cells.Paint(row, column, true);

    if (state.showFocus && state.focus.IsValid()) {
        const QRect cell = layout.CellRect(state.focus.row, state.focus.column);
        if (!cell.isNull()) {
            const bool fixedRow = state.focus.row < table.GetFixedRowCount();
            const bool fixedColumn = state.focus.column < table.GetFixedColumnCount();
            painter.setClipRect(QRect(fixedColumn ? 0 : fixedWidth, fixedRow ? 0 : fixedHeight,
                                      fixedColumn ? fixedWidth : size.width() - fixedWidth,
                                      fixedRow ? fixedHeight : size.height() - fixedHeight));
            cells.PaintFocusFrame(cell);
        }
    }
    painter.setClipping(false);
    if (state.columnDropX >= 0)
        painter.fillRect(QRect(state.columnDropX - 1, 0, 3, std::min(bottom, size.height())),
                         state.columnDropColour);
}

bool IsCellTextClipped(const ShownTable& table, const GridFonts& fonts, int row, int column,
                       const QRect& cell) {
    const std::string_view bytes = table.GetItemTextView(row, column);
    if (bytes.empty()) return false;
    const QFontMetrics& metrics = fonts.Metrics(DefaultCellKindFor(table, row, column));
    const std::uint32_t format = table.GetColumnFormat(column);
    const QStringList lines = CellLines(TextFromBytes(bytes), format);
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    const int height = metrics.height() + (lines.size() - 1) * metrics.lineSpacing();
    const QRect area = TextAreaBeside(SortMarkRect(table, fonts, row, column, cell), cell);
    return widest > area.width() || height > area.height();
}
