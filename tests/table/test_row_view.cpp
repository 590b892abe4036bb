// The row view: the rows it shows and their positions, and a sort that keeps a subset shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TableRows.h"
#include "table/FieldSort.h"
#include "table/RowView.h"

namespace {

// A header row, then rows "r1" to "r9"; the second column counts down, so that a sort by it
// turns the rows round.
CellTable NineRows() {
    CellTable table;
    TextRows rows = {{"CALL", "N"}};
    for (int r = 1; r <= 9; ++r) rows.push_back({"r" + std::to_string(r), std::to_string(10 - r)});
    FillTable(table, rows, 1);
    return table;
}

// The first cell of every position the view shows below the header.
std::vector<std::string> Shown(const CellTable& table, const RowView& view) {
    std::vector<std::string> texts;
    for (int position = 1; position < view.Count(table); ++position)
        texts.push_back(table.GetItemText(view.TableRow(position), 0));
    return texts;
}

// A view keeps the rows it is given in their order, once each, and leaves out the fixed rows
// and rows the table lacks; positions and table rows turn into each other.
TEST(RowView, ShowsTheFixedRowsThenItsRowsInTheirOrder) {
    const CellTable table = NineRows();
    const RowView all;
    EXPECT_TRUE(all.ShowsAllRows());
    EXPECT_EQ(all.Count(table), 10);
    EXPECT_EQ(all.TableRow(4), 4);
    EXPECT_EQ(all.PositionOf(4), 4);

    const RowView some(table, {7, 0, 3, 7, 12, -1, 9});
    EXPECT_FALSE(some.ShowsAllRows());
    EXPECT_EQ(some.Count(table), 4);
    EXPECT_EQ(Shown(table, some), (std::vector<std::string>{"r7", "r3", "r9"}));
    EXPECT_EQ(some.TableRow(0), 0);  // the header, always
    const struct {
        int row;
        int position;
    } places[] = {{0, 0}, {7, 1}, {3, 2}, {9, 3}, {1, -1}, {8, -1}, {10, -1}, {-1, -1}};
    for (const auto& p : places) EXPECT_EQ(some.PositionOf(p.row), p.position) << p.row;

    // A table with another number of rows is not the one the view was made for.
    EXPECT_TRUE(some.ShowsRowsOf(table));
    CellTable longer = NineRows();
    longer.InsertRow("r10");
    EXPECT_FALSE(some.ShowsRowsOf(longer));
    EXPECT_TRUE(all.ShowsRowsOf(longer));

    // The table rows a grid shows through each: what an export of the rows shown writes.
    EXPECT_EQ(some.TableRows(table), (std::vector<int>{7, 3, 9}));
    EXPECT_EQ(all.TableRows(table), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(some.TableRows(longer), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(RowView(table, {}).TableRows(table).empty());
}

// A sort of the table moves its rows; the view given to it shows the same rows afterwards,
// in the table's new order, however they stood in the view before.
TEST(RowView, ASortKeepsTheRowsShownInTheTablesNewOrder) {
    CellTable table = NineRows();
    RowView view(table, {7, 3, 9, 1});
    ASSERT_TRUE(SortRows(table, FieldSortKind::Numeric, 1, true, &view));
    EXPECT_EQ(ColumnOf(table, 0, 1),
              (std::vector<std::string>{"r9", "r8", "r7", "r6", "r5", "r4", "r3", "r2", "r1"}));
    EXPECT_EQ(Shown(table, view), (std::vector<std::string>{"r9", "r7", "r3", "r1"}));
    ASSERT_TRUE(SortByField(table, 0, true, &view));
    EXPECT_EQ(Shown(table, view), (std::vector<std::string>{"r1", "r3", "r7", "r9"}));
    for (const std::string& text : Shown(table, view)) {
        const int row = std::stoi(text.substr(1));
        EXPECT_EQ(view.TableRow(view.PositionOf(row)), row) << text;
    }
    EXPECT_EQ(view.PositionOf(2), -1);
}

}  // namespace
