// The toolbar's looks made from the 16-colour fallback bitmap: the grey and the darker
// arithmetic, magenta kept through every look, and the colour key that makes it transparent.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "images/StripLooks.h"

namespace {

struct Rgb {
    unsigned r, g, b;
};

// One row of pixels in a buffer whose rows are padded, as bitmap rows are.
struct Bitmap {
    explicit Bitmap(const std::vector<Rgb>& row) : bytes(row.size() * 3 + 5, 0xEE) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            bytes[i * 3] = static_cast<unsigned char>(row[i].r);
            bytes[i * 3 + 1] = static_cast<unsigned char>(row[i].g);
            bytes[i * 3 + 2] = static_cast<unsigned char>(row[i].b);
        }
        const int width = static_cast<int>(row.size());
        // Two rows: the second is the first shifted by the padding, i.e. the same bytes
        // read from `stride` on; it has to come out as the same pixels.
        // A copy: inserting a vector's own range into it is undefined.
        const std::vector<unsigned char> firstRow = bytes;
        bytes.insert(bytes.end(), firstRow.begin(), firstRow.end());
        buffer = {bytes.data(), width, 2, width * 3 + 5};
    }
    std::vector<unsigned char> bytes;
    PixelBuffer24 buffer;
};

constexpr std::uint32_t Opaque(unsigned r, unsigned g, unsigned b) {
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

TEST(BitmapStripLook, EachLookFollowsItsArithmeticAndMagentaStays) {
    const Bitmap bitmap({{255, 255, 255},
                         {255, 0, 0},
                         {0, 0, 255},
                         {128, 128, 128},
                         {10, 128, 200},
                         {0, 0, 0},
                         {255, 0, 255},
                         {254, 0, 255}});
    struct Case {
        BitmapLook look;
        std::vector<std::uint32_t> pixels;
    };
    const Case cases[] = {
        {BitmapLook::Normal,
         {Opaque(255, 255, 255), Opaque(255, 0, 0), Opaque(0, 0, 255), Opaque(128, 128, 128),
          Opaque(10, 128, 200), Opaque(0, 0, 0), Opaque(255, 0, 255), Opaque(254, 0, 255)}},
        // 255 × √(luminance ÷ 255): red 0.299 → 139, blue 0.114 → 86, grey 128 → 180,
        // (10, 128, 200): 100.93 → 160; the colour next to magenta is greyed as any other.
        {BitmapLook::Disabled,
         {Opaque(255, 255, 255), Opaque(139, 139, 139), Opaque(86, 86, 86),
          Opaque(180, 180, 180), Opaque(160, 160, 160), Opaque(0, 0, 0), Opaque(255, 0, 255),
          Opaque(163, 163, 163)}},
        // 255 × (c ÷ 255)^1.4: 128 → 97, 10 → 2, 200 → 181, 254 → 253.
        {BitmapLook::Darker,
         {Opaque(255, 255, 255), Opaque(255, 0, 0), Opaque(0, 0, 255), Opaque(97, 97, 97),
          Opaque(2, 97, 181), Opaque(0, 0, 0), Opaque(255, 0, 255), Opaque(253, 0, 255)}},
    };
    for (const Case& c : cases) {
        const Pixels32 look = BitmapStripLook(bitmap.buffer, c.look);
        ASSERT_EQ(look.width, 8);
        ASSERT_EQ(look.height, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(look.argb[y * 8 + x], c.pixels[x])
                    << static_cast<int>(c.look) << " x=" << x << " y=" << y;
    }
    EXPECT_TRUE(BitmapStripLook(PixelBuffer24{}, BitmapLook::Normal).argb.empty());
}

TEST(MaskColour, MakesOnlyTheKeyColourTransparentWhateverItsAlpha) {
    std::vector<std::uint32_t> pixels = {0xFFFF00FF, 0x80FF00FF, 0xFFFE00FF,
                                         0xFFFF01FF, 0xFF000000, 0x00FFFFFF};
    MaskColour(pixels.data(), pixels.size(), kMaskColour);
    EXPECT_EQ(pixels,
              (std::vector<std::uint32_t>{0, 0, 0xFFFE00FF, 0xFFFF01FF, 0xFF000000, 0x00FFFFFF}));
}

}  // namespace
