// Blending a premultiplied PngImage onto 24-bit pixels.
#pragma once

#include "images/PngImage.h"

// 24-bit pixels in memory: red, green, blue bytes per pixel, rows `stride` bytes apart, top
// row first. It does not own the bytes.
struct PixelBuffer24 {
    unsigned char* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Blends the top-left `width` × `height` part of `image` onto `target` with its top-left
// corner at (x, y): per component, new = image + old × (255 − alpha) / 256, rounded down.
// The size is cut to the image's; pixels that fall outside the target are left out.
void AlphaBlendImage(PixelBuffer24& target, int x, int y, int width, int height,
                     const PngImage& image);
