// The grid through a row view: the rows it shows, in its order, with their texts and colours;
// selection, focus and status text in positions; a header-press sort that keeps the subset;
// a load that brings every row back.
#include <QClipboard>
#include <QSignalSpy>
#include <string>
#include <vector>

#include "grid/GridWidgetFixture.h"

using namespace gridtest;

namespace {

constexpr COLORREF kMarked = Rgb(0, 160, 90);

// Ten rows: the header, then rows 1 to 9 with "r.c" in column c, and in column 2 a number
// that counts down, so that a sort by it turns the rows round.
void FillRows(CGridCtrl& grid) {
    auto table = grid.Cells().Write();
    for (int r = 0; r < table->GetRowCount(); ++r)
        for (int c = 0; c < table->GetColumnCount(); ++c)
            table->SetItemText(r, c, r == 0 ? "H" + std::to_string(c)
                                  : c == 2 ? std::to_string(10 - r)
                                           : std::to_string(r) + "." + std::to_string(c));
}

// Column 1 of every position below the header, as the grid shows them.
std::string ShownColumn(CGridCtrl& grid, int positions) {
    grid.SetSelectedRange(1, 1, positions - 1, 1);
    const std::string text = grid.GetSelectedText().toStdString();
    grid.ClearSelection();
    return text;
}

TEST_F(GridWidgetTest, AViewShowsItsRowsInItsOrderWithTheirColours) {
    MakeGrid(10, 3, 1, 1);
    FillRows(*grid);
    grid->Cells().Write()->SetItemBkColour(7, 1, kMarked);
    {
        const auto table = grid->Cells().Read();
        grid->SetRowView(RowView(*table, {7, 3, 9}));
    }
    QApplication::processEvents();
    EXPECT_EQ(ShownColumn(*grid, 4), "7.1\n3.1\n9.1");
    // Position 1 is row 7, with row 7's colour; the rows below the view are not there.
    EXPECT_EQ(PixelAt(grid->GetCellRect(1, 1).center().x(), grid->GetCellRect(1, 1).center().y()),
              Colour(kMarked));
    EXPECT_EQ(PixelAt(grid->GetCellRect(2, 1).center().x(), grid->GetCellRect(2, 1).center().y()),
              Colour(kNormalBack));
    EXPECT_TRUE(grid->GetCellRect(4, 1).isNull());
    EXPECT_EQ(grid->GetCellFromPoint(QPoint(75, 4 * 20 + 10)), CellId{});
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0) << "three rows fit";

    EXPECT_EQ(grid->TableRowAt(2), 3);
    EXPECT_EQ(grid->TableRowAt(4), -1);
    EXPECT_EQ(grid->PositionOfTableRow(9), 3);
    EXPECT_EQ(grid->PositionOfTableRow(5), -1);
}

TEST_F(GridWidgetTest, SelectionFocusAndStatusTextCountPositionsAndTellTableRows) {
    MakeGrid(10, 3, 1, 1);
    FillRows(*grid);
    {
        const auto table = grid->Cells().Read();
        grid->SetRowView(RowView(*table, {7, 3, 9}));
    }
    QSignalSpy status(grid.get(), &CGridCtrl::SelectionStatusText);
    QSignalSpy clicks(grid.get(), &CGridCtrl::NmClick);
    QWidget* view = grid->viewport();
    QTest::mouseClick(view, Qt::LeftButton, {}, grid->GetCellRect(2, 1).center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.last()[0].toInt(), 2);
    EXPECT_EQ(status.last()[0].toString(), "   Row: 2  Column: 1  Selected: 1");
    EXPECT_EQ(grid->GetSelectedTableRows(), std::vector<int>{3});

    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, grid->GetCellRect(3, 2).center());
    EXPECT_EQ(grid->GetSelectedRange(), (CellRange{2, 1, 3, 2}));
    EXPECT_EQ(grid->GetSelectedTableRows(), (std::vector<int>{3, 9}));
    grid->SetFocus();
    QTest::keyClick(grid.get(), Qt::Key_Down);  // the last position: the focus stays
    EXPECT_EQ(grid->GetFocusCell(), (CellId{3, 2}));
    QTest::keyClick(grid.get(), Qt::Key_Up);
    EXPECT_EQ(grid->GetFocusCell(), (CellId{2, 2}));
    QTest::keyClick(grid.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(grid.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "7.1\t3\n3.1\t7\n9.1\t1");

    // A new view drops the selection; every row again.
    grid->SetRowView(RowView());
    EXPECT_FALSE(grid->GetSelectedRange().IsValid());
    EXPECT_EQ(status.last()[0].toString(), "");
    EXPECT_EQ(ShownColumn(*grid, 10), "1.1\n2.1\n3.1\n4.1\n5.1\n6.1\n7.1\n8.1\n9.1");
}

// A header press sorts the whole table, as it always does; the view shows the same rows
// after it, in the table's new order, and the second press turns them round.
TEST_F(GridWidgetTest, AHeaderSortKeepsTheRowsShownInTheirNewOrder) {
    MakeGrid(10, 3, 1, 1);
    FillRows(*grid);
    grid->SetHeaderSort(true);
    grid->SetHeaderSelection(false);
    {
        const auto table = grid->Cells().Read();
        grid->SetRowView(RowView(*table, {7, 3, 9}));
    }
    const QPoint header = grid->GetCellRect(0, 2).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, header);
    EXPECT_EQ(grid->GetItemText(1, 1), "9.1") << "the table itself is sorted";
    EXPECT_EQ(ShownColumn(*grid, 4), "9.1\n7.1\n3.1");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, header);
    EXPECT_EQ(ShownColumn(*grid, 4), "3.1\n7.1\n9.1");
    EXPECT_FALSE(grid->GetRowView().ShowsAllRows());
}

// A view is made for the table as it stands: once rows are taken away (a load) or the table
// has another number of rows, the grid shows every row, and never a row the table lacks.
TEST_F(GridWidgetTest, ALoadBringsEveryRowBack) {
    for (const bool removeRows : {true, false}) {
        SCOPED_TRACE(removeRows ? "rows removed" : "a row added");
        MakeGrid(10, 3, 1, 1);
        FillRows(*grid);
        {
            const auto table = grid->Cells().Read();
            grid->SetRowView(RowView(*table, {7, 3, 9}));
        }
        {
            auto table = grid->Cells().Write();
            if (removeRows)
                table->SetRowCount(5);
            else
                table->InsertRow("new");
        }
        EXPECT_TRUE(Pixels().size().isValid());  // paints before the news arrives
        QApplication::processEvents();
        EXPECT_TRUE(grid->GetRowView().ShowsAllRows());
        EXPECT_EQ(grid->TableRowAt(2), 2);
    }
}

}  // namespace
