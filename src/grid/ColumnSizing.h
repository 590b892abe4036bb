// Column widths that fit the cells' texts (auto-sizing) and that fill a given width (fitting).
#pragma once

#include <climits>
#include <vector>

#include "table/CellTable.h"

class GridFonts;

// For each column from `first` to `last`: the width of its widest cell among the rows that
// `autoSizeStyle` names (GVS_HEADER, GVS_DATA, GVS_BOTH), that is the text's extent in the
// cell's font plus the cell's margins; -1 for a column none of whose rows are measured.
//
// Exact and fast on a million rows: each text is first bounded from above without shaping it
// (its length times the widest a byte can be, then the sum of its characters' advances, which
// with kerning off is what the shaped text measures at most); only texts whose bound passes
// the widest so far are shaped, each distinct one once.
// Only rows from `firstRow` up to (not including) `endRow` are looked at.
std::vector<int> MeasureColumnWidths(const CellTable& table, int first, int last,
                                     int autoSizeStyle, const GridFonts& fonts, int firstRow = 0,
                                     int endRow = INT_MAX);

// The same for a table of any size, with fonts of its own: a large table is measured in
// blocks of rows of one column, shared out among up to `threads` threads (0:
// ParallelThreadLimit()), each with its own fonts, as Qt's fonts are not to be shared between
// threads. The table must not change meanwhile (hold its read lock).
std::vector<int> MeasureColumnWidthsOnThreads(const CellTable& table, int first, int last,
                                              int autoSizeStyle, unsigned threads = 0);

// Spreads the difference between `clientWidth` and the sum of `widths` over the visible
// columns (width above 0) from `first` on: each gets the same number of pixels more (or
// fewer), the remainder one pixel each from the first of them on, so that all the columns
// together are exactly `clientWidth` wide. Hidden columns stay hidden, and a visible column
// never shrinks below one pixel (then the columns end up wider than the client).
void FitColumnWidths(std::vector<int>& widths, int first, int clientWidth);
