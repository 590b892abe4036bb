// PNG images as premultiplied pixels, decoded with libpng from bytes in memory.
//
// Every pixel is four bytes: premultiplied red, green and blue, then 255 minus the alpha, so
// that blending needs one multiplication per component (see AlphaBlend.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// How the colours are changed after decoding.
enum PngVariant : int {
    PNG_NORMAL = 0,  // premultiplied
    PNG_DIMMED = 1,  // premultiplied, then 15 darker (hot and pressed looks)
    PNG_GREY = 2,    // premultiplied luminance (disabled look)
};

// A decoded image. Owns its rows and frees them with itself; move-only.
class PngImage {
public:
    PngImage() = default;
    // Takes over `rows`: `height` rows of `width` × 4 bytes and the array holding them, all
    // allocated with std::malloc.
    PngImage(std::int32_t width, std::int32_t height, unsigned char** rows);
    ~PngImage();
    PngImage(PngImage&& other) noexcept;
    PngImage& operator=(PngImage&& other) noexcept;
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    std::int32_t Width() const { return m_nWidth; }
    std::int32_t Height() const { return m_nHeight; }
    // Row y (0 = top), Width() × 4 bytes.
    unsigned char* Row(int y) { return m_pRows[y]; }
    const unsigned char* Row(int y) const { return m_pRows[y]; }

private:
    void Free();

    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    unsigned char** m_pRows = nullptr;
};

// The widest and tallest image decoded: the program's images are icons and a strip of them.
constexpr std::uint32_t kMaxPngSide = 4096;

// Decodes a PNG held in memory. Only images that come out as 8-bit RGBA after expansion are
// accepted (RGBA, and palette or RGB images with a transparency chunk), no wider or taller
// than kMaxPngSide; anything else, and any decoding error, gives none.
std::optional<PngImage> DecodePng(const unsigned char* data, std::size_t size, PngVariant variant);

// The PNG resource `id` of the program (res/images.qrc), decoded as above. An unknown id or an
// empty resource gives none.
std::optional<PngImage> LoadPngResource(int id, PngVariant variant);
