// CellBlock: texts gathered row after row land in their cells, only complete rows are
// written, a block that does not fit changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "table/CellBlock.h"
#include "table/CellTable.h"

namespace {

CellTable Table(int rows, int columns) {
    CellTable table;
    table.SetColumnCount(columns);
    table.SetRowCount(rows);
    return table;
}

TEST(CellBlock, WritesCompleteRowsFromItsFirstCell) {
    CellTable table = Table(5, 4);
    CellBlock block(2, /*firstColumn=*/1);
    // Five texts in two columns make the rows "a", "" and "ccc", "d\te"; "left over" opens a third
    // row that never gets its second cell.
    for (const char* text : {"a", "", "ccc", "d\te", "left over"}) block.Add(text);
    EXPECT_EQ(block.Rows(), 2);
    // Block cell (r, c) lands at (2 + r, 1 + c), so "d\te" from (1, 1) is read back at (3, 2).
    ASSERT_TRUE(block.WriteTo(table, 2));
    EXPECT_EQ(table.GetItemText(2, 1), "a");
    EXPECT_EQ(table.GetItemText(2, 2), "");
    EXPECT_EQ(table.GetItemText(3, 1), "ccc");
    EXPECT_EQ(table.GetItemText(3, 2), "d\te");
    for (int c = 0; c < 4; ++c) EXPECT_EQ(table.GetItemText(4, c), "") << c;  // incomplete row
    EXPECT_EQ(table.GetItemText(2, 0), "");

    // Clear must drop the unfinished row too, or "left over" would pair with "x" and take its
    // place at (0, 1).
    block.Clear();
    EXPECT_EQ(block.Rows(), 0);
    block.Add("x");
    block.Add("y");
    ASSERT_TRUE(block.WriteTo(table, 0));
    EXPECT_EQ(table.GetItemText(0, 1), "x");
    EXPECT_EQ(table.GetItemText(2, 1), "a");
}

TEST(CellBlock, ABlockOutsideTheTableChangesNothing) {
    CellTable table = Table(3, 2);
    table.SetItemText(2, 1, "kept");
    // With two rows per block in a 3 x 2 table, the cases run past the last row, past the last
    // column, above row 0, and wider than the whole table.
    const struct {
        int columns, firstColumn, firstRow;
    } cases[] = {{2, 0, 2}, {2, 1, 0}, {1, 0, -1}, {3, 0, 0}};
    for (const auto& c : cases) {
        CellBlock block(c.columns, c.firstColumn);
        for (int i = 0; i < 2 * c.columns; ++i) block.Add("new");
        EXPECT_FALSE(block.WriteTo(table, c.firstRow)) << c.columns << c.firstColumn << c.firstRow;
        EXPECT_EQ(table.GetItemText(2, 1), "kept");
        EXPECT_EQ(table.GetItemText(0, 0), "");
    }
}

}  // namespace
