/*
 * Turns one strip of button pictures into the images of each look. CreateLists() comes first,
 * since both loaders fail without an image size. Either loader then makes a full strip per look
 * and hands it to AddStrip(), which masks it and cuts it into single images. The PNG loader checks
 * that its pictures are there before it touches the lists, while the bitmap loader empties them at
 * once. ReplaceImage() can later change a single image in place.
 */
#include "ui/ToolBarImageSet.h"

#include <QApplication>
#include <QByteArray>
#include <QWidget>
#include <optional>

#include "images/ImageResources.h"
#include "images/PngImage.h"
#include "ui/PngPainting.h"
#include "images/StripLooks.h"

namespace {

// The panel reaches 4 pixels beyond the strip on every side, so that each image shows the
// inside of a button's panel and none of its edges.
constexpr int kPanelOverhang = 4;

}  // namespace

bool ToolBarImageSet::CreateLists(int imageWidth, int imageHeight, int buttonCount) {
    m_imageSize = QSize();
    m_nCapacity = 0;
    EmptyLists();
    if (imageWidth <= 0 || imageHeight <= 0 || buttonCount < 0)
        return false;
    m_imageSize = QSize(imageWidth, imageHeight);
    m_nCapacity = buttonCount;
    return true;
}

void ToolBarImageSet::EmptyLists() {
    for (ImageList& list : m_lists) {
        list.clear();
        // The capacity only reserves memory; AddStrip() adds as many images as the strip holds, be
        // it more or fewer.
        list.reserve(static_cast<std::size_t>(m_nCapacity));
    }
}

bool ToolBarImageSet::LoadPngStrip(int id) {
    if (m_imageSize.isEmpty())
        return false;
    const std::optional<PngImage> normal = LoadPngResource(id, PNG_NORMAL);
    if (!normal)
        return false;
    const std::optional<PngImage> dimmed = LoadPngResource(id, PNG_DIMMED);
    const std::optional<PngImage> grey = LoadPngResource(id, PNG_GREY);
    // All three pictures must be there before the lists are emptied below, so a failed reload
    // leaves the old images in use.
    if (!dimmed || !grey)
        return false;
    // AddStrip() appends, so on a reload the old images must go first, or the new ones would land
    // behind them at the wrong indexes.
    if (!m_lists[NormalList].empty()) {
        m_nCapacity = static_cast<int>(m_lists[NormalList].size());
        EmptyLists();
    }

    // The looks lie on what shows through the toolbar, which paints no background of its
    // own: the window's colour (the button face of the usual palettes).
    const QPalette palette = m_pLookOf ? m_pLookOf->palette() : QApplication::palette();
    const QColor face = palette.color(QPalette::Window);
    const int width = normal->Width(), height = normal->Height();
    // A strip of 320 by 32 gets a panel of 328 by 40 that starts at -4, -4; the bitmap clips the
    // panel's edges.
    const QRect panel(-kPanelOverhang, -kPanelOverhang, width + 2 * kPanelOverhang,
                      height + 2 * kPanelOverhang);
    const struct {
        ListIndex list;
        ToolPanelState state;
        const PngImage& image;
    } looks[] = {
        {NormalList, ToolPanelState::Normal, *normal},
        {HotList, ToolPanelState::Hot, *dimmed},
        {PressedList, ToolPanelState::Pressed, *dimmed},
        {DisabledList, ToolPanelState::Disabled, *grey},
    };
    for (const auto& look : looks) {
        QImage bitmap(width, height, QImage::Format_RGB32);
        bitmap.fill(face);
        DrawToolButtonPanel(bitmap, panel, look.state, m_pLookOf);
        AlphaBlendImage(bitmap, 0, 0, width, height, look.image);
        AddStrip(look.list, bitmap);
    }
    return true;
}

bool ToolBarImageSet::LoadBitmapStrip(int id) {
    EmptyLists();
    QImage bitmap;
    const QByteArray bytes = ImageResourceBytes("bmp", id);
    if (m_imageSize.isEmpty() || bytes.isEmpty() || !bitmap.loadFromData(bytes, "BMP"))
        return false;
    bitmap.convertTo(QImage::Format_RGB888);
    const PixelBuffer24 pixels{bitmap.bits(), bitmap.width(), bitmap.height(),
                               static_cast<int>(bitmap.bytesPerLine())};
    const struct {
        ListIndex list;
        BitmapLook look;
    } looks[] = {
        {NormalList, BitmapLook::Normal},
        {HotList, BitmapLook::Darker},
        {PressedList, BitmapLook::Darker},
        {DisabledList, BitmapLook::Disabled},
    };
    for (const auto& look : looks) {
        const Pixels32 strip = BitmapStripLook(pixels, look.look);
        // This QImage borrows the memory of `strip` without copying it. That is enough because
        // AddStrip() stores deep copies before `strip` goes away at the end of the pass.
        AddStrip(look.list, QImage(reinterpret_cast<const uchar*>(strip.argb.data()), strip.width,
                                   strip.height, strip.width * 4, QImage::Format_ARGB32));
    }
    return true;
}

void ToolBarImageSet::AddStrip(int n, const QImage& strip) {
    QImage masked = strip.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y)
        MaskColour(reinterpret_cast<std::uint32_t*>(masked.scanLine(y)),
                   static_cast<std::size_t>(masked.width()), kMaskColour);
    const int w = m_imageSize.width();
    // Only whole images are cut: a strip 100 wide with images of 32 gives three, at 0, 32 and 64,
    // and drops the last 4 pixels. The width must be above 0 or the loop would not end; the
    // loaders' size checks see to that.
    for (int x = 0; x + w <= masked.width(); x += w)
        m_lists[n].push_back(masked.copy(x, 0, w, m_imageSize.height()));
}

void ToolBarImageSet::ReplaceImage(int n, int index, const QImage& image) {
    ImageList& list = m_lists[n];
    if (index >= 0 && index < static_cast<int>(list.size()))
        list[index] = image;
}
