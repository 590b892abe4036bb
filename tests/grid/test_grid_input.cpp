// What the grid does with the mouse and the keyboard: click signals, the focus cell, header
// presses and column resizing, selection modes and the status text, the clipboard, editing
// keys that do nothing, refused drops and title tips.
#include <QClipboard>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QToolTip>
#include <QUrl>
#include <string>

#include "grid/GridWidgetFixture.h"

using namespace gridtest;

namespace {

// Gives viewport coordinates to click at: cell (2, 3) of the usual 50 x 20 cells is x 150..199, y
// 40..59, so its centre is (174, 49). The cell must be on screen, because one scrolled out of view
// has a null rectangle.
QPoint CentreOf(CGridCtrl& grid, int row, int column) {
    return grid.GetCellRect(row, column).center();
}

// Cell (r, c) of the data rows holds "r.c"; the header row holds names.
void FillTexts(CGridCtrl& grid) {
    // One write access spans the whole fill, instead of one for each cell.
    auto table = grid.Cells().Write();
    for (int r = 0; r < table->GetRowCount(); ++r)
        for (int c = 0; c < table->GetColumnCount(); ++c)
            table->SetItemText(r, c, r == 0 ? "H" + std::to_string(c)
                                            : std::to_string(r) + "." + std::to_string(c));
}

TEST_F(GridWidgetTest, ClicksSignalTheCellOrMinusOneOutsideEveryCell) {
    MakeGrid(6, 4, 1, 1, 400, 300);  // the cells end at x 200 and y 120
    QSignalSpy clicks(grid.get(), &CGridCtrl::NmClick);
    QSignalSpy rightClicks(grid.get(), &CGridCtrl::NmRClick);
    struct Case {
        Qt::MouseButton button;
        QPoint point;
        int row, column;
    };
    // Missing the cells in one direction is enough for both numbers to be -1: (300, 60) is level
    // with row 3 but right of the last column, and (100, 200) is in column 2 but below the last
    // row.
    const Case cases[] = {
        {Qt::LeftButton, CentreOf(*grid, 2, 3), 2, 3},
        {Qt::LeftButton, CentreOf(*grid, 5, 1), 5, 1},
        {Qt::LeftButton, QPoint(300, 60), -1, -1},
        {Qt::RightButton, CentreOf(*grid, 3, 2), 3, 2},
        {Qt::RightButton, QPoint(300, 200), -1, -1},
        {Qt::RightButton, QPoint(100, 200), -1, -1},
    };
    for (const Case& c : cases) {
        QSignalSpy& spy = c.button == Qt::LeftButton ? clicks : rightClicks;
        spy.clear();
        QTest::mouseClick(grid->viewport(), c.button, {}, c.point);
        // An assertion rather than an expectation, because the lines below index the first
        // recorded signal and must not run when there is none.
        ASSERT_EQ(spy.count(), 1) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(spy[0][0].toInt(), c.row);
        EXPECT_EQ(spy[0][1].toInt(), c.column);
    }
}

TEST_F(GridWidgetTest, RightClickMovesTheFocusCellClampedToTheScrollableCells) {
    MakeGrid(6, 4, 1, 1);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CentreOf(*grid, 3, 2));
    EXPECT_EQ(grid->GetFocusCell(), (CellId{3, 2}));
    // A click in a fixed row or column moves the focus to the nearest scrollable cell: header cell
    // (0, 3) gives (1, 3), and (4, 0) in the fixed column gives (4, 1).
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CentreOf(*grid, 0, 3));
    EXPECT_EQ(grid->GetFocusCell(), (CellId{1, 3}));
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CentreOf(*grid, 4, 0));
    EXPECT_EQ(grid->GetFocusCell(), (CellId{4, 1}));
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, QPoint(350, 250));
    EXPECT_EQ(grid->GetFocusCell(), (CellId{4, 1})) << "outside every cell nothing moves";
}

TEST_F(GridWidgetTest, HeaderPressSortsWhenHeaderSortingIsOnAndClearsTheSelection) {
    MakeGrid(5, 3, 1, 0);
    {
        auto table = grid->Cells().Write();
        // The values tell a numeric sort from one by characters: compared as text, 7.1 would come
        // after 144.3, while the order expected below puts it second.
        const char* freq[] = {"FREQ", "14.074", "1.8", "144.3", "7.1"};
        for (int r = 0; r < 5; ++r) table->SetItemText(r, 1, freq[r]);
    }
    // Reads the data rows afresh at each call and leaves out header row 0, which has to stay in
    // place whatever the sort does.
    auto column = [&] {
        std::vector<std::string> texts;
        for (int r = 1; r < 5; ++r) texts.push_back(grid->GetItemText(r, 1));
        return texts;
    };
    const auto unsorted = column();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CentreOf(*grid, 0, 1));
    EXPECT_EQ(column(), unsorted) << "header sorting is off";

    grid->SetHeaderSort(true);
    grid->SetHeaderSelection(false);  // as in every grid of the program
    // Gives the grid a selection and a focus cell, so that the header press has something to
    // clear.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CentreOf(*grid, 2, 2));
    ASSERT_TRUE(grid->GetSelectedRange().IsValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CentreOf(*grid, 0, 1));
    EXPECT_EQ(column(), (std::vector<std::string>{"1.8", "7.1", "14.074", "144.3"}));
    EXPECT_FALSE(grid->GetSelectedRange().IsValid());
    EXPECT_FALSE(grid->GetFocusCell().IsValid());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is gone again";
    // A second press on the header of the column already sorted turns the order round.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CentreOf(*grid, 0, 1));
    EXPECT_EQ(column(), (std::vector<std::string>{"144.3", "14.074", "7.1", "1.8"}));
}

// Header sorting is on here, so a press taken for an ordinary header click would set the sort
// column. That it stays -1 shows that the border claimed the press.
TEST_F(GridWidgetTest, PressOnAHeaderBorderResizesTheColumnInsteadOfSorting) {
    MakeGrid(5, 3, 1, 0);
    grid->SetHeaderSort(true);
    FillTexts(*grid);
    QWidget* view = grid->viewport();
    // There is no fixed column, so column 0 covers x 0..49 and column 1 covers 50..99. Dragging
    // from x 99 to 129 adds 30 pixels to the width of 50, which gives 80.
    const QPoint border(99, 10);  // the last pixel of column 1 in the header row
    QTest::mousePress(view, Qt::LeftButton, {}, border);
    QTest::mouseMove(view, border + QPoint(30, 0));
    QTest::mouseRelease(view, Qt::LeftButton, {}, border + QPoint(30, 0));
    EXPECT_EQ(grid->Cells().Read()->GetColumnWidth(1), 80);
    EXPECT_EQ(grid->Cells().Read()->GetSortColumn(), -1);
}

TEST_F(GridWidgetTest, HeaderSelectionSelectsTheColumnWhenOn) {
    MakeGrid(5, 3, 1, 0);
    grid->SetHeaderSelection(false);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CentreOf(*grid, 0, 1));
    EXPECT_FALSE(grid->GetSelectedRange().IsValid());
    grid->SetHeaderSelection(true);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CentreOf(*grid, 0, 1));
    // Ranges are written as first row, first column, last row, last column. The selected column
    // starts at row 1, without the header cell that was pressed.
    EXPECT_EQ(grid->GetSelectedRange(), (CellRange{1, 1, 4, 1}));
}

TEST_F(GridWidgetTest, ClickDragAndShiftClickSelectRangesAndTheStatusTextFollows) {
    MakeGrid(8, 5, 1, 1);
    QSignalSpy status(grid.get(), &CGridCtrl::SelectionStatusText);
    QWidget* view = grid->viewport();
    QTest::mouseClick(view, Qt::LeftButton, {}, CentreOf(*grid, 2, 3));
    EXPECT_EQ(grid->GetSelectedRange(), (CellRange{2, 3, 2, 3}));
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last()[0].toString(), "   Row: 2  Column: 3  Selected: 1");

    // The earlier click at (2, 3) stays the anchor. The new corner lies below and to the left of
    // it, so the range is put in order: rows 2 to 4 and columns 1 to 3, nine cells. The status
    // text names the cell clicked last, not the range's first corner.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, CentreOf(*grid, 4, 1));
    EXPECT_EQ(grid->GetSelectedRange(), (CellRange{2, 1, 4, 3}));
    EXPECT_EQ(status.last()[0].toString(), "   Row: 4  Column: 1  Selected: 9");

    // A press without Shift starts from a new anchor, so nothing of the previous range remains in
    // the dragged one.
    QTest::mousePress(view, Qt::LeftButton, {}, CentreOf(*grid, 5, 2));
    QTest::mouseMove(view, CentreOf(*grid, 6, 4));
    QTest::mouseRelease(view, Qt::LeftButton, {}, CentreOf(*grid, 6, 4));
    EXPECT_EQ(grid->GetSelectedRange(), (CellRange{5, 2, 6, 4}));

    grid->ClearSelection();
    EXPECT_EQ(status.last()[0].toString(), "");
}

TEST_F(GridWidgetTest, FullRowModeSelectsRowsAndSingleRowSelectionKeepsOne) {
    MakeGrid(8, 5, 1, 1);
    // A selection and a sort column are set first, so that the switch to full rows can be seen to
    // drop both.
    grid->SetSelectedRange(2, 2, 3, 3);
    grid->Cells().Write()->SetSortColumn(2);
    grid->SetFullRowMode(true);
    EXPECT_FALSE(grid->GetSelectedRange().IsValid()) << "switching the mode clears the selection";
    EXPECT_EQ(grid->Cells().Read()->GetSortColumn(), -1) << "and the sort column";
    QWidget* view = grid->viewport();
    QTest::mouseClick(view, Qt::LeftButton, {}, CentreOf(*grid, 2, 3));
    // A whole row means its scrollable cells: columns 1 to 4, without fixed column 0.
    EXPECT_EQ(grid->GetSelectedRange(), (CellRange{2, 1, 2, 4}));
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, CentreOf(*grid, 4, 2));
    EXPECT_EQ(grid->GetSelectedRange(), (CellRange{2, 1, 4, 4}));
    grid->SetSingleRowSelection(true);
    QTest::mouseClick(view, Qt::LeftButton, {}, CentreOf(*grid, 2, 3));
    // With single row selection Shift no longer extends: row 4 replaces row 2, and Shift with the
    // Down key then moves the selection on to row 5.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, CentreOf(*grid, 4, 2));
    EXPECT_EQ(grid->GetSelectedRange(), (CellRange{4, 1, 4, 4}));
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid->GetSelectedRange(), (CellRange{5, 1, 5, 4}));
}

TEST_F(GridWidgetTest, KeysMoveTheFocusCellAsInAnyGrid) {
    MakeGrid(50, 8, 1, 1, 300, 200);
    grid->Cells().Write()->SetColumnWidth(3, 0);  // hidden columns are skipped
    grid->SetFocus();
    grid->SetFocusCell(2, 2);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        CellId focus;
    };
    // The cases are one sequence, each starting where the one before left the focus. Right from
    // column 2 lands on 4 because column 3 has no width, and Left comes back the same way. The
    // second Up stays on row 1, since row 0 is fixed.
    const Case cases[] = {
        {Qt::Key_Down, {}, {3, 2}},       {Qt::Key_Right, {}, {3, 4}},
        {Qt::Key_Left, {}, {3, 2}},       {Qt::Key_Up, {}, {2, 2}},
        {Qt::Key_Up, {}, {1, 2}},         {Qt::Key_Up, {}, {1, 2}},
        {Qt::Key_End, {}, {1, 7}},        {Qt::Key_Home, {}, {1, 1}},
        {Qt::Key_End, Qt::ControlModifier, {49, 7}},
        {Qt::Key_Home, Qt::ControlModifier, {1, 1}},
        {Qt::Key_PageDown, {}, {1 + grid->verticalScrollBar()->pageStep(), 1}},
    };
    for (const Case& c : cases) {
        QTest::keyClick(grid.get(), c.key, c.modifiers);
        EXPECT_EQ(grid->GetFocusCell(), c.focus)
            << QKeySequence(c.key | c.modifiers).toString().toStdString();
        // A cell scrolled out of view has a null rectangle, so this checks that the grid scrolled
        // along with the focus.
        const QRect cell = grid->GetCellRect(c.focus.row, c.focus.column);
        EXPECT_FALSE(cell.isNull()) << "the focus cell is scrolled into view";
        EXPECT_LE(cell.bottom(), grid->viewport()->height());
    }
    // Puts the focus on (1, 1) without Shift, which makes that cell the anchor. Shift with Down
    // and Right then stretches the range to (2, 2).
    QTest::keyClick(grid.get(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(grid->GetSelectedRange(), (CellRange{1, 1, 2, 2}));
}

TEST_F(GridWidgetTest, CtrlACtrlCAndCtrlInsertCopyTheSelectedCells) {
    MakeGrid(4, 3, 1, 1);
    FillTexts(*grid);
    grid->SetFocus();
    QClipboard* clipboard = QGuiApplication::clipboard();
    grid->SetSelectedRange(1, 1, 2, 2);
    // Emptied first, so that the text read below can only have come from the copy.
    clipboard->clear();
    QTest::keyClick(grid.get(), Qt::Key_C, Qt::ControlModifier);
    // Tabs separate the cells and line feeds the rows, with no line feed after the last row.
    EXPECT_EQ(clipboard->text(), "1.1\t1.2\n2.1\t2.2");
    grid->SetSelectedRange(3, 2, 3, 2);
    QTest::keyClick(grid.get(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "3.2");
    QTest::keyClick(grid.get(), Qt::Key_A, Qt::ControlModifier);
    // Selecting everything takes the scrollable cells and leaves out the fixed row and column.
    EXPECT_EQ(grid->GetSelectedRange(), (CellRange{1, 1, 3, 2}));
    QTest::keyClick(grid.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "1.1\t1.2\n2.1\t2.2\n3.1\t3.2");
    // A range that reaches into the fixed column (as the search selects a row) copies it too.
    grid->SetSelectedRange(2, 0, 2, 2);
    QTest::keyClick(grid.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "2.0\t2.1\t2.2");
}

// The grid edits nothing: cutting, pasting, deleting and typing change no cell, open no
// editor, and leave the clipboard as it was.
TEST_F(GridWidgetTest, CuttingPastingAndTypingChangeNothing) {
    MakeGrid(4, 3, 1, 1);
    FillTexts(*grid);
    grid->SetFocus();
    QClipboard* clipboard = QGuiApplication::clipboard();
    grid->SetFocusCell(1, 1);
    grid->SetSelectedRange(1, 1, 2, 2);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case keys[] = {{Qt::Key_X, Qt::ControlModifier},   {Qt::Key_V, Qt::ControlModifier},
                         {Qt::Key_Insert, Qt::ShiftModifier}, {Qt::Key_Delete, {}},
                         {Qt::Key_Z, {}},                     {Qt::Key_F2, {}}};
    for (const Case& c : keys) {
        // Set again for every key, so that each starts from the same clipboard. The text also
        // differs from every cell's, so a paste would show in the cells.
        clipboard->setText("pasted");
        QTest::keyClick(grid.get(), c.key, c.modifiers);
        EXPECT_EQ(clipboard->text(), "pasted");
    }
    // Lets anything a key has put off, such as opening an editor, happen before the checks. The
    // two cells read are opposite corners of the selection.
    QApplication::processEvents();
    EXPECT_EQ(grid->GetItemText(1, 1), "1.1");
    EXPECT_EQ(grid->GetItemText(2, 2), "2.2");
    EXPECT_EQ(QApplication::focusWidget(), grid.get()) << "no editor opened";
}

// Records what reaches the window behind the grid.
struct DropWindow : QWidget {
    int enters = 0;
    int drops = 0;
    CellStore cells;  // for the grid in front of it
    // Qt offers a drag only to widgets that accept drops, so without this the files would never
    // reach the window's handlers.
    DropWindow() { setAcceptDrops(true); }
    void dragEnterEvent(QDragEnterEvent* event) override {
        ++enters;
        event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override {
        ++drops;
        event->acceptProposedAction();
    }
};

TEST(GridDrops, TextIsRefusedAndFilesPassOnToTheWindow) {
    DropWindow window;
    auto* grid = new CGridCtrl(window.cells, &window);
    grid->SetColumnCount(3);
    grid->SetRowCount(4);
    grid->SetFixedRowCount(1);
    grid->SetItemText(2, 1, "old");
    window.resize(400, 300);
    grid->resize(400, 300);
    window.show();
    QApplication::processEvents();

    // Qt gives a drag to the nearest widget under the mouse that accepts drops, and passes
    // it on to the widgets around it while they ignore it: the grid must take what it refuses.
    ASSERT_TRUE(grid->viewport()->acceptDrops());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/log.adi")});
    QMimeData text;
    text.setText("dropped");
    const QPoint point = grid->GetCellRect(2, 1).center();
    for (const QMimeData* data : {&files, &text}) {
        // Text: refused with no action, so that it goes no further. Files: taken by the
        // window behind the grid.
        const Qt::DropAction action = data == &files ? Qt::CopyAction : Qt::IgnoreAction;
        // The events follow the order of a real drag, which matters because Qt sends the moves and
        // the drop to the widget that accepted the enter event.
        QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(grid->viewport(), &enter);
        // Accepted in both cases, by different widgets: the window takes the files, while the grid
        // takes the text itself but sets the action to ignore. The action is what tells them
        // apart.
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_EQ(enter.dropAction(), action);
        QDragMoveEvent move(point, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(grid->viewport(), &move);
        EXPECT_EQ(move.dropAction(), action);
        QDropEvent drop(point, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(grid->viewport(), &drop);
        EXPECT_EQ(drop.dropAction(), action);
    }
    EXPECT_EQ(grid->GetItemText(2, 1), "old");
    EXPECT_EQ(window.enters, 1);  // the files only
    EXPECT_EQ(window.drops, 1);
}

TEST_F(GridWidgetTest, TitleTipsShowTheWholeTextOfClippedCells) {
    MakeGrid(4, 3, 1, 0);
    grid->SetItemText(1, 1, "a text far too long for fifty pixels");
    grid->SetItemText(2, 1, "ok");
    // Sends the help event directly instead of waiting for the mouse to rest. An event not
    // accepted gives an empty string, so that a tip left from an earlier call is not taken for
    // this cell's.
    auto tipOver = [&](int row, int column) {
        const QPoint point = CentreOf(*grid, row, column);
        QHelpEvent help(QEvent::ToolTip, point, grid->viewport()->mapToGlobal(point));
        QApplication::sendEvent(grid->viewport(), &help);
        return help.isAccepted() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipOver(1, 1), "a text far too long for fifty pixels");
    EXPECT_EQ(tipOver(2, 1), "");
    grid->SetTitleTips(false);
    EXPECT_EQ(tipOver(1, 1), "");
}

TEST_F(GridWidgetTest, WithRedrawOffChangesAreNotPainted) {
    MakeGrid(6, 4, 1, 0);
    QApplication::processEvents();
    // The filter returns false, so the paint events are counted and still reach the viewport.
    struct Counter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    grid->viewport()->installEventFilter(&counter);
    grid->SetRedraw(false, false);
    grid->SetItemText(2, 2, "x");
    // Six rows of 20 pixels fit into the viewport and need no scrolling; 500 rows do not. The
    // scroll range therefore has to change, which is checked once drawing is on again.
    grid->SetRowCount(500);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    grid->SetRedraw(true, true);
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    EXPECT_GT(grid->verticalScrollBar()->maximum(), 0) << "the scroll ranges are recomputed";
    grid->viewport()->removeEventFilter(&counter);
}

TEST_F(GridWidgetTest, ANewLogStartsAtTheTopWithNothingSelected) {
    MakeGrid(500, 4, 1, 0);
    grid->verticalScrollBar()->setValue(300);
    grid->SetSelectedRange(310, 1, 312, 2);
    {
        // The new table is long enough that a scroll position of 300 and rows 310 to 312 would
        // still exist. Going back to the top with nothing selected is therefore not a mere effect
        // of fewer rows.
        auto table = grid->Cells().Write();  // what the reader does for a new file
        table->DeleteNonFixedRows();
        table->SetRowCount(400);
    }
    // Read without processing events first: the grid must have caught up by the time the write
    // access has ended.
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(grid->GetSelectedRange().IsValid());
}

TEST_F(GridWidgetTest, EnsureVisibleScrollsTheCellIntoView) {
    MakeGrid(1000, 30, 1, 1, 300, 200);
    grid->EnsureVisible(700, 20);
    QRect cell = grid->GetCellRect(700, 20);
    ASSERT_FALSE(cell.isNull());
    // The fixed column covers x 0..49, so a smaller left edge would mean that the cell is partly
    // hidden under it. The header row's 20 pixels set the limit for the top in the same way below.
    EXPECT_GE(cell.left(), 50);
    EXPECT_LE(cell.right(), grid->viewport()->width() - 1);
    EXPECT_LE(cell.bottom(), grid->viewport()->height() - 1);
    // Goes back up and to the left, where the cell comes in from under the fixed row and column
    // instead of from the far edges.
    grid->EnsureVisible(5, 2);
    cell = grid->GetCellRect(5, 2);
    ASSERT_FALSE(cell.isNull());
    EXPECT_GE(cell.top(), 20);
    EXPECT_GE(cell.left(), 50);
}

}  // namespace
