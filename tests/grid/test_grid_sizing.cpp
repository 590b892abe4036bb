// Column sizing: the pixel arithmetic of fitting columns to the width, auto-sizing that is
// exactly what measuring every cell gives, and both done through the widget.
#include <random>
#include <string>
#include <vector>

#include "grid/CellText.h"
#include "grid/ColumnSizing.h"
#include "grid/GridFonts.h"
#include "grid/GridWidgetFixture.h"

using namespace gridtest;

namespace {

int Sum(const std::vector<int>& widths) {
    int sum = 0;
    for (int w : widths) sum += w;
    return sum;
}

// Expected widths are worked out by hand, so the test pins where the odd pixels go as well as the
// total. The index in each case is the first column that may change; the client width still has to
// hold the columns before it.
TEST(FitColumnWidths, SpreadsTheDifferenceEvenlyWithTheRemainderFromTheFirstColumn) {
    struct Case {
        const char* what;
        std::vector<int> widths;
        int first;
        int client;
        std::vector<int> expected;
    };
    // Going from 180 to 200 shares 20 pixels as 6 each with 2 over, so the first two columns get
    // 7. Going down to 173 shares -7 as -2 each with -1 over, so only the first column loses 3. In
    // the last case -100 is -50 each: 5 would become -45 and is held at 1, and the missing pixels
    // are not taken from the other column, so the sum is 151, not 105.
    const Case cases[] = {
        {"wider", {50, 60, 70}, 0, 200, {57, 67, 76}},
        {"narrower", {50, 60, 70}, 0, 173, {47, 58, 68}},
        {"exact already", {50, 60, 70}, 0, 180, {50, 60, 70}},
        {"fixed column left alone", {40, 50, 60}, 1, 201, {40, 76, 85}},
        {"hidden column stays hidden", {50, 0, 50}, 0, 121, {61, 0, 60}},
        {"remainder skips hidden columns", {0, 10, 10, 10}, 0, 32, {0, 11, 11, 10}},
        {"nothing visible", {0, 0}, 0, 100, {0, 0}},
        {"no column", {}, 0, 100, {}},
        {"never below one pixel", {5, 200}, 0, 105, {1, 150}},
    };
    for (const Case& c : cases) {
        // The widths are changed in place, so each case works on a copy of its const row.
        std::vector<int> widths = c.widths;
        FitColumnWidths(widths, c.first, c.client);
        EXPECT_EQ(widths, c.expected) << c.what;
    }
}

// What auto-sizing must match: every measured cell shaped and measured.
std::vector<int> MeasureEveryCell(const CellTable& table, int style, const GridFonts& fonts) {
    std::vector<int> widths;
    const int fixedRows = table.GetFixedRowCount();
    for (int c = 0; c < table.GetColumnCount(); ++c) {
        // Starting at -1 keeps "no row was measured" apart from "the texts have no width": the
        // first stays -1 with no margins added, the second still gets both margins.
        int widest = -1;
        for (int r = 0; r < table.GetRowCount(); ++r) {
            // GVS_HEADER picks the fixed rows and GVS_DATA the others; GVS_BOTH lets both through.
            if (!(style & (r < fixedRows ? GVS_HEADER : GVS_DATA))) continue;
            // The font follows the cell's kind, so within one column the header and the data may
            // be measured with different metrics, and the longest text need not be the widest
            // cell.
            const QFontMetrics& metrics = fonts.Metrics(DefaultCellKindFor(table, r, c));
            widest = std::max(widest, CellTextExtent(metrics, table.GetItemTextView(r, c),
                                                     table.GetColumnFormat(c)));
        }
        widths.push_back(widest < 0 ? -1 : widest + 2 * kCellTextMarginX);
    }
    return widths;
}

TEST(MeasureColumnWidths, MatchesMeasuringEveryCell) {
    CellTable table;
    table.SetColumnCount(5);
    table.SetRowCount(3001);
    table.SetFixedRowCount(1);
    table.SetFixedColumnCount(1);
    LogFont bold;
    bold.SetFaceName("DejaVu Sans");
    bold.height = -15;
    bold.weight = 700;
    // The header row gets a bold font of its own, so a measurement that used one font for a whole
    // column would fail here.
    table.SetDefaultCellFont(DefaultCellKind::FixedRow, bold);
    // Texts of equal length but very different widths, so the bounds are put to work.
    const std::string alphabet = "iIl1.,:WMmw@%0123456789ABCDEFabcdef -_/";
    // A fixed seed, with plain remainders instead of a library distribution, gives the same texts
    // on every run.
    std::mt19937 random(7);
    for (int r = 1; r < table.GetRowCount(); ++r)
        for (int c = 0; c < 4; ++c) {
            std::string text(1 + random() % 14, ' ');
            for (char& ch : text) ch = alphabet[random() % alphabet.size()];
            table.SetItemText(r, c, text);
        }
    // The literals are split before "bing" because b is a hex digit and would otherwise be read as
    // part of the escape in front of it.
    const char* special[] = {"\xC3\x86r\xC3\xB8sk\xC3\xB8""bing",  // UTF-8
                             "\xC6r\xF8sk\xF8""bing\x85\x99",      // Windows-1252
                             "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                             "short\r\na much longer second line, wide as it is",
                             "tab\there", ""};
    // Column 4 was left out of the random fill, so these six texts, in rows 1, 8, 15 and on to 36,
    // alone decide its data width.
    for (int i = 0; i < 6; ++i) table.SetItemText(1 + i * 7, 4, special[i]);
    table.SetItemText(0, 2, "A HEADER WIDER THAN ITS DATA");
    table.SetColumnFormat(3, DT_SINGLELINE | DT_RIGHT);
    // The line break sits in a column whose format has DT_SINGLELINE, which is why the column's
    // format must reach the measuring.
    table.SetItemText(5, 3, "line one\nline two joined into one line");

    GridFonts fonts;
    fonts.Update(table);
    for (int style : {GVS_HEADER, GVS_DATA, GVS_BOTH}) {
        EXPECT_EQ(MeasureColumnWidths(table, 0, 4, style, fonts),
                  MeasureEveryCell(table, style, fonts))
            << "style " << style;
    }
    const std::vector<int> all = MeasureEveryCell(table, GVS_BOTH, fonts);
    // The column range includes its last column, while the iterator range stops before its end:
    // columns 2 and 3 are begin + 2 up to begin + 4, and the result's first element is column 2.
    EXPECT_EQ(MeasureColumnWidths(table, 2, 3, GVS_BOTH, fonts),
              (std::vector<int>(all.begin() + 2, all.begin() + 4)));
}

TEST_F(GridWidgetTest, AutoSizingMeasuresTheRowsTheStyleNamesAndKeepsHiddenColumnsHidden) {
    MakeGrid(3, 3, 1, 0);
    {
        auto table = grid->Cells().Write();
        for (int c = 0; c < 3; ++c) {
            table->SetItemText(0, c, "A LONG HEADER NAME");
            table->SetItemText(1, c, "x");
            table->SetItemText(2, c, "xx");
        }
        table->SetColumnWidth(2, 0);
    }
    GridFonts fonts;
    fonts.Update(*grid->Cells().Read());
    const int header =
        CellTextExtent(fonts.Metrics(DefaultCellKind::FixedRow), "A LONG HEADER NAME", 0) +
        2 * kCellTextMarginX;
    const int data = CellTextExtent(fonts.Metrics(DefaultCellKind::Normal), "xx", 0) +
                     2 * kCellTextMarginX;
    grid->AutoSizeColumns(GVS_HEADER);
    EXPECT_EQ(grid->Cells().Read()->GetColumnWidth(0), header);
    grid->AutoSizeColumns(GVS_DATA);
    EXPECT_EQ(grid->Cells().Read()->GetColumnWidth(0), data);
    // Only column 1 is sized this time, to the wider of header and data; column 0 must keep the
    // data width from the call before.
    grid->AutoSizeColumn(1, GVS_BOTH, true);
    EXPECT_EQ(grid->Cells().Read()->GetColumnWidth(1), header);
    EXPECT_EQ(grid->Cells().Read()->GetColumnWidth(0), data);
    EXPECT_EQ(grid->Cells().Read()->GetColumnWidth(2), 0);

    grid->SetRowCount(1);  // no data rows: measuring them leaves the width as it was
    grid->AutoSizeColumns(GVS_DATA);
    EXPECT_EQ(grid->Cells().Read()->GetColumnWidth(1), header);
}

TEST_F(GridWidgetTest, TheLineColumnFitsItsHeaderAndItsNumbersEachInItsFont) {
    MakeGrid(1, 3, 1, 0);
    LogFont wide;
    wide.SetFaceName("DejaVu Sans");
    wide.height = -20;
    wide.weight = 700;
    // Set before the line column exists: the font belongs to the cell kind, so cells take it once
    // their column becomes fixed.
    grid->SetDefaultCellFont(DefaultCellKind::FixedColumn, wide);
    {
        // What the load job does after a load.
        auto table = grid->Cells().Write();
        table->SetRowCount(1201);
        table->InsertColumn("Line", DT_SINGLELINE | DT_VCENTER, 0);
        table->SetFixedColumnCount(1);
        for (int r = 1; r < table->GetRowCount(); ++r) table->SetItemText(r, 0, std::to_string(r));
    }
    grid->AutoSizeColumn(0, GVS_BOTH, true);
    GridFonts fonts;
    fonts.Update(*grid->Cells().Read());
    // "1200" can stand for all the numbers as long as the font's digits are equally wide, since no
    // row number has more than four.
    const int numbers = CellTextExtent(fonts.Metrics(DefaultCellKind::FixedColumn), "1200", 0);
    // The header cell lies in both a fixed row and a fixed column, so its kind is FixedBoth and
    // the wide font does not apply to it.
    const int header = CellTextExtent(fonts.Metrics(DefaultCellKind::FixedBoth), "Line", 0);
    EXPECT_EQ(grid->Cells().Read()->GetColumnWidth(0),
              std::max(numbers, header) + 2 * kCellTextMarginX);
}

TEST_F(GridWidgetTest, FittingFillsTheClientWidthExactly) {
    for (int rows : {5, 300}) {  // without and with a vertical scroll bar
        MakeGrid(rows, 5, 1, 1, 437, 300);
        grid->ExpandColumnsToFit(true);
        QApplication::processEvents();
        std::vector<int> widths;
        for (int c = 0; c < 5; ++c) widths.push_back(grid->Cells().Read()->GetColumnWidth(c));
        // Read after the events have run, because a vertical scroll bar takes its width from the
        // viewport.
        const int client = grid->viewport()->width();
        EXPECT_EQ(Sum(widths), client) << rows << " rows";
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(grid->verticalScrollBar()->isVisible(), rows == 300);
        // Each column the same pixels more, the remainder one each from column 0 on.
        const int each = (client - 250) / 5;
        // With a client width of 437, the 187 pixels beyond the original 5 * 50 are 37 each and 2
        // over: 88, 88, 87, 87, 87.
        const int remainder = (client - 250) % 5;
        for (int c = 0; c < 5; ++c) EXPECT_EQ(widths[c], 50 + each + (c < remainder ? 1 : 0));

        // Widening the fixed column makes the sum too large, so the other four have to shrink to
        // make room for it.
        grid->Cells().Write()->SetColumnWidth(0, 80);
        grid->ExpandColumnsToFit(false);
        QApplication::processEvents();
        EXPECT_EQ(grid->Cells().Read()->GetColumnWidth(0), 80) << "fixed columns left out";
        int sum = 0;
        for (int c = 0; c < 5; ++c) sum += grid->Cells().Read()->GetColumnWidth(c);
        EXPECT_EQ(sum, client);
    }
}

// A fit needs the width on screen and the columns that will show: asked for before the grid
// is shown, or while its drawing is suspended, it is made once the grid is shown and draws,
// over the columns it has then; auto-sizing every column meanwhile replaces it.
TEST(GridFitting, AFitWaitsUntilTheGridIsShownAndDraws) {
    auto widths = [](CGridCtrl& grid) {
        std::vector<int> all;
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            all.push_back(grid.Cells().Read()->GetColumnWidth(c));
        return all;
    };
    // Declared before the grid so that it is destroyed after it.
    CellStore cells;
    CGridCtrl grid(cells);
    {
        auto table = grid.Cells().Write();
        // The default width comes before the column count, so the new columns start at 40.
        table->SetDefaultColumnWidth(40);
        table->SetColumnCount(3);
        table->SetRowCount(2);
    }
    grid.resize(400, 200);
    grid.ExpandColumnsToFit(true);
    EXPECT_EQ(widths(grid), (std::vector<int>{40, 40, 40})) << "not shown yet";
    grid.show();
    QApplication::processEvents();
    const int client = grid.viewport()->width();
    EXPECT_EQ(Sum(widths(grid)), client) << "fitted as it shows";

    // A load: drawing suspended, the fit asked for, a column added, drawing resumed.
    grid.SetRedraw(false, false);
    grid.ExpandColumnsToFit(true);
    grid.Cells().Write()->InsertColumn("Line", DT_SINGLELINE, 0);
    grid.Cells().Write()->SetColumnWidth(0, 30);
    // The sum has grown by exactly the new column's 30 pixels, which shows that the fit is still
    // waiting.
    EXPECT_EQ(Sum(widths(grid)), client + 30);
    grid.SetRedraw(true, true);
    QApplication::processEvents();
    EXPECT_EQ(Sum(widths(grid)), client) << "the added column is fitted too";
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0);

    // A load of a wider log that asks for no fit.
    grid.SetRedraw(false, false);
    grid.ExpandColumnsToFit(true);
    // Makes column 1 far wider than the grid, so a fit still pending would visibly change the
    // widths when drawing resumes.
    grid.Cells().Write()->SetItemText(1, 1, std::string(200, 'W'));
    grid.AutoSizeColumns(GVS_BOTH);
    const std::vector<int> autoSized = widths(grid);
    grid.SetRedraw(true, true);
    QApplication::processEvents();
    EXPECT_EQ(widths(grid), autoSized);
}

}  // namespace
