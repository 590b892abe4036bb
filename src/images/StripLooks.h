// The pixel work behind the toolbar's looks that needs no screen: the looks made from the
// 16-colour fallback bitmap, and the colour key that marks transparent pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "images/AlphaBlend.h"

// 32-bit pixels 0xAARRGGBB (alpha not premultiplied), rows top first, no gaps between rows.
struct Pixels32 {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// Magenta: the colour that marks transparent pixels in the bitmap and in the painted looks.
constexpr std::uint32_t kMaskColour = 0xFF00FF;

enum class BitmapLook {
    Normal,    // the pixels as they are
    Disabled,  // grey: 255 × √((0.299 R + 0.587 G + 0.114 B) ÷ 255)
    Darker,    // hot and pressed: every component c becomes 255 × (c ÷ 255)^1.4
};

// The look of 24-bit `bitmap` as opaque pixels, each result truncated to an integer.
// Magenta pixels stay magenta in every look, so that the colour key still finds them.
Pixels32 BitmapStripLook(const PixelBuffer24& bitmap, BitmapLook look);

// Makes every one of `count` pixels 0xAARRGGBB whose colour is `rgb` (0xRRGGBB, whatever the
// alpha) fully transparent, as adding an image to a list with a mask colour does.
void MaskColour(std::uint32_t* pixels, std::size_t count, std::uint32_t rgb);
