// The Statistics dialog, driven through its own exec(): its counts and band rows, the grid's
// set-up and the part of the visual settings it takes, its place over its parent, the keys
// and the button that close it, and a layout that fits at a large font and with many bands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <string>
#include <vector>

#include "support/StoredSettings.h"
#include "support/ModalDialogs.h"
#include "support/ScopedEnvironment.h"
#include "app/StatisticsDlg.h"
#include "grid/QtConversions.h"
#include "settings/GridSettings.h"
#include "support/NothingClipped.h"
#include "support/TableRows.h"
#include "ui/SystemLook.h"

namespace {

// An empty code list leaves `entities` empty instead of filling it with zeros, and the grid then
// shows a blank DXCC cell, not "0". With codes {230, 230, 291} the vector gets 2 at index 230 and
// 1 at index 291, so two entities count, however often each occurs. The codes index the vector
// unchecked, so each must be from 0 to below kEntityCodes.
BandTally Tally(const std::string& band, int qsos, std::vector<int> entityCodes = {}) {
    BandTally tally{band, qsos, {}};
    if (!entityCodes.empty()) {
        tally.entities.assign(kEntityCodes, 0);
        for (int code : entityCodes)
            ++tally.entities[static_cast<std::size_t>(code)];
    }
    return tally;
}

// In the order a log first shows them.
const std::vector<BandTally> kTallies = {
    Tally("40M", 9, {230, 230, 291}),
    Tally("20M", 12),
    Tally("", 2, {230}),
    Tally("10M", 1, {1, 599}),
    Tally("ABCDEFGHIJKLMNOPQRST", 1),
};

// The result of the lookup is dereferenced without a check, so the grid must exist under this
// object name before a test calls this.
CGridCtrl& Grid(CStatisticsDlg& dlg) {
    return *dlg.findChild<CGridCtrl*>("IDC_STAT_GRID");
}

// A missing label is reported by name and gives an empty text, so the caller's comparison fails
// too, but the checks after it still run.
QString Text(CStatisticsDlg& dlg, const char* name) {
    auto* label = dlg.findChild<QLabel*>(name);
    EXPECT_TRUE(label) << name;
    return label ? label->text() : QString();
}

// A window for the dialog to open over, shown where the test puts it.
class Owner : public QWidget {
public:
    // Waits until the window is really on screen, because the centring check compares frame
    // geometries, and these mean little before the window system has placed the window.
    explicit Owner(QRect geometry) {
        setGeometry(geometry);
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    }
};

// The dialog's own pixels of a cell, away from its text and lines.
QColor PixelOfCell(CGridCtrl& grid, int row, int column) {
    // The picture is taken of the viewport because the cell's rectangle is in viewport
    // coordinates. The point lies two pixels in from the right and top edges, which keeps it off
    // the grid lines.
    const QImage image = grid.viewport()->grab().toImage();
    const QRect cell = grid.GetCellRect(row, column);
    return image.pixelColor(cell.right() - 2, cell.top() + 2);
}

TEST(StatisticsDlg, ShowsTheCountsAndTheBandsInTextOrder) {
    ScopedConfigHome config;
    Owner owner({150, 120, 900, 640});
    CStatisticsDlg dlg(1234, 567, kTallies, &owner);
    // Only registers the checks: they run inside the modal loop of the exec() call at the end, so
    // this must come before it.
    WhenModal<CStatisticsDlg>([&](CStatisticsDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Statistics");
        EXPECT_EQ(d.objectName(), "IDD_STATISTICS");
        EXPECT_EQ(Text(d, "IDC_STAT_QSOS"), "1234");
        EXPECT_EQ(Text(d, "IDC_STAT_CALLS"), "567");
        QStringList labels;
        for (QLabel* label : d.findChildren<QLabel*>())
            labels << label->text();
        EXPECT_TRUE(labels.contains("QSOs:"));
        EXPECT_TRUE(labels.contains("Unique Callsigns:"));

        CGridCtrl& grid = Grid(d);
        const auto table = grid.Cells().Read();
        // kTallies starts with 40M, so this order can only come from sorting by text: the empty
        // band first, then "10M" before "20M". The DXCC column counts distinct entities and does
        // not depend on the QSO count: 10M has one QSO here but two entities.
        EXPECT_EQ(RowsOf(*table), (TextRows{{"BAND", "QSOs", "DXCC"},
                                            {"", "2", "1"},
                                            {"10M", "1", "2"},
                                            {"20M", "12", ""},
                                            {"40M", "9", "2"},
                                            {"ABCDEFGHIJKLMNOPQRST", "1", ""}}));
        EXPECT_EQ(table->GetFixedRowCount(), 1);
        EXPECT_EQ(table->GetFixedColumnCount(), 0);
        const GridFlags& flags = grid.GetFlags();
        EXPECT_TRUE(flags.fullRowMode);
        EXPECT_TRUE(flags.singleRowSelection);
        EXPECT_FALSE(flags.headerSelection);
        EXPECT_FALSE(flags.titleTips);
        EXPECT_FALSE(flags.headerSort);

        // Every text fits its column, and the columns fill the grid's width exactly.
        const QFontMetrics metrics(
            FontFromLogFont(table->GetDefaultCell(DefaultCellKind::Normal).font));
        // Summed over the three columns while each is checked against its texts, then compared
        // with the viewport's width.
        int widths = 0;
        for (int column = 0; column < 3; ++column) {
            widths += table->GetColumnWidth(column);
            // Starts at row 0, so the header texts must fit as well. The comparison is strict: a
            // column exactly as wide as its text fails.
            for (int row = 0; row < table->GetRowCount(); ++row)
                EXPECT_GT(table->GetColumnWidth(column),
                          metrics.horizontalAdvance(
                              QString::fromStdString(table->GetItemText(row, column))))
                    << row << "," << column;
        }
        EXPECT_EQ(widths, grid.viewport()->width());
        EXPECT_EQ(grid.verticalScrollBar()->maximum(), 0);  // a few bands: no scrolling

        // Centred over its owner.
        EXPECT_EQ(d.parentWidget(), &owner);
        // The Manhattan length is |x| + |y|, so a limit of 2 allows one pixel of rounding in each
        // direction, as with an offset of (1, -1).
        const QPoint offset = d.frameGeometry().center() - owner.frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();

        QTest::mouseClick(d.findChild<QPushButton*>("IDOK"), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
}

TEST(StatisticsDlg, OkEnterAndEscapeCloseIt) {
    const struct {
        const char* how;
        int key;  // 0: a click on OK
        int result;
    } cases[] = {
        {"OK", 0, QDialog::Accepted},
        {"Enter", Qt::Key_Return, QDialog::Accepted},
        {"Escape", Qt::Key_Escape, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        CStatisticsDlg dlg(3, 2, kTallies, nullptr);
        bool closed = false;
        WhenModal<CStatisticsDlg>([&](CStatisticsDlg& d) {
            // Keys go to the widget with the focus, as they would from a keyboard, and to the
            // dialog itself when nothing has the focus.
            if (c.key)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d,
                                static_cast<Qt::Key>(c.key));
            else
                QTest::mouseClick(d.findChild<QPushButton*>("IDOK"), Qt::LeftButton);
            // Read straight after the key or click, so it shows that this input closed the dialog.
            // As it starts out false, it also fails if the checks never ran.
            closed = !d.isVisible();
        });
        EXPECT_EQ(dlg.exec(), c.result) << c.how;
        EXPECT_TRUE(closed) << c.how;
    }
}

TEST(StatisticsDlg, TakesTheFontTheCellColoursTheLinesAndTheSelectionOfTheSettings) {
    ScopedConfigHome config;
    // The header's colours, the selection's text colour and the scroll mode do not apply.
    const GridSettings stored =
        DistinctGridSettings(GRID_LINES_INSET, GRID_SCROLL_BY_CELLS, "DejaVu Sans, 14 ,700,1");
    // Saved before the dialog is made, so that the dialog finds these settings whenever it reads
    // them.
    SaveVisualSettings(stored);

    CStatisticsDlg dlg(3, 2, kTallies, nullptr);
    WhenModal<CStatisticsDlg>([&](CStatisticsDlg& d) {
        CGridCtrl& grid = Grid(d);
        const QPalette& palette = grid.palette();
        {
            // This block ends the life of `table` before the grid is asked to paint itself for the
            // pixel checks below.
            const auto table = grid.Cells().Read();
            // The height is negative, as in a LOGFONT that gives the character height in pixels.
            // At 96 dpi, 14 points are 14 * 96 / 72 = 18.67, rounded to 19, so -19 is expected.
            const int height = -static_cast<int>(std::lround(14.0 * d.logicalDpiY() / 72));
            for (DefaultCellKind kind :
                 {DefaultCellKind::Normal, DefaultCellKind::FixedRow, DefaultCellKind::FixedColumn,
                  DefaultCellKind::FixedBoth}) {
                // The font reaches all four kinds of cell, the header's included, while the stored
                // cell colours reach only the normal cells. The spaces around the size in the
                // stored text must not disturb its parsing.
                const LogFont& font = table->GetDefaultCell(kind).font;
                EXPECT_EQ(font.FaceName(), "DejaVu Sans");
                EXPECT_EQ(font.height, height);
                EXPECT_EQ(font.weight, 700);
                EXPECT_EQ(font.italic, 1);
            }
            const DefaultCellStyle& normal = table->GetDefaultCell(DefaultCellKind::Normal);
            EXPECT_EQ(normal.backColour, stored.backColour);
            EXPECT_EQ(normal.textColour, stored.textColour);
            const DefaultCellStyle& header = table->GetDefaultCell(DefaultCellKind::FixedRow);
            EXPECT_EQ(header.backColour, RefFromQColor(palette.color(QPalette::Button)));
            EXPECT_EQ(header.textColour, RefFromQColor(palette.color(QPalette::Text)));
            // The selection is mixed: its text colour comes from the palette, its background from
            // the settings.
            EXPECT_EQ(table->GetSelectionTextColour(),
                      RefFromQColor(palette.color(QPalette::HighlightedText)));
            EXPECT_EQ(table->GetSelectionBackColour(), stored.selBackColour);
            EXPECT_EQ(table->GetGridLineColour(), stored.linesColour);
            EXPECT_EQ(table->GetLineStyle(), GRID_LINES_INSET);
            EXPECT_EQ(table->GetScrollMode(), GRID_SCROLL_SMOOTH);
        }
        // As painted: the cells in the settings' colour, the header in the grid's own.
        EXPECT_EQ(PixelOfCell(grid, 2, 1), QColorFromRef(stored.backColour));
        EXPECT_EQ(PixelOfCell(grid, 0, 1), palette.color(QPalette::Button));
    });
    dlg.exec();
}

TEST(StatisticsDlg, WithoutSettingsTheGridHasTheBuiltInLooks) {
    ScopedConfigHome config;
    CStatisticsDlg dlg(3, 2, kTallies, nullptr);
    WhenModal<CStatisticsDlg>([&](CStatisticsDlg& d) {
        CGridCtrl& grid = Grid(d);
        const auto table = grid.Cells().Read();
        const DefaultCellStyle& normal = table->GetDefaultCell(DefaultCellKind::Normal);
        // Taken from the dialog's own palette, so the expected colours follow the desktop theme,
        // unlike the selection and line colours below, which are fixed values.
        const SystemColours system = SystemColoursOf(d.palette());
        EXPECT_EQ(normal.backColour, system.window);
        EXPECT_EQ(normal.textColour, system.windowText);
        EXPECT_EQ(normal.font.weight, 400);
        EXPECT_EQ(normal.font.italic, 0);
        EXPECT_EQ(normal.font.FaceName(), "Tahoma");
        // At 96 dpi, 8 points are 10.67 pixels, so -11 is expected.
        EXPECT_EQ(normal.font.height, -static_cast<int>(std::lround(8.0 * d.logicalDpiY() / 72)));
        EXPECT_EQ(table->GetSelectionBackColour(), Rgb(240, 92, 92));
        EXPECT_EQ(table->GetGridLineColour(), Rgb(192, 192, 192));
        EXPECT_EQ(table->GetLineStyle(), GRID_LINES_FLAT);
    });
    dlg.exec();
}

TEST(StatisticsDlg, FitsItsTextsAtALargeFontAndScrollsManyBands) {
    ScopedConfigHome config;
    GridSettings stored = DefaultGridSettings(SystemColours{});
    stored.font = "DejaVu Sans,20,400,0";
    SaveVisualSettings(stored);
    std::vector<BandTally> many;
    // Gives the bands "0CM" to "79CM" with one entity each, enough rows to make the grid scroll.
    for (int i = 0; i < 80; ++i)
        many.push_back(Tally(std::to_string(i) + "CM", i + 1, {i + 1}));

    // The application font is shared by the whole test program, so it is kept here and put back at
    // the end. The checks in between are EXPECTs, which do not leave the function on a failure.
    const QFont original = QApplication::font();
    // 0 keeps the font as it is and has to come first, since the large font stays set until the
    // loops are over.
    for (const int points : {0, 20}) {
        SCOPED_TRACE(points);
        if (points > 0) {
            QFont large = original;
            large.setPointSize(points);
            QApplication::setFont(large);
        }
        // Pointers let the scroll bar check tell the two lists apart by address. The cast gives
        // both entries the same type, without which the braced list would not compile.
        for (const std::vector<BandTally>* tallies :
             {&kTallies, static_cast<const std::vector<BandTally>*>(&many)}) {
            CStatisticsDlg dlg(1000000, 366682, *tallies, nullptr);
            WhenModal<CStatisticsDlg>([&](CStatisticsDlg& d) {
                ExpectNothingClipped(d);
                CGridCtrl& grid = Grid(d);
                // mapTo turns the grid's corner into dialog coordinates, the same ones d.rect()
                // uses, even if the grid sits inside another widget.
                const QRect area(grid.mapTo(&d, QPoint(0, 0)), grid.size());
                EXPECT_TRUE(d.rect().contains(area));
                EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0);  // every column in view
                // All bands in view, or as many as a good part of the screen holds.
                EXPECT_EQ(grid.verticalScrollBar()->maximum() > 0, tallies == &many);
                // The frame's height includes the title bar, and the available geometry leaves out
                // panels and docks.
                EXPECT_LE(d.frameGeometry().height(), d.screen()->availableGeometry().height());
            });
            dlg.exec();
        }
    }
    QApplication::setFont(original);
}

}  // namespace
