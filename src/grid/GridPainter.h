// Paints a grid into its viewport: the scrollable cells, the lines between them in the grid's
// line style, the fixed cells over them, the sort mark and the focus frame.
#pragma once

#include <QColor>
#include <QPainter>

#include "grid/ShownTable.h"
#include "grid/GridFonts.h"
#include "grid/GridLayout.h"
#include "grid/GridSelection.h"

// What the painting needs beyond the table: the view's selection and the system's colours.
struct GridPaintState {
    CellRange selection;
    CellId focus;
    bool showFocus = false;
    QColor background;       // the viewport outside the cells
    QColor darkShadow;       // 3D dark shadow: "INSET" and "RAISED" lines
    QColor buttonHighlight;  // button highlight: those lines, the fixed cells' light edges
    QColor buttonShadow;     // the fixed cells' dark edges
    int columnDropX = -1;    // where a dragged column would go: a marker line, -1 for none
    QColor columnDropColour;
};

// Draws with the fonts' current state: bring them up to date with the table first.
void PaintGrid(QPainter& painter, const ShownTable& table, const GridLayout& layout,
               const GridFonts& fonts, const GridPaintState& state);

// True when the cell's text does not fit its text area in the view (for title tips).
bool IsCellTextClipped(const ShownTable& table, const GridFonts& fonts, int row, int column,
                       const QRect& cell);
