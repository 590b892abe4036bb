// What the grid paints: line styles pixel by pixel, own, default and selection colours, fixed
// cells that never scroll, the sort mark, and the two horizontal scroll modes.
#include <QScrollBar>

#include "grid/GridWidgetFixture.h"

using namespace gridtest;

namespace {

struct LineCase {
    const char* name;
    int style;
    int directions;
    QColor lastColumnPixel;  // x = 99, the last pixel column of column 1
    QColor afterColumn;      // x = 100, the first pixel after it
    QColor lastRowPixel;     // y = 39, the last pixel row of row 1
    QColor afterRow;         // y = 40
};

// Column 1 spans x 50..99 and row 1 spans y 20..39 (one fixed row and column before them).
// Pixels are read away from the crossings of lines.
TEST_F(GridWidgetTest, LineStylesDrawTheirPixelsInTheirColours) {
    const QColor white = Colour(kNormalBack);
    const QColor flat = Colour(kLines);
    const LineCase cases[] = {
        {"NONE", GRID_LINES_NONE, GRID_LINES_BOTH, white, white, white, white},
        {"FLAT", GRID_LINES_FLAT, GRID_LINES_BOTH, flat, white, flat, white},
        {"INSET", GRID_LINES_INSET, GRID_LINES_BOTH, kButtonHighlight, kDarkShadow,
         kButtonHighlight, kDarkShadow},
        {"RAISED", GRID_LINES_RAISED, GRID_LINES_BOTH, kDarkShadow, kButtonHighlight, kDarkShadow,
         kButtonHighlight},
        {"out of range", 7, GRID_LINES_BOTH, white, white, white, white},
        {"negative", -1, GRID_LINES_BOTH, white, white, white, white},
        {"FLAT, horizontal only", GRID_LINES_FLAT, GRID_LINES_HORZ, white, white, flat, white},
        {"INSET, vertical only", GRID_LINES_INSET, GRID_LINES_VERT, kButtonHighlight, kDarkShadow,
         white, white},
    };
    MakeGrid(6, 5, 1, 1);
    for (const LineCase& c : cases) {
        {
            auto table = grid->Cells().Write();
            table->SetLineStyle(c.style);
            table->SetLineDirections(c.directions);
        }
        const QImage image = Pixels();
        EXPECT_EQ(image.pixelColor(99, 30), c.lastColumnPixel) << c.name;
        EXPECT_EQ(image.pixelColor(100, 30), c.afterColumn) << c.name;
        EXPECT_EQ(image.pixelColor(75, 39), c.lastRowPixel) << c.name;
        EXPECT_EQ(image.pixelColor(75, 40), c.afterRow) << c.name;
        EXPECT_EQ(image.pixelColor(75, 30), white) << c.name << ": inside the cell";
        EXPECT_EQ(image.pixelColor(50, 30), white) << c.name << ": the cell's first pixel";
    }
}

TEST_F(GridWidgetTest,
       CellsPaintInTheirOwnColourElseTheDefaultCellsAndSelectedOnesInTheSelectionColour) {
    MakeGrid(6, 5, 1, 1);
    grid->SetLineStyle(GRID_LINES_NONE);
    const COLORREF own = Rgb(0, 200, 0);
    grid->Cells().Write()->SetItemBkColour(2, 2, own);
    grid->Cells().Write()->SetItemBkColour(3, 2, own);
    grid->SetSelectedRange(3, 1, 3, 2);
    auto centre = [&](int row, int column) {
        return Pixels().pixelColor(grid->GetCellRect(row, column).center());
    };
    EXPECT_EQ(centre(2, 1), Colour(kNormalBack));
    EXPECT_EQ(centre(2, 2), Colour(own));
    EXPECT_EQ(centre(3, 1), Colour(kSelectionBack));
    EXPECT_EQ(centre(3, 2), Colour(kSelectionBack)) << "selection wins over the own colour";
    EXPECT_EQ(centre(0, 0), Colour(kFixedBothBack));
    EXPECT_EQ(centre(0, 2), Colour(kFixedRowBack));
    EXPECT_EQ(centre(2, 0), Colour(kFixedColumnBack));

    // A new default colour reaches the cells without their own, not the others.
    grid->SetDefaultCellBackColour(DefaultCellKind::Normal, Rgb(1, 2, 3));
    EXPECT_EQ(centre(2, 1), QColor(1, 2, 3));
    EXPECT_EQ(centre(2, 2), Colour(own));
    grid->ClearSelection();
    EXPECT_EQ(centre(3, 2), Colour(own));
}

// True when some pixel of the cell has exactly the colour (the stems of large bold glyphs do).
bool CellShows(const QImage& image, const QRect& cell, const QColor& colour) {
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

TEST_F(GridWidgetTest,
       TextsPaintInTheirOwnColourElseTheDefaultCellsAndSelectedOnesInTheSelectionColour) {
    MakeGrid(5, 4, 1, 0, 400, 300);
    const QColor defaultText(20, 30, 160);
    const QColor ownText(170, 20, 20);
    {
        auto table = grid->Cells().Write();
        LogFont big;
        big.SetFaceName("DejaVu Sans");
        big.height = -24;
        big.weight = 700;
        table->SetDefaultCellFont(DefaultCellKind::Normal, big);
        table->SetDefaultCellTextColour(DefaultCellKind::Normal, RefFromQColor(defaultText));
        table->SetLineStyle(GRID_LINES_NONE);
        for (int c = 0; c < 4; ++c) table->SetColumnWidth(c, 90);
        for (int r = 1; r < 5; ++r) {
            table->SetRowHeight(r, 34);
            for (int c = 0; c < 4; ++c) table->SetItemText(r, c, "MM");
        }
        table->SetItemFgColour(1, 1, RefFromQColor(ownText));
        table->SetItemFgColour(2, 1, RefFromQColor(ownText));
        // Texts that are laid out rather than drawn glyph by glyph: not ASCII, too long.
        table->SetItemText(3, 2, "\xC3\x86\xC3\x86");
        table->SetItemText(4, 2, "MMMMMMMMMMMM");
        table->SetItemFgColour(3, 2, RefFromQColor(ownText));
        table->SetItemFgColour(4, 2, RefFromQColor(ownText));
    }
    grid->SetSelectedRange(2, 0, 2, 3);
    const QImage image = Pixels();
    EXPECT_TRUE(CellShows(image, grid->GetCellRect(1, 0), defaultText));
    EXPECT_TRUE(CellShows(image, grid->GetCellRect(1, 1), ownText));
    EXPECT_FALSE(CellShows(image, grid->GetCellRect(1, 1), defaultText));
    EXPECT_TRUE(CellShows(image, grid->GetCellRect(2, 1), Colour(kSelectionText)));
    EXPECT_FALSE(CellShows(image, grid->GetCellRect(2, 1), ownText));
    EXPECT_TRUE(CellShows(image, grid->GetCellRect(3, 2), ownText));
    EXPECT_TRUE(CellShows(image, grid->GetCellRect(4, 2), ownText));
    // The long text is cut short inside its cell: nothing of it spills into the next one.
    EXPECT_FALSE(CellShows(image, grid->GetCellRect(4, 3), ownText));
}

TEST_F(GridWidgetTest, FixedRowsAndColumnsNeverScroll) {
    MakeGrid(200, 30, 2, 1);
    grid->verticalScrollBar()->setValue(50);
    grid->horizontalScrollBar()->setValue(333);
    EXPECT_EQ(grid->GetCellRect(0, 0), QRect(0, 0, 50, 20));
    EXPECT_EQ(grid->GetCellRect(1, 0), QRect(0, 20, 50, 20));
    EXPECT_EQ(grid->GetCellRect(52, 0).top(), 40) << "row 52 is the first scrollable row shown";
    EXPECT_EQ(grid->GetCellRect(0, 7).left(), 50 + 6 * 50 - 333) << "header cells follow columns";
    EXPECT_TRUE(grid->GetCellRect(51, 1).isNull());
    const QImage image = Pixels();
    EXPECT_EQ(image.pixelColor(25, 10), Colour(kFixedBothBack));
    EXPECT_EQ(image.pixelColor(25, 30), Colour(kFixedBothBack));
    EXPECT_EQ(image.pixelColor(25, 50), Colour(kFixedColumnBack));
    EXPECT_EQ(image.pixelColor(75, 10), Colour(kFixedRowBack));
}

TEST_F(GridWidgetTest, VerticalScrollingIsByWholeRowsHorizontalInPixelsWhenSmooth) {
    MakeGrid(100, 20, 1, 1);
    grid->SetScrollMode(GRID_SCROLL_SMOOTH);
    grid->verticalScrollBar()->setValue(3);
    grid->horizontalScrollBar()->setValue(30);
    EXPECT_EQ(grid->GetCellRect(4, 1), QRect(50 - 30, 20, 50, 20));
    EXPECT_EQ(grid->GetCellRect(4, 2).left(), 100 - 30);
    // The part of column 1 under the fixed column is not painted over it.
    EXPECT_EQ(PixelAt(25, 30), Colour(kFixedColumnBack));
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(GridWidgetTest, ByCellsStartsAtAColumnAndIgnoresMovesWithinOne) {
    MakeGrid(100, 20, 1, 1);
    grid->SetScrollMode(GRID_SCROLL_BY_CELLS);
    QScrollBar* bar = grid->horizontalScrollBar();
    bar->setValue(30);  // inside column 1: the view starts at column 2
    EXPECT_TRUE(grid->GetCellRect(4, 1).isNull());
    EXPECT_EQ(grid->GetCellRect(4, 2).left(), 50);
    QApplication::processEvents();
    const QImage before = Pixels();

    PaintCounter counter;
    grid->viewport()->installEventFilter(&counter);
    for (int value = 31; value <= 50; ++value) {  // slowly, still within the same column
        bar->setValue(value);
        QApplication::processEvents();
    }
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(grid->GetCellRect(4, 2).left(), 50);
    EXPECT_EQ(Pixels(), before);

    bar->setValue(51);  // into column 2: the view starts at column 3
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    EXPECT_EQ(grid->GetCellRect(4, 3).left(), 50);

    // An arrow click moves one column.
    bar->setValue(100);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), 150);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar->value(), 100);
    grid->viewport()->removeEventFilter(&counter);
}

TEST_F(GridWidgetTest, SmoothRepaintsEveryMove) {
    MakeGrid(100, 20, 1, 1);
    PaintCounter counter;
    grid->viewport()->installEventFilter(&counter);
    grid->horizontalScrollBar()->setValue(30);
    QApplication::processEvents();
    counter.paints = 0;
    grid->horizontalScrollBar()->setValue(31);
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    grid->viewport()->removeEventFilter(&counter);
}

TEST_F(GridWidgetTest, ChangingTheScrollModeDropsThePartialOffset) {
    MakeGrid(100, 20, 1, 1);
    grid->horizontalScrollBar()->setValue(130);
    EXPECT_EQ(grid->GetCellRect(4, 3).left(), 50 + 100 - 130);
    grid->SetScrollMode(GRID_SCROLL_BY_CELLS);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 100);
    EXPECT_EQ(grid->GetCellRect(4, 3).left(), 50);
    grid->horizontalScrollBar()->setValue(120);  // shows column 4 first
    grid->SetScrollMode(GRID_SCROLL_SMOOTH);     // and still does
    EXPECT_EQ(grid->GetCellRect(4, 4).left(), 50);
}

TEST_F(GridWidgetTest, SortedColumnHeaderShowsTheDirectionMark) {
    MakeGrid(5, 4, 1, 0);
    grid->SetLineStyle(GRID_LINES_NONE);
    const QRect header = grid->GetCellRect(0, 2);
    auto markPixels = [&] {
        const QImage image = Pixels();
        int dark = 0;
        for (int y = header.top() + 2; y < header.bottom() - 1; ++y)
            for (int x = header.center().x(); x < header.right() - 1; ++x)
                if (image.pixelColor(x, y) == QColor(0, 0, 0)) ++dark;
        return dark;
    };
    grid->SetDefaultCellTextColour(DefaultCellKind::FixedRow, Rgb(0, 0, 0));
    EXPECT_EQ(markPixels(), 0);
    {
        auto table = grid->Cells().Write();
        table->SetSortColumn(2);
        table->SetSortAscending(true);
    }
    const QImage ascending = Pixels();
    EXPECT_GT(markPixels(), 5);
    grid->Cells().Write()->SetSortAscending(false);
    EXPECT_GT(markPixels(), 5);
    EXPECT_NE(Pixels(), ascending) << "the mark turns over";
    grid->Cells().Write()->SetSortColumn(-1);
    EXPECT_EQ(markPixels(), 0);
}

// The smallest rectangle holding every pixel in which two images differ (null: none).
QRect Difference(const QImage& a, const QImage& b) {
    QRect found;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) found |= QRect(x, y, 1, 1);
    return found;
}

// The sort mark has a place of its own at the right of the header: the text, elided where it
// is too long, stops short of it. Where the mark would leave the text less room than its first
// character and an ellipsis, no mark is drawn.
TEST_F(GridWidgetTest, TheSortMarkNeverCoversTheHeaderText) {
    const struct {
        int width;
        const char* text;
        bool markShown;
    } cases[] = {
        {150, "FREQ", true},
        {60, "QSO_DATE_OFF", true},  // elided left of the mark
        {45, "Line", true},
        {30, "Line", false},  // as auto-sized for a few rows: the text whole, no mark
        {12, "Line", false},  // cut at the edge
    };
    for (const auto& c : cases) {
        MakeGrid(3, 2, 1, 0);
        grid->SetLineStyle(GRID_LINES_NONE);
        grid->SetDefaultCellTextColour(DefaultCellKind::FixedRow, Rgb(0, 0, 0));
        {
            auto table = grid->Cells().Write();
            table->SetColumnWidth(0, c.width);
            // The format of the "Line" column, which does not ask for an ellipsis.
            table->SetColumnFormat(0, DT_SINGLELINE | DT_VCENTER);
        }
        const QRect header = grid->GetCellRect(0, 0);
        // The header as shown, with or without its text, sorted or not.
        auto shown = [&](const char* text, bool sorted) {
            auto table = grid->Cells().Write();
            table->SetItemText(0, 0, text);  // this also ends the sort
            if (sorted) table->SetSortColumn(0);
            table.Release();
            return Pixels().copy(header);
        };
        const QImage plain = shown("", false);
        const QImage markOnly = shown("", true);
        const QImage textOnly = shown(c.text, false);
        const QImage both = shown(c.text, true);
        const QRect mark = Difference(plain, markOnly);
        ASSERT_NE(textOnly, plain) << c.width << ": the text shows";
        if (!c.markShown) {
            EXPECT_EQ(both, textOnly) << c.width << ": the text as if unsorted";
            continue;
        }
        ASSERT_FALSE(mark.isNull()) << c.width << ": the mark shows";
        EXPECT_LT(mark.right(), header.width() - 1) << "inside the cell's edge";
        // Nothing of the text in the mark's columns, nor in the pixel before them.
        const QRect markColumns(mark.left() - 1, 0, header.width() - mark.left() + 1,
                                header.height());
        EXPECT_EQ(both.copy(markColumns), markOnly.copy(markColumns)) << c.width;
        EXPECT_NE(both.copy(0, 0, mark.left() - 1, header.height()),
                  plain.copy(0, 0, mark.left() - 1, header.height()))
            << c.width << ": text left of the mark";
    }
}

}  // namespace
