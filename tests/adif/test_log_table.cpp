// The line-number step of a load: the "Line" column is inserted once and numbers the rows
// in their current order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adif/LogTable.h"
#include "support/TableRows.h"
#include "table/CellStore.h"

namespace {

TEST(LogTable, EmptyTableBeforeTheFirstLoad) {
    CellTable t;
    SetupEmptyLogTable(t);
    EXPECT_EQ(t.GetRowCount(), 26);
    EXPECT_EQ(t.GetColumnCount(), 15);
    EXPECT_EQ(t.GetFixedRowCount(), 1);
    EXPECT_EQ(t.GetFixedColumnCount(), 0);
}

TEST(LogTable, LineColumnIsInsertedOnceAndNumbersTheRows) {
    CellStore cells;
    FillTable(*cells.Write(), {{"CALL", ""}, {}, {}, {"", "CW"}}, 1);
    AddLineNumberColumn(cells);
    {
        auto t = cells.Read();
        EXPECT_EQ(RowsOf(*t),
                  (TextRows{{"Line", "CALL", ""}, {"1", "", ""}, {"2", "", ""}, {"3", "", "CW"}}));
        EXPECT_EQ(t->GetFixedColumnCount(), 1);
        EXPECT_EQ(t->GetColumnFormat(0), static_cast<std::uint32_t>(DT_SINGLELINE | DT_VCENTER));
    }

    // A table that has its line column already is only renumbered.
    cells.Write()->ReorderRows({3, 1, 2});
    AddLineNumberColumn(cells);
    EXPECT_EQ(RowsOf(*cells.Read()),
              (TextRows{{"Line", "CALL", ""}, {"1", "", "CW"}, {"2", "", ""}, {"3", "", ""}}));
}

// Enough rows for several blocks on several threads, and numbers too long to live in a
// cell's reference; renumbered after the rows were turned round.
TEST(LogTable, ManyRowsAreNumberedInTheirCurrentOrder) {
    constexpr int kRows = 70000;
    CellStore cells;
    {
        auto t = cells.Write();
        t->SetColumnCount(1);
        t->SetRowCount(kRows + 1);
        t->SetFixedRowCount(1);
        for (int row = 1; row <= kRows; ++row) t->SetItemText(row, 0, "r" + std::to_string(row));
    }
    const auto expectNumbered = [&] {
        auto t = cells.Read();
        ASSERT_EQ(t->GetRowCount(), kRows + 1);
        for (int row = 1; row <= kRows; ++row)
            if (t->GetItemTextView(row, 0) != std::to_string(row)) {
                ADD_FAILURE() << "row " << row << " is numbered " << t->GetItemText(row, 0);
                return;
            }
    };
    AddLineNumberColumn(cells);
    expectNumbered();
    EXPECT_EQ(cells.Read()->GetItemText(kRows, 1), "r70000");

    std::vector<int> reversed;
    for (int row = kRows; row >= 1; --row) reversed.push_back(row);
    ASSERT_TRUE(cells.Write()->ReorderRows(reversed));
    AddLineNumberColumn(cells);
    expectNumbered();
    EXPECT_EQ(cells.Read()->GetItemText(kRows, 1), "r1");
}

TEST(LogTable, TableWithoutFieldColumnsGetsTheLineColumnAlone) {
    CellStore cells;
    {
        auto t = cells.Write();
        t->SetFixedRowCount(1);
        t->SetRowCount(2);
    }
    AddLineNumberColumn(cells);
    auto t = cells.Read();
    EXPECT_EQ(t->GetColumnCount(), 1);
    EXPECT_EQ(t->GetItemText(0, 0), "Line");
    EXPECT_EQ(t->GetItemText(1, 0), "1");
}

}  // namespace
