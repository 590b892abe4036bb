/*
 * Clips the image rectangle to the target first, so the pixel loop needs no bounds checks.
 */
#include "images/AlphaBlend.h"

#include <algorithm>

void AlphaBlendImage(PixelBuffer24& target, int x, int y, int width, int height,
                     const PngImage& image) {
    width = std::min(width, image.Width());
    height = std::min(height, image.Height());
    if (width <= 0 || height <= 0)
        return;

    // The part of the image that lands inside the target.
    const int left = std::max(0, -x), right = std::min(width, target.width - x);
    // With y = -3, height 16 and a target 10 high, rows 3 to 12 are drawn, landing on target rows
    // 0 to 9.
    const int top = std::max(0, -y), bottom = std::min(height, target.height - y);
    for (int row = top; row < bottom; ++row) {
        const unsigned char* src = image.Row(row) + left * 4;
        unsigned char* dst = target.bits + static_cast<long>(y + row) * target.stride +
                             static_cast<long>(x + left) * 3;
        for (int column = left; column < right; ++column, src += 4, dst += 3) {
            // A premultiplied component is at most alpha and the second term at most 255 - alpha,
            // so the sum fits a byte.
            const unsigned inverseAlpha = src[3];  // stored as 255 - alpha
            for (int k = 0; k < 3; ++k)
                dst[k] = static_cast<unsigned char>(src[k] + dst[k] * inverseAlpha / 256);
        }
    }
}
