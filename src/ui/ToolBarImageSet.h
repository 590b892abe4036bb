// The four image lists of a toolbar and how they are made: from a PNG strip drawn over the
// style's tool-button panel in each state, or, as a fallback, from a 16-colour bitmap strip.
#pragma once

#include <QImage>
#include <QSize>
#include <array>
#include <vector>

class QWidget;

class ToolBarImageSet {
public:
    // The lists, by number.
    enum ListIndex { NormalList = 0, HotList = 1, DisabledList = 2, PressedList = 3 };
    using ImageList = std::vector<QImage>;

    // `lookOf` is the widget whose style draws the button panels and whose background the
    // images lie on; null means the application's.
    explicit ToolBarImageSet(const QWidget* lookOf = nullptr) : m_pLookOf(lookOf) {}

    // Empties the four lists and sets the size of their images. False for a size that holds
    // no image.
    bool CreateLists(int imageWidth, int imageHeight, int buttonCount);
    // Makes the four looks from PNG resource `id`: the normal image over the normal panel,
    // the dimmed one over the hot and the pressed panels, the grey one over the disabled
    // panel. False, with the lists as they were, when the PNG cannot be decoded.
    bool LoadPngStrip(int id);
    // Makes the four looks from bitmap resource `id`, magenta marking transparent pixels.
    // False, with the lists empty, when the bitmap cannot be read.
    bool LoadBitmapStrip(int id);

    // List `n` (ListIndex): its images, cut from the strip left to right.
    const ImageList& GetList(int n) const { return m_lists[n]; }
    // Puts `image` in place of image `index` of list `n`.
    void ReplaceImage(int n, int index, const QImage& image);

private:
    void EmptyLists();
    // Cuts `strip` into images of the list's size, its magenta pixels made transparent.
    void AddStrip(int n, const QImage& strip);

    const QWidget* m_pLookOf;
    QSize m_imageSize;
    int m_nCapacity = 0;
    std::array<ImageList, 4> m_lists;
};
