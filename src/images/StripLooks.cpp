/*
 * Turns 24-bit bitmap pixels into opaque 32-bit ones in a chosen look, and clears the pixels of a
 * key colour afterwards.
 */
#include "images/StripLooks.h"

#include <array>
#include <cmath>

namespace {

constexpr std::uint32_t Argb(unsigned r, unsigned g, unsigned b) {
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

unsigned Grey(unsigned r, unsigned g, unsigned b) {
    // The square root lightens: r = g = b = 64 gives 127.
    return static_cast<unsigned>(255.0 * std::sqrt((0.299 * r + 0.587 * g + 0.114 * b) / 255.0));
}

// 255 × (c ÷ 255)^1.4 for every component value.
const std::array<unsigned char, 256>& DarkerTable() {
    // Filled on the first call and then shared, which saves a pow per component. For example, 128
    // becomes 97, while 0 and 255 stay as they are.
    static const std::array<unsigned char, 256> s_table = [] {
        std::array<unsigned char, 256> table{};
        for (unsigned c = 0; c < 256; ++c)
            table[c] = static_cast<unsigned char>(255.0 * std::pow(c / 255.0, 1.4));
        return table;
    }();
    return s_table;
}

}  // namespace

Pixels32 BitmapStripLook(const PixelBuffer24& bitmap, BitmapLook look) {
    Pixels32 out;
    if (bitmap.width <= 0 || bitmap.height <= 0)
        return out;
    out.width = bitmap.width;
    out.height = bitmap.height;
    // Widened before multiplying, so that the product is not computed in int.
    out.argb.resize(static_cast<std::size_t>(out.width) * out.height);
    const auto& darker = DarkerTable();
    std::uint32_t* dst = out.argb.data();
    for (int y = 0; y < bitmap.height; ++y) {
        const unsigned char* src = bitmap.bits + static_cast<long>(y) * bitmap.stride;
        for (int x = 0; x < bitmap.width; ++x, src += 3, ++dst) {
            const unsigned r = src[0], g = src[1], b = src[2];
            // Without this exemption the disabled look would turn magenta into grey 163, which the
            // colour key no longer matches.
            if (look == BitmapLook::Normal || (r == 255 && g == 0 && b == 255)) {
                *dst = Argb(r, g, b);
            } else if (look == BitmapLook::Disabled) {
                const unsigned grey = Grey(r, g, b);
                *dst = Argb(grey, grey, grey);
            } else {
                *dst = Argb(darker[r], darker[g], darker[b]);
            }
        }
    }
    return out;
}

// The alpha is masked off for the comparison only; a match loses its colour as well, becoming 0.
void MaskColour(std::uint32_t* pixels, std::size_t count, std::uint32_t rgb) {
    for (std::size_t i = 0; i < count; ++i)
        if ((pixels[i] & 0xFFFFFFu) == rgb)
            pixels[i] = 0;
}
