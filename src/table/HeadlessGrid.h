// A grid without a screen: the cell store alone. Used by tallyscope-cli and the tests.
#pragma once

#include "table/IGrid.h"

class HeadlessGrid : public IGrid {
public:
    CellStore& Cells() override { return m_cells; }

    void SetRedraw(bool, bool) override {}
    void AutoSizeColumns(int) override {}
    void AutoSizeColumn(int, int, bool) override {}
    void ExpandColumnsToFit(bool) override {}
    void ResetScrollBars() override {}

private:
    CellStore m_cells;
};
