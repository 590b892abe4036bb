// PNG decoding (what is accepted, what is refused, what survives broken data), the three
// colour variants, the resource lookup by id and the blending arithmetic.
#include <gtest/gtest.h>
#include <png.h>

#include <QFile>

#include <array>
#include <cstring>
#include <vector>

#include "resource.h"
#include "images/AlphaBlend.h"
#include "images/PngImage.h"

namespace {

using Bytes = std::vector<unsigned char>;

// What to encode: rows already packed for the colour type and bit depth.
struct PngSource {
    int width = 0;
    int height = 0;
    int colourType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    std::vector<Bytes> rows;
    std::vector<png_color> palette;
    Bytes transparency;  // tRNS entries of a palette image
};

void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Nothing with a destructor is created after setjmp, so libpng's longjmp is safe here.
bool WritePng(const PngSource& source, Bytes* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    for (const Bytes& row : source.rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendToBytes, nullptr);
    png_set_IHDR(png, info, source.width, source.height, source.bitDepth, source.colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!source.palette.empty())
        png_set_PLTE(png, info, source.palette.data(), static_cast<int>(source.palette.size()));
    if (!source.transparency.empty())
        png_set_tRNS(png, info, source.transparency.data(),
                     static_cast<int>(source.transparency.size()), nullptr);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

Bytes Encode(const PngSource& source) {
    Bytes out;
    EXPECT_TRUE(WritePng(source, &out));
    return out;
}

std::optional<PngImage> Decode(const Bytes& bytes, PngVariant variant = PNG_NORMAL) {
    return DecodePng(bytes.data(), bytes.size(), variant);
}

using Pixel = std::array<int, 4>;

Pixel PixelAt(const PngImage& image, int x, int y) {
    const unsigned char* p = image.Row(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// One row of RGBA pixels: opaque white, opaque red, opaque (10, 200, 100), half-transparent
// (200, 100, 50) and fully transparent white.
const Bytes kRgbaRow = {255, 255, 255, 255, 255, 0,   0,   255, 10,  200,
                        100, 255, 200, 100, 50,  128, 255, 255, 255, 0};

PngSource RgbaSource() {
    return {5, 1, PNG_COLOR_TYPE_RGBA, 8, {kRgbaRow}, {}, {}};
}

TEST(DecodePng, RgbaVariantsFollowTheirArithmetic) {
    const Bytes png = Encode(RgbaSource());
    struct Case {
        PngVariant variant;
        std::array<Pixel, 5> pixels;
    };
    // The fourth byte is 255 - alpha in every variant.
    const Case cases[] = {
        {PNG_NORMAL,
         {{{255, 255, 255, 0},
           {255, 0, 0, 0},
           {10, 200, 100, 0},
           {100, 50, 25, 127},
           {0, 0, 0, 255}}}},
        {PNG_DIMMED,
         {{{240, 240, 240, 0},
           {240, 0, 0, 0},
           {0, 185, 85, 0},
           {85, 35, 10, 127},
           {0, 0, 0, 255}}}},
        // Red: floor(0.299 * 255) = 76; white: 76 + 149 + 29; (10, 200, 100): 2 + 117 + 11;
        // the half pixel (alpha 128): 30 + 29 + 2.
        {PNG_GREY,
         {{{254, 254, 254, 0},
           {76, 76, 76, 0},
           {130, 130, 130, 0},
           {61, 61, 61, 127},
           {0, 0, 0, 255}}}},
    };
    for (const Case& c : cases) {
        std::optional<PngImage> image = Decode(png, c.variant);
        ASSERT_TRUE(image) << c.variant;
        ASSERT_EQ(image->Width(), 5);
        ASSERT_EQ(image->Height(), 1);
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(PixelAt(*image, x, 0), c.pixels[x]) << c.variant << " x=" << x;
    }
}

TEST(DecodePng, PaletteWithTransparencyExpandsToRgba) {
    PngSource source{3,
                     2,
                     PNG_COLOR_TYPE_PALETTE,
                     8,
                     {{0, 1, 2}, {2, 1, 0}},
                     {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}},
                     {255, 0}};  // entry 2: opaque
    std::optional<PngImage> image = Decode(Encode(source));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelAt(*image, 0, 0), (Pixel{255, 0, 0, 0}));
    EXPECT_EQ(PixelAt(*image, 1, 0), (Pixel{0, 0, 0, 255}));  // transparent blue
    EXPECT_EQ(PixelAt(*image, 2, 0), (Pixel{0, 255, 0, 0}));
    EXPECT_EQ(PixelAt(*image, 0, 1), (Pixel{0, 255, 0, 0}));  // second row, own pixels
}

TEST(DecodePng, RefusesImagesThatAreNotEightBitRgba) {
    struct Case {
        const char* what;
        PngSource source;
    };
    const Case cases[] = {
        {"RGB without alpha", {2, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 4, 5, 6}}, {}, {}}},
        {"16-bit RGBA", {1, 1, PNG_COLOR_TYPE_RGBA, 16, {{1, 2, 3, 4, 5, 6, 7, 8}}, {}, {}}},
        {"grey with alpha", {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{9, 255, 9, 0}}, {}, {}}},
        {"grey", {2, 1, PNG_COLOR_TYPE_GRAY, 8, {{9, 9}}, {}, {}}},
        {"palette without transparency", {1, 1, PNG_COLOR_TYPE_PALETTE, 8, {{0}}, {{1, 2, 3}}, {}}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Decode(Encode(c.source))) << c.what;
}

TEST(DecodePng, BrokenDataIsRefusedWithoutACrash) {
    const Bytes good = Encode(RgbaSource());
    ASSERT_TRUE(Decode(good));

    Bytes corrupt = good;  // a flipped byte in the image data fails the chunk's checksum
    const auto idat =
        std::search(corrupt.begin(), corrupt.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(idat, corrupt.end());
    idat[6] ^= 0x5A;
    EXPECT_FALSE(Decode(corrupt));

    for (std::size_t size : {good.size() - 13, good.size() / 2, std::size_t{8}, std::size_t{3}}) {
        const Bytes truncated(good.begin(), good.begin() + size);
        EXPECT_FALSE(Decode(truncated)) << size << " of " << good.size() << " bytes";
    }

    const Bytes notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(Decode(notPng));
    EXPECT_FALSE(DecodePng(nullptr, 0, PNG_NORMAL));
}

TEST(DecodePng, RefusesImagesLargerThanAnyOfTheProgram) {
    const struct {
        int width, height;
        bool decoded;
    } cases[] = {{4096, 1, true}, {1, 4096, true}, {4097, 1, false}, {1, 4097, false}};
    for (const auto& c : cases) {
        PngSource source{c.width, c.height, PNG_COLOR_TYPE_RGBA, 8, {}, {}, {}};
        source.rows.assign(static_cast<std::size_t>(c.height),
                           Bytes(static_cast<std::size_t>(c.width) * 4, 200));
        EXPECT_EQ(Decode(Encode(source)).has_value(), c.decoded) << c.width << " x " << c.height;
    }
    // 85 bytes whose header claims 524290 x 262146 pixels of 8 bytes: a terabyte of rows, which
    // took all the memory there was before the first row was read.
    QFile huge(TALLYSCOPE_FIXTURES "/png/huge-header.png");
    ASSERT_TRUE(huge.open(QIODevice::ReadOnly));
    const QByteArray bytes = huge.readAll();
    EXPECT_FALSE(DecodePng(reinterpret_cast<const unsigned char*>(bytes.constData()),
                           static_cast<std::size_t>(bytes.size()), PNG_NORMAL));
}

TEST(LoadPngResource, FindsTheStopImageById) {
    std::optional<PngImage> stop = LoadPngResource(IDB_STOP_PNG, PNG_NORMAL);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->Width(), 40);
    EXPECT_EQ(stop->Height(), 40);
    EXPECT_EQ(PixelAt(*stop, 0, 0)[3], 255);  // transparent corner
    EXPECT_EQ(PixelAt(*stop, 20, 20)[3], 0);  // opaque centre
    EXPECT_FALSE(LoadPngResource(9999, PNG_NORMAL));
}

// A target of `width` × 1 pixels, all (value, value, value).
struct Target {
    Target(int width, unsigned char value) : bytes(static_cast<std::size_t>(width) * 3, value) {
        buffer = {bytes.data(), width, 1, width * 3};
    }
    Pixel At(int x) const { return {bytes[x * 3], bytes[x * 3 + 1], bytes[x * 3 + 2], 0}; }
    Bytes bytes;
    PixelBuffer24 buffer;
};

TEST(AlphaBlendImage, OpaqueReplacesTransparentKeepsHalfMixes) {
    const std::optional<PngImage> image = Decode(Encode(RgbaSource()));
    ASSERT_TRUE(image);
    Target target(5, 200);
    AlphaBlendImage(target.buffer, 0, 0, 5, 1, *image);
    EXPECT_EQ(target.At(0), (Pixel{255, 255, 255, 0}));
    EXPECT_EQ(target.At(1), (Pixel{255, 0, 0, 0}));
    // The half pixel: 100 + floor(200 × 127 / 256) = 100 + 99, and so on.
    EXPECT_EQ(target.At(3), (Pixel{199, 149, 124, 0}));
    // Transparent: floor(200 × 255 / 256) - the division by 256 leaves one level less.
    EXPECT_EQ(target.At(4), (Pixel{199, 199, 199, 0}));

    Target black(1, 0);
    AlphaBlendImage(black.buffer, -4, 0, 5, 1, *image);  // only the transparent pixel lands
    EXPECT_EQ(black.At(0), (Pixel{0, 0, 0, 0}));
}

TEST(AlphaBlendImage, SizeIsCutToTheImageAndTheTarget) {
    const std::optional<PngImage> image = Decode(Encode(RgbaSource()));
    ASSERT_TRUE(image);
    Target target(8, 100);
    AlphaBlendImage(target.buffer, 1, 0, 2, 5, *image);  // the first two pixels only
    EXPECT_EQ(target.At(0), (Pixel{100, 100, 100, 0}));
    EXPECT_EQ(target.At(1), (Pixel{255, 255, 255, 0}));
    EXPECT_EQ(target.At(2), (Pixel{255, 0, 0, 0}));
    EXPECT_EQ(target.At(3), (Pixel{100, 100, 100, 0}));

    Target edge(3, 100);  // the image hangs over the right edge and below the target
    AlphaBlendImage(edge.buffer, 2, 0, 100, 100, *image);
    EXPECT_EQ(edge.At(1), (Pixel{100, 100, 100, 0}));
    EXPECT_EQ(edge.At(2), (Pixel{255, 255, 255, 0}));
    AlphaBlendImage(edge.buffer, 0, 1, 5, 1, *image);  // entirely below: nothing changes
    AlphaBlendImage(edge.buffer, 0, 0, 0, 1, *image);  // empty size: nothing changes
    EXPECT_EQ(edge.At(0), (Pixel{100, 100, 100, 0}));
}

}  // namespace
