// Any bytes as a PNG resource, decoded as LoadPngResource decodes one, in each variant: the
// decoder must refuse them or give whole rows whose pixels keep the rules of their variant.
// The checksums of the chunks are put right first, so that the changes reach the decoding
// instead of ending at the first checksum.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "images/PngImage.h"

namespace {

std::uint32_t BigEndian(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Each whole chunk after the signature gets the CRC of its type and data.
void PutChecksumsRight(std::vector<unsigned char>& png) {
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = BigEndian(&png[at]);
        if (length > png.size() - at - 12)
            break;
        const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, &png[at + 4], length + 4));
        unsigned char* out = &png[at + 8 + length];
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> png(data, data + size);
    PutChecksumsRight(png);
    for (PngVariant variant : {PNG_NORMAL, PNG_DIMMED, PNG_GREY}) {
        const std::optional<PngImage> image = DecodePng(png.data(), png.size(), variant);
        if (!image)
            continue;
        if (image->Width() <= 0 || image->Height() <= 0)
            std::abort();
        for (int y = 0; y < image->Height(); ++y) {
            const unsigned char* row = image->Row(y);
            for (int x = 0; x < image->Width(); ++x) {
                const unsigned char* p = row + 4 * x;
                const int alpha = 255 - p[3];
                // Premultiplied: no component above the alpha; grey: one value for all three.
                if (p[0] > alpha || p[1] > alpha || p[2] > alpha)
                    std::abort();
                if (variant == PNG_GREY && (p[0] != p[1] || p[1] != p[2]))
                    std::abort();
            }
        }
    }
    return 0;
}
