// The themed toolbar: its buttons, ids and sizes; the looks of the PNG strip against the
// variant arithmetic over the panel of each state; the bitmap fallback; the pressed look while
// a button is held; the looks drawn again after a palette or style change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <optional>

#include "resource.h"
#include "support/ShowsImage.h"
#include "images/ImageResources.h"
#include "images/PngImage.h"
#include "ui/ThemedToolBar.h"

namespace {

// The main toolbar's buttons, and its image strips: a 32-pixel image per button.
constexpr int kButtons = 9;
constexpr int kStripWidth = 32 * kButtons;

// Paints the tool-button panel in one flat colour per state, so that the colour behind every
// pixel of a look is known.
class FlatPanelStyle : public QProxyStyle {
public:
    FlatPanelStyle(QColor hot, QColor pressed)
        : QProxyStyle(QStyleFactory::create("Fusion")), m_hot(hot), m_pressed(pressed) {}
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_PanelButtonTool)
            return QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (option->state & State_Sunken)
            painter->fillRect(option->rect, m_pressed);
        else if (option->state & State_MouseOver)
            painter->fillRect(option->rect, m_hot);
    }

private:
    QColor m_hot, m_pressed;
};

const QColor kFace(200, 180, 160);
const QColor kHotPanel(0, 0, 200);
const QColor kPressedPanel(0, 120, 0);

// A toolbar on the flat style and a window colour of its own, loaded from the main toolbar
// resource.
class ThemedToolBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_style = std::make_unique<FlatPanelStyle>(kHotPanel, kPressedPanel);
        m_toolBar.setStyle(m_style.get());
        SetFace(kFace);
        ASSERT_TRUE(m_toolBar.LoadThemedToolBar(IDR_TOOLBAR));
    }
    void SetFace(QColor face) {
        QPalette palette = m_toolBar.palette();
        palette.setColor(QPalette::Window, face);
        m_toolBar.setPalette(palette);
    }
    QToolButton* Button(int index) {
        return qobject_cast<QToolButton*>(m_toolBar.widgetForAction(m_toolBar.Buttons()[index]));
    }
    const QImage& Image(int list, int index) { return m_toolBar.Images().GetList(list)[index]; }

    std::unique_ptr<QStyle> m_style;
    CThemedToolBar m_toolBar;
};

// Whether two images hold the same pixels, whatever their formats.
bool SamePixels(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// What blending pixel (x, y) of the strip in `variant` over `background` gives.
QRgb Blended(const PngImage& strip, int x, int y, QColor background) {
    const unsigned char* p = strip.Row(y) + x * 4;
    const auto mix = [&](int k, int old) { return (p[k] + old * p[3] / 256) & 0xFF; };
    return qRgb(mix(0, background.red()), mix(1, background.green()), mix(2, background.blue()));
}

// A transparent, a half-transparent and an opaque pixel of the strip.
std::vector<QPoint> SamplePixels(const PngImage& strip) {
    std::optional<QPoint> transparent, partial, opaque;
    for (int y = 0; y < strip.Height(); ++y)
        for (int x = 0; x < strip.Width(); ++x) {
            const int inverseAlpha = strip.Row(y)[x * 4 + 3];
            std::optional<QPoint>& slot =
                inverseAlpha == 255 ? transparent : inverseAlpha == 0 ? opaque : partial;
            if (!slot && (inverseAlpha == 255 || inverseAlpha == 0 || inverseAlpha > 60))
                slot = QPoint(x, y);
        }
    EXPECT_TRUE(transparent && partial && opaque);
    return {transparent.value_or(QPoint()), partial.value_or(QPoint()),
            opaque.value_or(QPoint())};
}

TEST_F(ThemedToolBarTest, ButtonsFollowTheResourceWithTheirIdsAndSizes) {
    QString layout;
    std::vector<int> ids;
    for (QAction* action : m_toolBar.actions()) {
        layout += action->isSeparator() ? "|" : "B";
        if (!action->isSeparator())
            ids.push_back(action->data().toInt());
    }
    EXPECT_EQ(layout, "BB|B|BBBB|B|B");
    EXPECT_EQ(ids, (std::vector<int>{ID_ADIF_OPEN, ID_ADIF_RELOAD, ID_ADIF_FIND, ID_ADIF_CHECK, ID_ADIF_VALIDATE,
                                     ID_ADIF_STATISTICS, ID_ADIF_CHARTS, ID_VISUAL_SETTINGS,
                                     ID_ADIF_RECASTER}));
    ASSERT_EQ(m_toolBar.Buttons().size(), std::size_t{kButtons});
    EXPECT_EQ(m_toolBar.iconSize(), QSize(32, 32));
    for (int i = 0; i < kButtons; ++i) {
        EXPECT_EQ(Button(i)->size(), QSize(40, 39)) << i;
        // Each button shows image i of the lists in the matching icon mode.
        const QIcon icon = m_toolBar.Buttons()[i]->icon();
        EXPECT_TRUE(SamePixels(icon.pixmap(32, 32, QIcon::Normal).toImage(), Image(0, i))) << i;
        EXPECT_TRUE(SamePixels(icon.pixmap(32, 32, QIcon::Active).toImage(), Image(1, i))) << i;
        EXPECT_TRUE(SamePixels(icon.pixmap(32, 32, QIcon::Disabled).toImage(), Image(2, i)))
            << i;
    }
    // Loading again replaces the buttons.
    const auto ownActions = m_toolBar.findChildren<QAction*>().size();
    ASSERT_TRUE(m_toolBar.LoadThemedToolBar(IDR_TOOLBAR));
    EXPECT_EQ(m_toolBar.actions().size(), kButtons + 4);
    EXPECT_EQ(m_toolBar.findChildren<QAction*>().size(), ownActions);

    CThemedToolBar missing;
    EXPECT_FALSE(missing.LoadThemedToolBar(9999));
}

TEST_F(ThemedToolBarTest, LooksAreTheStripsVariantsOverThePanelOfTheirState) {
    const std::optional<PngImage> normal = LoadPngResource(IDB_TOOLBAR_PNG, PNG_NORMAL);
    const std::optional<PngImage> dimmed = LoadPngResource(IDB_TOOLBAR_PNG, PNG_DIMMED);
    const std::optional<PngImage> grey = LoadPngResource(IDB_TOOLBAR_PNG, PNG_GREY);
    ASSERT_TRUE(normal && dimmed && grey);
    ASSERT_EQ(normal->Width(), kStripWidth);
    ASSERT_EQ(normal->Height(), 32);
    const struct {
        int list;
        const PngImage& variant;
        QColor panel;  // the flat style draws no panel for the normal and disabled states
    } looks[] = {
        {ToolBarImageSet::NormalList, *normal, kFace},
        {ToolBarImageSet::HotList, *dimmed, kHotPanel},
        {ToolBarImageSet::PressedList, *dimmed, kPressedPanel},
        {ToolBarImageSet::DisabledList, *grey, kFace},
    };
    for (const auto& look : looks) {
        ASSERT_EQ(m_toolBar.Images().GetList(look.list).size(), std::size_t{kButtons});
        for (const QPoint& p : SamplePixels(*normal)) {
            const QImage& image = Image(look.list, p.x() / 32);
            EXPECT_EQ(image.pixel(p.x() % 32, p.y()),
                      Blended(look.variant, p.x(), p.y(), look.panel))
                << "list " << look.list << " at " << p.x() << "," << p.y();
        }
    }
}

TEST_F(ThemedToolBarTest, APaletteOrStyleChangeDrawsTheLooksAgain) {
    const std::optional<PngImage> normal = LoadPngResource(IDB_TOOLBAR_PNG, PNG_NORMAL);
    const std::optional<PngImage> dimmed = LoadPngResource(IDB_TOOLBAR_PNG, PNG_DIMMED);
    ASSERT_TRUE(normal && dimmed);
    const QPoint transparent = SamplePixels(*normal)[0];
    const QPoint partial = SamplePixels(*normal)[1];
    const int index = partial.x() / 32;
    const QPoint inImage(partial.x() % 32, partial.y());

    const QColor face(30, 60, 90);
    SetFace(face);
    EXPECT_EQ(Image(0, transparent.x() / 32).pixel(transparent.x() % 32, transparent.y()),
              Blended(*normal, transparent.x(), transparent.y(), face));
    EXPECT_EQ(Image(0, index).pixel(inImage), Blended(*normal, partial.x(), partial.y(), face));
    // The buttons show the new looks.
    EXPECT_TRUE(SamePixels(m_toolBar.Buttons()[index]->icon().pixmap(32, 32).toImage(),
                           Image(0, index)));

    const QColor otherHot(250, 20, 20);
    FlatPanelStyle other(otherHot, kPressedPanel);
    m_toolBar.setStyle(&other);
    EXPECT_EQ(Image(1, index).pixel(inImage),
              Blended(*dimmed, partial.x(), partial.y(), otherHot));
    EXPECT_TRUE(SamePixels(
        m_toolBar.Buttons()[index]->icon().pixmap(32, 32, QIcon::Active).toImage(),
        Image(1, index)));
    m_toolBar.setStyle(m_style.get());
}

TEST(ThemedToolBar, AnUnusablePngFallsBackToTheBitmap) {
    CThemedToolBar toolBar(nullptr, 9999);
    ASSERT_TRUE(toolBar.LoadThemedToolBar(IDR_TOOLBAR));
    QImage bitmap;
    ASSERT_TRUE(bitmap.loadFromData(ImageResourceBytes("bmp", IDR_TOOLBAR), "BMP"));
    ASSERT_EQ(bitmap.size(), QSize(kStripWidth, 32));
    const ToolBarImageSet& images = toolBar.Images();
    int transparent = 0;
    for (int list = 0; list < 4; ++list) {
        ASSERT_EQ(images.GetList(list).size(), std::size_t{kButtons}) << list;
        for (int x = 0; x < kStripWidth; ++x)
            for (int y = 0; y < 32; ++y) {
                const QRgb source = bitmap.pixel(x, y);
                const QRgb look = images.GetList(list)[x / 32].pixel(x % 32, y);
                if ((source & 0xFFFFFF) == 0xFF00FF) {
                    ASSERT_EQ(qAlpha(look), 0) << list << " at " << x << "," << y;
                    transparent += list == 0;
                    continue;
                }
                ASSERT_EQ(qAlpha(look), 255);
                if (list == ToolBarImageSet::NormalList)
                    ASSERT_EQ(look, source) << x << "," << y;
                else if (list == ToolBarImageSet::DisabledList)
                    ASSERT_TRUE(qRed(look) == qGreen(look) && qGreen(look) == qBlue(look));
                else  // darker, component by component
                    ASSERT_TRUE(qRed(look) <= qRed(source) && qGreen(look) <= qGreen(source) &&
                                qBlue(look) <= qBlue(source));
            }
    }
    EXPECT_GT(transparent, kStripWidth * 32 / 4);  // the background around the pictures
    EXPECT_LT(transparent, kStripWidth * 32 * 3 / 4);
}

// The fallback is rendered from the strip: 16 colours at most, magenta exactly where the
// strip is mostly transparent.
TEST(ToolBarArtwork, TheBitmapIsTheStripInSixteenColours) {
    const QByteArray bytes = ImageResourceBytes("bmp", IDR_TOOLBAR);
    ASSERT_GT(bytes.size(), 30);
    const int bitsPerPixel = static_cast<unsigned char>(bytes[28]) | bytes[29] << 8;
    EXPECT_LE(bitsPerPixel, 4);
    QImage bitmap;
    ASSERT_TRUE(bitmap.loadFromData(bytes, "BMP"));
    const std::optional<PngImage> strip = LoadPngResource(IDB_TOOLBAR_PNG, PNG_NORMAL);
    ASSERT_TRUE(strip);
    ASSERT_EQ(bitmap.size(), QSize(strip->Width(), strip->Height()));
    for (int y = 0; y < strip->Height(); ++y)
        for (int x = 0; x < strip->Width(); ++x) {
            const int alpha = 255 - strip->Row(y)[x * 4 + 3];
            if (alpha > 120 && alpha < 136)
                continue;  // on the edge of the threshold
            const bool magenta = (bitmap.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
            ASSERT_EQ(magenta, alpha < 128) << x << "," << y << " alpha " << alpha;
        }
}

TEST(ToolBarImageSet, FailedLoadsLeaveTheListsAsTheySay) {
    ToolBarImageSet images;
    EXPECT_FALSE(images.LoadPngStrip(IDB_TOOLBAR_PNG));  // no lists yet
    EXPECT_FALSE(images.CreateLists(0, 32, 11));
    ASSERT_TRUE(images.CreateLists(32, 32, 11));
    ASSERT_TRUE(images.LoadPngStrip(IDB_TOOLBAR_PNG));
    const QImage first = images.GetList(ToolBarImageSet::NormalList)[0];

    EXPECT_FALSE(images.LoadPngStrip(9999));  // the lists stay as they were
    ASSERT_EQ(images.GetList(ToolBarImageSet::NormalList).size(), std::size_t{kButtons});
    EXPECT_EQ(images.GetList(ToolBarImageSet::NormalList)[0], first);
    ASSERT_TRUE(images.LoadPngStrip(IDB_TOOLBAR_PNG));  // again: seven images, not fourteen
    EXPECT_EQ(images.GetList(ToolBarImageSet::HotList).size(), std::size_t{kButtons});

    EXPECT_FALSE(images.LoadBitmapStrip(9999));  // what was made is gone
    for (int list = 0; list < 4; ++list)
        EXPECT_TRUE(images.GetList(list).empty()) << list;
    EXPECT_TRUE(images.LoadBitmapStrip(IDR_TOOLBAR));
    EXPECT_EQ(images.GetList(ToolBarImageSet::PressedList).size(), std::size_t{kButtons});
}

TEST_F(ThemedToolBarTest, AHeldButtonShowsThePressedLookUntilReleasedOrLeft) {
    m_toolBar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_toolBar));
    const int index = 2;
    QToolButton* button = Button(index);
    QSignalSpy triggered(m_toolBar.Buttons()[index], &QAction::triggered);
    const QImage hot = Image(ToolBarImageSet::HotList, index);
    const QImage pressed = Image(ToolBarImageSet::PressedList, index);
    ASSERT_NE(hot, pressed);
    const QPoint centre = button->rect().center();

    // Press and release on the button: the command runs, the hot image is back.
    QTest::mouseMove(button, centre);
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(m_toolBar.PressedImage(), index);
    EXPECT_EQ(Image(ToolBarImageSet::HotList, index), pressed);
    EXPECT_TRUE(ShowsImage(*button, pressed));
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(m_toolBar.PressedImage(), -1);
    EXPECT_EQ(Image(ToolBarImageSet::HotList, index), hot);
    EXPECT_EQ(triggered.count(), 1);

    // Held and moved off the button: the look goes back at once, and releasing there runs
    // nothing.
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_EQ(m_toolBar.PressedImage(), index);
    const QPoint outside(button->width() + 30, centre.y());
    QTest::mouseMove(button, outside);
    EXPECT_EQ(m_toolBar.PressedImage(), -1);
    EXPECT_EQ(Image(ToolBarImageSet::HotList, index), hot);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, outside);
    EXPECT_EQ(triggered.count(), 1);

    // The pointer leaving the button puts the image back too.
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_EQ(m_toolBar.PressedImage(), index);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(m_toolBar.PressedImage(), -1);
    EXPECT_EQ(Image(ToolBarImageSet::HotList, index), hot);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, centre);

    // A disabled button takes no press.
    m_toolBar.Buttons()[index]->setEnabled(false);
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(m_toolBar.PressedImage(), -1);
    EXPECT_TRUE(ShowsImage(*button, Image(ToolBarImageSet::DisabledList, index)));
}

}  // namespace
