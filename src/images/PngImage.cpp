#include "images/PngImage.h"

#include <png.h>

#include <QByteArray>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "images/ImageResources.h"

namespace {

// The bytes being decoded and how far libpng has read them.
struct MemoryReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->offset)
        png_error(png, "read past the end of the data");
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

// Errors end the decoding silently: the caller only learns that there is no image.
[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

// libpng allocates the rows with these, so that a PngImage can free them with std::free.
png_voidp OnPngMalloc(png_structp, png_alloc_size_t size) {
    return std::malloc(size);
}
void OnPngFree(png_structp, png_voidp memory) {
    std::free(memory);
}

struct DecodedRows {
    std::int32_t width = 0;
    std::int32_t height = 0;
    unsigned char** rows = nullptr;
};

// libpng leaves this function by longjmp on any error, so nothing in its frame may need a
// destructor; the structures it makes are kept in `decoder`, whose address is fixed.
bool ReadRgbaRows(const unsigned char* data, std::size_t size, DecodedRows* out) {
    MemoryReader reader{data, size, 0};
    struct {
        png_structp png;
        png_infop info;
    } decoder{};
    decoder.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning,
                                           nullptr, OnPngMalloc, OnPngFree);
    if (!decoder.png)
        return false;
    decoder.info = png_create_info_struct(decoder.png);
    if (!decoder.info) {
        png_destroy_read_struct(&decoder.png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(decoder.png))) {
        png_destroy_read_struct(&decoder.png, &decoder.info, nullptr);
        return false;
    }
    png_set_read_fn(decoder.png, &reader, ReadFromMemory);
    // A header may claim any size; the rows are allocated before the data is read, so a
    // hundred bytes could ask for a terabyte.
    png_set_user_limits(decoder.png, kMaxPngSide, kMaxPngSide);
    png_read_png(decoder.png, decoder.info, PNG_TRANSFORM_EXPAND, nullptr);

    png_bytepp rows = png_get_rows(decoder.png, decoder.info);
    const png_uint_32 width = png_get_image_width(decoder.png, decoder.info);
    const png_uint_32 height = png_get_image_height(decoder.png, decoder.info);
    const bool accepted = rows && png_get_bit_depth(decoder.png, decoder.info) == 8 &&
                          png_get_color_type(decoder.png, decoder.info) == PNG_COLOR_TYPE_RGBA &&
                          png_get_rowbytes(decoder.png, decoder.info) == width * 4u;
    if (accepted) {
        // The rows are ours from here on: destroying the decoder leaves them alone.
        png_data_freer(decoder.png, decoder.info, PNG_USER_WILL_FREE_DATA, PNG_FREE_ROWS);
        out->width = static_cast<std::int32_t>(width);  // libpng limits both to 2^31 - 1
        out->height = static_cast<std::int32_t>(height);
        out->rows = rows;
    }
    png_destroy_read_struct(&decoder.png, &decoder.info, nullptr);
    return accepted;
}

unsigned char Dimmed(unsigned value) {
    return static_cast<unsigned char>(value > 15 ? value - 15 : 0);
}

void ApplyVariant(PngImage& image, PngVariant variant) {
    for (int y = 0; y < image.Height(); ++y) {
        unsigned char* p = image.Row(y);
        for (int x = 0; x < image.Width(); ++x, p += 4) {
            const unsigned r = p[0], g = p[1], b = p[2], a = p[3];
            switch (variant) {
                case PNG_NORMAL:
                    p[0] = static_cast<unsigned char>(r * a / 255);
                    p[1] = static_cast<unsigned char>(g * a / 255);
                    p[2] = static_cast<unsigned char>(b * a / 255);
                    break;
                case PNG_DIMMED:
                    p[0] = Dimmed(r * a / 255);
                    p[1] = Dimmed(g * a / 255);
                    p[2] = Dimmed(b * a / 255);
                    break;
                case PNG_GREY: {
                    // Each term is rounded down by itself.
                    unsigned grey = static_cast<unsigned>(0.299 * r * a / 255) +
                                    static_cast<unsigned>(0.587 * g * a / 255) +
                                    static_cast<unsigned>(0.114 * b * a / 255);
                    if (grey > 255)
                        grey = 255;
                    p[0] = p[1] = p[2] = static_cast<unsigned char>(grey);
                    break;
                }
            }
            p[3] = static_cast<unsigned char>(255 - a);
        }
    }
}

}  // namespace

PngImage::PngImage(std::int32_t width, std::int32_t height, unsigned char** rows)
    : m_nWidth(width), m_nHeight(height), m_pRows(rows) {}

PngImage::~PngImage() {
    Free();
}

PngImage::PngImage(PngImage&& other) noexcept
    : m_nWidth(other.m_nWidth), m_nHeight(other.m_nHeight), m_pRows(other.m_pRows) {
    other.m_nWidth = other.m_nHeight = 0;
    other.m_pRows = nullptr;
}

PngImage& PngImage::operator=(PngImage&& other) noexcept {
    if (this != &other) {
        Free();
        m_nWidth = other.m_nWidth;
        m_nHeight = other.m_nHeight;
        m_pRows = other.m_pRows;
        other.m_nWidth = other.m_nHeight = 0;
        other.m_pRows = nullptr;
    }
    return *this;
}

void PngImage::Free() {
    if (!m_pRows)
        return;
    for (int y = 0; y < m_nHeight; ++y)
        std::free(m_pRows[y]);
    std::free(m_pRows);
    m_pRows = nullptr;
}

std::optional<PngImage> DecodePng(const unsigned char* data, std::size_t size, PngVariant variant) {
    DecodedRows decoded;
    if (!data || size == 0 || !ReadRgbaRows(data, size, &decoded))
        return std::nullopt;
    PngImage image(decoded.width, decoded.height, decoded.rows);
    ApplyVariant(image, variant);
    return image;
}

std::optional<PngImage> LoadPngResource(int id, PngVariant variant) {
    const QByteArray bytes = ImageResourceBytes("png", id);
    return DecodePng(reinterpret_cast<const unsigned char*>(bytes.constData()),
                     static_cast<std::size_t>(bytes.size()), variant);
}
