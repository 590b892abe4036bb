// A grid as the reader and the jobs see it: its cell store, plus the few operations that
// depend on pixels and on the screen. A grid without a screen (HeadlessGrid) does nothing
// for those; the grid widget (CGridCtrl) measures and repaints.
//
// Every operation may be called from a job's worker thread; an implementation does its
// widget work on the GUI thread.
#pragma once

#include "table/CellStore.h"

class IGrid {
public:
    virtual ~IGrid() = default;

    virtual CellStore& Cells() = 0;

    // Suspends (false) or resumes (true) painting; resuming with resetScrollBars repaints and
    // recomputes the scroll ranges.
    virtual void SetRedraw(bool allowDraw, bool resetScrollBars) = 0;
    // Sets each visible column's width to its widest cell among the rows the style names
    // (GridAutoSizeStyle).
    virtual void AutoSizeColumns(int autoSizeStyle) = 0;
    virtual void AutoSizeColumn(int column, int autoSizeStyle, bool resetScrollBars) = 0;
    // Spreads the spare width (or the lack of it) over the visible columns so that they fill
    // the client width exactly.
    virtual void ExpandColumnsToFit(bool includeFixedColumns) = 0;
    virtual void ResetScrollBars() = 0;
};
