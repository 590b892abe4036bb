// The logical font record as a Qt font.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "grid/QtConversions.h"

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

}  // namespace
