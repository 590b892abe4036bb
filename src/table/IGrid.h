// What a load needs of the screen that shows its table: drawing suspended while the table is
// rebuilt, the columns sized to their texts and fitted to the width on screen. LoadLog is its
// only caller; a load without a screen (tallyscope-cli) passes none.
//
// Every operation may be called from a job's worker thread, without the table's lock held;
// an implementation does its widget work on the GUI thread.
#pragma once

class IGrid {
public:
    virtual ~IGrid() = default;

    // Suspends (false) or resumes (true) drawing; resuming with resetScrollBars also
    // recomputes the scroll ranges.
    virtual void SetRedraw(bool allowDraw, bool resetScrollBars) = 0;
    // Sets each visible column's width to its widest cell among the rows the style names
    // (GridAutoSizeStyle).
    virtual void AutoSizeColumns(int autoSizeStyle) = 0;
    virtual void AutoSizeColumn(int column, int autoSizeStyle, bool resetScrollBars) = 0;
    // Spreads the spare width (or the lack of it) over the visible columns so that they fill
    // the client width exactly.
    virtual void ExpandColumnsToFit(bool includeFixedColumns) = 0;
};
