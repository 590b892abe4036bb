// The image button: which look it paints in which state, where it paints it, and what a
// button without a usable image shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <optional>

#include "resource.h"
#include "ui/PngButton.h"
#include "images/PngImage.h"

namespace {

QImage Grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The colour of an opaque pixel of the Stop image in a variant: blending it replaces the
// background, so it is what any look built from that variant shows there.
QRgb OpaquePixel(PngVariant variant, int x, int y) {
    const std::optional<PngImage> image = LoadPngResource(IDB_STOP_PNG, variant);
    EXPECT_TRUE(image);
    if (!image)
        return 0;
    const unsigned char* p = image->Row(y) + x * 4;
    EXPECT_EQ(p[3], 0) << "pixel " << x << "," << y << " is not opaque";
    return qRgb(p[0], p[1], p[2]);
}

// A 50 × 46 button shows the 40 × 40 image at (5, 3).
class PngButtonLooks : public ::testing::Test {
protected:
    void SetUp() override {
        m_button.resize(50, 46);
        ASSERT_TRUE(m_button.SetImage(IDB_STOP_PNG));
    }
    // Pixel (x, y) of the image as the button paints it.
    QRgb At(int x, int y) { return Grab(m_button).pixel(5 + x, 3 + y); }

    CPngButton m_button;
};

TEST_F(PngButtonLooks, NormalDisabledAndPressed) {
    // The white square at the centre, and the red disc above it.
    EXPECT_EQ(At(20, 20), OpaquePixel(PNG_NORMAL, 20, 20));
    EXPECT_EQ(At(20, 8), OpaquePixel(PNG_NORMAL, 20, 8));

    m_button.setEnabled(false);
    EXPECT_EQ(At(20, 20), OpaquePixel(PNG_GREY, 20, 20));
    EXPECT_EQ(At(20, 8), OpaquePixel(PNG_GREY, 20, 8));
    m_button.setEnabled(true);

    m_button.setDown(true);  // the dimmed picture, one pixel right and down
    const QImage pressed = Grab(m_button);
    EXPECT_EQ(pressed.pixel(5 + 21, 3 + 9), OpaquePixel(PNG_DIMMED, 20, 8));
    m_button.setDown(false);
    EXPECT_EQ(At(20, 8), OpaquePixel(PNG_NORMAL, 20, 8));
}

TEST_F(PngButtonLooks, HoverShowsTheHotLookOnceThePointerRestsUntilItLeaves) {
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&m_button, &move);
    EXPECT_EQ(At(20, 20), OpaquePixel(PNG_NORMAL, 20, 20));  // not resting long enough yet
    const QRgb hot = OpaquePixel(PNG_DIMMED, 20, 20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return At(20, 20) == hot; }, 2000));
    const QImage hotLook = Grab(m_button);

    // Pressed is the hot look shifted by one pixel.
    m_button.setDown(true);
    const QImage pressed = Grab(m_button);
    EXPECT_EQ(pressed.copy(6, 4, 39, 39), hotLook.copy(5, 3, 39, 39));
    m_button.setDown(false);  // released while the pointer is still over it
    EXPECT_EQ(At(20, 20), hot);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&m_button, &leave);
    EXPECT_EQ(At(20, 20), OpaquePixel(PNG_NORMAL, 20, 20));
}

TEST(PngButton, KeyboardFocusShowsTheHotLook) {
    QWidget window;
    CPngButton* button = new CPngButton(&window);
    button->resize(40, 40);
    ASSERT_TRUE(button->SetImage(IDB_STOP_PNG));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
    EXPECT_EQ(Grab(*button).pixel(20, 20), OpaquePixel(PNG_DIMMED, 20, 20));
}

TEST(PngButton, LargerImageIsCentredWithTruncatingDivisionAndCut) {
    CPngButton button;
    button.resize(31, 31);  // (31 - 40) / 2 = -4: image pixel x lands at x - 4
    ASSERT_TRUE(button.SetImage(IDB_STOP_PNG));
    const QImage look = Grab(button);
    EXPECT_EQ(look.pixel(8, 16), OpaquePixel(PNG_NORMAL, 12, 20));  // red edge of the disc
    EXPECT_EQ(look.pixel(9, 16), OpaquePixel(PNG_NORMAL, 13, 20));  // white square
    EXPECT_NE(look.pixel(8, 16), look.pixel(9, 16));
}

TEST(PngButton, WithoutAUsableImageOnlyTheBackgroundShows) {
    CPngButton button;
    button.resize(44, 44);
    EXPECT_FALSE(button.SetImage(9999));
    const QImage blank = Grab(button);
    const QRgb face = button.palette().color(QPalette::Button).rgb();
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x)
            ASSERT_EQ(blank.pixel(x, y), face) << x << "," << y;

    ASSERT_TRUE(button.SetImage(IDB_STOP_PNG));
    EXPECT_FALSE(button.SetImage(9999));  // keeps the looks it has
    EXPECT_EQ(Grab(button).pixel(22, 22), OpaquePixel(PNG_NORMAL, 20, 20));
}

}  // namespace
