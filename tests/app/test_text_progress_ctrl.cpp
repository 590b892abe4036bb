// The self-painting progress bar: gradient colours by position in the control, the bar's
// length, the percentage text with its two colours, and the position and colour setters.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "app/TextProgressCtrl.h"

namespace {

// Checks the progress bar by grabbing it as an image and comparing exact pixels, after testing its
// colour and text functions on their own. GradientColourAt is also the reference for the painted
// top row, so the painting tests mean something only while its own table of cases holds. Each
// painting test starts from a fresh bar set up by the fixture, changes what it needs through the
// setters and grabs again. The last test paints nothing and follows one bar through a chain of
// calls, each expecting the state the previous one left.
const std::vector<COLORREF> kDialogStops = {Rgb(0, 151, 251), Rgb(151, 151, 251)};

// The difference between two stops sets the number of bands, with at most one band a pixel. Red 0
// to 151 over 302 pixels gives bands 2 pixels wide, so x = 100 is band 50 with red 50, and x = 301
// is band 150, one short of the end stop. Over 100 pixels, x = 50 gives 151 * 50 / 100 = 75.
TEST(GradientColourAt, FollowsBandsAcrossTheWholeWidth) {
    struct Case {
        const char* what;
        // Neighbouring stops share the width equally: three stops over 200 pixels make two
        // segments of 100, so x = 150 is 50 pixels into the second and has green 50.
        std::vector<COLORREF> stops;
        int width;
        int x;
        COLORREF expected;
    };
    // In the falling case the change is cut, not the result: 200 * 1 / 3 = 66, and 200 - 66 = 134,
    // where rounding the colour down would give 133.
    const Case cases[] = {
        {"left edge", kDialogStops, 302, 0, Rgb(0, 151, 251)},
        {"151 bands of 2 pixels", kDialogStops, 302, 100, Rgb(50, 151, 251)},
        {"right edge", kDialogStops, 302, 301, Rgb(150, 151, 251)},
        {"fewer pixels than steps: one band a pixel", kDialogStops, 100, 50, Rgb(75, 151, 251)},
        {"falling channel cut toward zero", {Rgb(200, 0, 0), Rgb(0, 0, 0)}, 3, 1, Rgb(134, 0, 0)},
        {"second of two segments",
         {Rgb(0, 0, 0), Rgb(100, 0, 0), Rgb(100, 100, 0)},
         200,
         150,
         Rgb(100, 50, 0)},
        {"end of the first segment",
         {Rgb(0, 0, 0), Rgb(100, 0, 0), Rgb(100, 100, 0)},
         200,
         99,
         Rgb(99, 0, 0)},
        {"equal stops: one band", {Rgb(7, 8, 9), Rgb(7, 8, 9)}, 50, 49, Rgb(7, 8, 9)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GradientColourAt(c.x, c.width, c.stops), c.expected) << c.what;
}

// In printf, %s and %n would each take a pointer argument; here they pass through as plain text,
// as does a lone % at the end.
TEST(FormatBarText, FillsOnlyTheValueAndPercentSigns) {
    EXPECT_EQ(FormatBarText("%d%%", 42), "42%");
    EXPECT_EQ(FormatBarText("%i of 100", 7), "7 of 100");
    EXPECT_EQ(FormatBarText("%s %n %", 5), "%s %n %");
    EXPECT_EQ(FormatBarText("", 5), "");
}

// A 302 × 30 bar with the progress dialog's colours on white.
class TextProgressPainting : public ::testing::Test {
protected:
    void SetUp() override {
        m_bar.resize(302, 30);
        m_bar.SetBarColour(kDialogStops[0], kDialogStops[1]);
        m_bar.SetBkColour(Rgb(255, 255, 255));
        // Both text colours are black so that counting black pixels finds the text whether or not
        // the bar lies under it.
        m_bar.SetTextColours(Rgb(0, 0, 0), Rgb(0, 0, 0));
        m_bar.SetTextFormat("%d%%", PBS_SHOW_PERCENT);
        QFont font = m_bar.font();
        // Text 20 pixels high in a bar of 30 leaves row 0 free of glyphs, which ExpectTopRow
        // relies on.
        font.setPixelSize(20);
        font.setBold(true);
        m_bar.setFont(font);
    }
    QImage Grab() { return m_bar.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The top row, above the text: the bar's colours up to its end, white after it.
    void ExpectTopRow(int barWidth, const std::vector<COLORREF>& stops) {
        const QImage image = Grab();
        for (int x = 0; x < image.width(); ++x) {
            // The colour is computed from the full 302 pixels, not from barWidth: a half-full bar
            // shows the left half of the gradient, not a squeezed whole one.
            const COLORREF c = x < barWidth ? GradientColourAt(x, 302, stops) : Rgb(255, 255, 255);
            ASSERT_EQ(image.pixel(x, 0), qRgb(RedOf(c), GreenOf(c), BlueOf(c)))
                << "x=" << x << " bar " << barWidth;
        }
    }
    // How many pixels of columns [left, right) have exactly this colour.
    int Count(const QImage& image, int left, int right, QRgb colour) {
        int n = 0;
        // Only exact matches count, so the blended edge pixels of smoothed glyphs are left out and
        // tests ask for more than 0, not for a fixed number.
        for (int y = 0; y < image.height(); ++y)
            for (int x = left; x < right; ++x)
                n += image.pixel(x, y) == colour;
        return n;
    }

    CTextProgressCtrl m_bar;
};

TEST_F(TextProgressPainting, BarCoversItsShareWithColoursOfItsPositions) {
    for (int percent : {0, 50, 100}) {
        m_bar.SetPos(percent);
        ExpectTopRow(302 * percent / 100, kDialogStops);
    }
}

TEST_F(TextProgressPainting, SecondColourZeroMakesTheBarSolid) {
    m_bar.SetBarColour(Rgb(10, 20, 30), 0);
    m_bar.SetPos(100);
    ExpectTopRow(302, {Rgb(10, 20, 30)});
}

TEST_F(TextProgressPainting, TextTakesTheColourOfWhatLiesUnderIt) {
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    m_bar.SetTextColours(Rgb(255, 0, 0), Rgb(0, 0, 255));
    m_bar.SetPos(50);  // "50%" straddles the bar's end at x = 151
    const QImage image = Grab();
    // The two halves are checked for the absence of the other colour too, so a glyph crossing x =
    // 151 has to change colour inside itself.
    EXPECT_GT(Count(image, 0, 151, red), 0);
    EXPECT_EQ(Count(image, 0, 151, blue), 0);
    EXPECT_GT(Count(image, 151, 302, blue), 0);
    EXPECT_EQ(Count(image, 151, 302, red), 0);
}

TEST_F(TextProgressPainting, TextShowsOnlyWithFormatAndStyle) {
    const QRgb black = qRgb(0, 0, 0);
    // At position 0 the bar has no width, so whatever is not background must be text.
    m_bar.SetPos(0);
    EXPECT_GT(Count(Grab(), 0, 302, black), 0);  // "0%"
    m_bar.SetTextFormat("%d%%", 0);
    EXPECT_EQ(Count(Grab(), 0, 302, black), 0);
    m_bar.SetTextFormat("", PBS_SHOW_PERCENT);
    EXPECT_EQ(Count(Grab(), 0, 302, black), 0);
    // Format and style are both restored first, so that the empty picture below can only come from
    // the position.
    m_bar.SetTextFormat("%d%%", PBS_SHOW_PERCENT);
    m_bar.reset();  // a position outside the range: only the background
    EXPECT_EQ(Count(Grab(), 0, 302, qRgb(255, 255, 255)), 302 * 30);
}

TEST(TextProgressCtrl, PositionsStayInTheRangeAndStepsStartOver) {
    CTextProgressCtrl bar;
    EXPECT_EQ(bar.SetPos(40), 0);
    // SetPos returns the position before the call and cuts the new one to the range, so 150 is
    // stored as 100.
    EXPECT_EQ(bar.SetPos(150), 40);
    EXPECT_EQ(bar.value(), 100);
    EXPECT_EQ(bar.DeltaPos(-300), 100);
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(bar.SetStep(30), 10);
    std::vector<int> positions;
    // A step past the end wraps and keeps the excess: 90 + 30 = 120 becomes 20, not 0 or 100.
    for (int i = 0; i < 4; ++i) {
        bar.StepIt();
        positions.push_back(bar.value());
    }
    EXPECT_EQ(positions, (std::vector<int>{30, 60, 90, 20}));
    EXPECT_EQ(bar.SetBarColour(Rgb(1, 2, 3)), CLR_DEFAULT);
    EXPECT_EQ(bar.SetBkColour(Rgb(1, 2, 3)), CLR_DEFAULT);
}

}  // namespace
