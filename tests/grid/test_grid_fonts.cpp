// The logical font record as a Qt font, and the grid's geometry following its fonts.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <thread>

#include "grid/GridFonts.h"
#include "grid/GridWidgetFixture.h"
#include "grid/QtConversions.h"

using namespace gridtest;

namespace {

TEST(FontFromLogFont, TakesSizeWeightAndStyleFromTheRecord) {
    LogFont record;
    record.SetFaceName("DejaVu Sans");
    record.height = -15;
    record.weight = 700;
    record.italic = 1;
    record.underline = 1;
    const QFont font = FontFromLogFont(record);
    EXPECT_EQ(font.family(), "DejaVu Sans");
    EXPECT_EQ(font.pixelSize(), 15);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.strikeOut());
    EXPECT_FALSE(font.kerning());
    EXPECT_TRUE(font.styleStrategy() & QFont::PreferNoShaping);

    record.weight = 0;  // "don't care"
    record.italic = 0;
    EXPECT_EQ(FontFromLogFont(record).weight(), QFont::Normal);
    EXPECT_FALSE(FontFromLogFont(record).italic());

    // A positive height is the cell height: the characters come out smaller.
    record.height = 20;
    const QFont cell = FontFromLogFont(record);
    EXPECT_LT(cell.pixelSize(), 20);
    EXPECT_LE(QFontMetrics(cell).height(), 20);
}

TEST(ColourConversions, KeepRedInTheLowestByte) {
    EXPECT_EQ(QColorFromRef(Rgb(240, 92, 10)), QColor(240, 92, 10));
    EXPECT_EQ(RefFromQColor(QColor(240, 92, 10)), 0x0A5CF0u);
}

// A larger font makes the rows taller than they are set; every geometry question is answered
// for the new rows at once, before anything is painted, however the change arrived.
TEST_F(GridWidgetTest, GeometryFollowsAFontChangeBeforeTheNextPaint) {
    LogFont large;
    large.SetFaceName("DejaVu Sans");
    large.height = -40;
    const struct {
        const char* how;
        std::function<void(CGridCtrl&)> change;
    } cases[] = {
        {"on the GUI thread",
         [&](CGridCtrl& g) { g.SetDefaultCellFont(DefaultCellKind::Normal, large); }},
        {"while drawing is suspended",
         [&](CGridCtrl& g) {
             g.SetRedraw(false, false);
             g.SetDefaultCellFont(DefaultCellKind::Normal, large);
         }},
        {"from a job's thread, its news not yet handled",
         [&](CGridCtrl& g) {
             std::thread([&] { g.SetDefaultCellFont(DefaultCellKind::Normal, large); }).join();
         }},
    };
    for (const auto& c : cases) {
        MakeGrid(30, 4, 1, 1, 400, 400);
        c.change(*grid);
        GridFonts fonts;
        fonts.Update(*grid->Cells().Read());
        const int h = fonts.MinRowHeight();
        ASSERT_GT(h, 20) << "the font makes the rows taller";
        EXPECT_EQ(grid->GetCellRect(3, 2), QRect(100, 3 * h, 50, h)) << c.how;
        EXPECT_EQ(grid->GetCellFromPoint(QPoint(120, 3 * h + 2)).row, 3) << c.how;
        EXPECT_EQ(grid->GetCellFromPoint(QPoint(120, 3 * h - 2)).row, 2) << c.how;

        // A drag selects down to the row under the mouse.
        const QPoint to(120, 4 * h + h / 2);
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, QPoint(70, h + h / 2));
        QMouseEvent move(QEvent::MouseMove, to, grid->viewport()->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
        const CellRange selected = grid->GetSelectedRange();
        EXPECT_EQ(selected.minRow, 1) << c.how;
        EXPECT_EQ(selected.maxRow, 4) << c.how;
        EXPECT_EQ(selected.maxColumn, 2) << c.how;
    }
}

}  // namespace
