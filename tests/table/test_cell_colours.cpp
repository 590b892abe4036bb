// The table's own colours, kept per row with the cells that differ, against a plain model of
// one colour per cell through every change of the table's shape and order.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "table/CellTable.h"

namespace {

// One colour per cell, in display order, as the table shows them.
struct Model {
    // Both grids hold the same number of rows. The width is kept apart in `columns`, because
    // without rows there is nothing to measure it from.
    std::vector<std::vector<COLORREF>> back, text;  // [row][column]
    int columns = 0;

    // Rows are added at the old width first and then widened or cut along with the others, so new
    // cells get CLR_NO_COLOUR on both ways. `columns` changes last, since both grids need the old
    // width.
    void Resize(int rows, int newColumns) {
        for (auto* colours : {&back, &text}) {
            colours->resize(static_cast<std::size_t>(rows), std::vector<COLORREF>(static_cast<std::size_t>(columns), CLR_NO_COLOUR));
            for (auto& row : *colours) row.resize(static_cast<std::size_t>(newColumns), CLR_NO_COLOUR);
        }
        columns = newColumns;
    }
};

// The ASSERT macros return from this function only, so the caller has to look for a fatal failure
// itself. The shape is compared first because the loops below index the model by the table's row
// count.
void ExpectSame(const CellTable& table, const Model& model, int step) {
    ASSERT_EQ(table.GetRowCount(), static_cast<int>(model.back.size())) << step;
    ASSERT_EQ(table.GetColumnCount(), model.columns) << step;
    std::vector<COLORREF> block(static_cast<std::size_t>(table.GetRowCount()) * model.columns);
    // Back colours are read twice, as one block and cell by cell, so the two ways of reading are
    // held to the same model. A table without rows or columns must accept the empty block as well.
    ASSERT_TRUE(table.GetItemBkColours(0, 0, table.GetRowCount(), model.columns, block.data()));
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < model.columns; ++c) {
            const auto cell = [&](const auto& colours) { return colours[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; };
            ASSERT_EQ(table.GetItemBkColour(r, c), cell(model.back)) << step << " at " << r << "," << c;
            ASSERT_EQ(table.GetItemFgColour(r, c), cell(model.text)) << step << " at " << r << "," << c;
            // The block is row after row: with 4 columns, cell (2, 1) is at 2 * 4 + 1 = 9.
            ASSERT_EQ(block[static_cast<std::size_t>(r) * model.columns + c], cell(model.back)) << step;
        }
}

TEST(CellColours, EveryCellReadsWhatWasSetThroughShapesAndOrders) {
    // Few colours, so that rows share theirs and columns fill with differing cells.
    const COLORREF palette[] = {CLR_NO_COLOUR, Rgb(255, 255, 255), Rgb(255, 0, 0), Rgb(0, 0, 255)};
    // A fixed seed makes a failing step come back on the next run. The generator lives outside the
    // rounds, so they go on through one sequence instead of repeating the first round.
    std::mt19937 random(23);
    const auto colour = [&] { return palette[random() % std::size(palette)]; };
    for (int round = 0; round < 60; ++round) {
        CellTable table;
        Model model;
        table.SetColumnCount(4);
        table.SetRowCount(20);
        model.Resize(20, 4);
        for (int step = 0; step < 150; ++step) {
            const int rows = table.GetRowCount(), columns = table.GetColumnCount();
            // The max avoids a modulo by zero. With no rows this still gives 0, which is not a row
            // then, so the cases that use it leave first when the table is empty.
            const auto anyRow = [&] { return static_cast<int>(random() % static_cast<unsigned>(std::max(rows, 1))); };
            switch (random() % 10) {
                case 0:
                case 1: {  // whole rows, as the check colours them: mostly one colour, a few marked
                    if (rows == 0 || columns == 0) break;
                    // `first` is drawn before `count`, which depends on it: with 20 rows and first
                    // 17, count is 1 to 3, so the block ends inside the table.
                    const int first = anyRow(), count = 1 + static_cast<int>(random() % static_cast<unsigned>(rows - first));
                    std::vector<COLORREF> block(static_cast<std::size_t>(count) * columns);
                    for (int r = 0; r < count; ++r) {
                        const COLORREF rowColour = colour();
                        for (int c = 0; c < columns; ++c) {
                            // About one cell in four draws a colour of its own, which may turn out
                            // to be the row's again.
                            const COLORREF cell = random() % 4 == 0 ? colour() : rowColour;
                            block[static_cast<std::size_t>(r) * columns + c] = cell;
                            model.back[static_cast<std::size_t>(first + r)][static_cast<std::size_t>(c)] = cell;
                        }
                    }
                    // Only back colours are set here, so model.text stays as it was and the
                    // comparison shows whether text colours were disturbed.
                    ASSERT_TRUE(table.SetItemBkColours(first, 0, count, columns, block.data()));
                    break;
                }
                case 2: {  // a block of some columns only
                    if (rows == 0 || columns == 0) break;
                    const int row = anyRow(), column = static_cast<int>(random() % static_cast<unsigned>(columns));
                    const int count = 1 + static_cast<int>(random() % static_cast<unsigned>(rows - row));
                    // From column 2 of 4 the width is 1 or 2. Blocks that cover part of a row must
                    // leave the cells beside them alone.
                    const int width = 1 + static_cast<int>(random() % static_cast<unsigned>(columns - column));
                    std::vector<COLORREF> block(static_cast<std::size_t>(count) * width);
                    // The chained assignment draws one colour and puts it in both the block and
                    // the model.
                    for (int r = 0; r < count; ++r)
                        for (int c = 0; c < width; ++c)
                            model.back[static_cast<std::size_t>(row + r)][static_cast<std::size_t>(column + c)] =
                                block[static_cast<std::size_t>(r) * width + c] = colour();
                    ASSERT_TRUE(table.SetItemBkColours(row, column, count, width, block.data()));
                    break;
                }
                case 3: {  // single cells
                    if (rows == 0 || columns == 0) break;
                    const int row = anyRow(), column = static_cast<int>(random() % static_cast<unsigned>(columns));
                    const COLORREF back = colour(), text = colour();
                    table.SetItemBkColour(row, column, back);
                    table.SetItemFgColour(row, column, text);
                    model.back[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = back;
                    model.text[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
                    break;
                }
                case 4: {  // rows added or dropped at the end
                    // 0 to 29 rows, so a table can lose all its rows and grow again; rows that
                    // come back must have no colours left from before.
                    const int newRows = static_cast<int>(random() % 30);
                    table.SetRowCount(newRows);
                    model.Resize(newRows, columns);
                    break;
                }
                case 5: {  // a row inserted
                    // One more than the row count, so that a position equal to `rows` appends.
                    const int position = static_cast<int>(random() % static_cast<unsigned>(rows + 1));
                    table.InsertRow("", position);
                    // Inserting a row into a grid without columns gives the grid one column. The
                    // model widens its existing rows first, then takes the new row at that width.
                    if (model.columns == 0) model.Resize(static_cast<int>(model.back.size()), 1);
                    for (auto* colours : {&model.back, &model.text})
                        colours->insert(colours->begin() + position, std::vector<COLORREF>(static_cast<std::size_t>(model.columns), CLR_NO_COLOUR));
                    break;
                }
                case 6: {  // a column inserted
                    const int position = static_cast<int>(random() % static_cast<unsigned>(columns + 1));
                    // Noted before the insertion, because inserting a column into a table without
                    // rows gives it one row.
                    const bool hadRows = rows > 0;
                    table.InsertColumn("", 0, position);
                    // The model gets that row at the old width, and the loop below then widens it
                    // like the others.
                    if (!hadRows) model.Resize(1, columns);
                    for (auto* colours : {&model.back, &model.text})
                        for (auto& row : *colours) row.insert(row.begin() + position, CLR_NO_COLOUR);
                    // Counted once, after both grids have taken the new cell.
                    ++model.columns;
                    break;
                }
                case 7: {  // columns added or dropped at the end
                    // 0 to 6 columns. At 0 the rows stay but hold no cells, so columns added later
                    // must start without colours.
                    const int newColumns = static_cast<int>(random() % 7);
                    table.SetColumnCount(newColumns);
                    model.Resize(rows, newColumns);
                    break;
                }
                case 8:
                case 9: {  // a new order of the rows, with or without rows dropped after it
                    // order[i] is the present row to be shown at i: {2, 0, 1} puts row 2 first.
                    // This table has no fixed rows, so the order names the rows from 0 on.
                    std::vector<int> order(static_cast<std::size_t>(rows));
                    std::iota(order.begin(), order.end(), 0);
                    std::shuffle(order.begin(), order.end(), random);
                    ASSERT_TRUE(table.ReorderRows(order));
                    for (auto* colours : {&model.back, &model.text}) {
                        std::vector<std::vector<COLORREF>> reordered;
                        for (const int row : order) reordered.push_back((*colours)[static_cast<std::size_t>(row)]);
                        *colours = reordered;
                    }
                    // Dropping rows after a reorder must keep those shown first, whatever place
                    // they had before. `keep` is below `rows`, so at least one row goes; the test
                    // for rows also prevents a modulo by zero.
                    if (random() % 2 && rows > 0) {
                        const int keep = static_cast<int>(random() % static_cast<unsigned>(rows));
                        table.SetRowCount(keep);
                        model.Resize(keep, columns);
                    }
                    break;
                }
            }
            ExpectSame(table, model, step);
            // Stops at the first mismatch, as table and model would stay apart in the steps that
            // follow.
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
