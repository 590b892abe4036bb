// A stored font text (all bytes but the first two, which give the screen's pixels per inch):
// GridFontFromText must keep the face within its 31 characters and its terminating zero, and
// a text that GridFontText wrote from a face and three numbers must give them back.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "settings/GridSettings.h"

namespace {

bool FaceIsTerminated(const LogFont& font) {
    return std::memchr(font.faceName, '\0', LogFont::kFaceSize) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const int dpiY = data[0] | data[1] << 8;
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const LogFont gui;
    if (!FaceIsTerminated(GridFontFromText(text, gui, dpiY)))
        std::abort();

    // The same bytes as a face and three numbers, written and read again.
    std::string face(text.substr(0, text.find_first_of(", \t\n\v\f\r")));
    face = face.substr(0, face.find('\0'));
    int numbers[3] = {};
    std::memcpy(numbers, text.data() + face.size(),
                std::min(sizeof numbers, text.size() - face.size()));
    const int points = numbers[0] % 4096, weight = numbers[1], italic = numbers[2];
    const LogFont font = GridFontFromText(GridFontText(face, points, weight, italic), gui, dpiY);
    const std::string expectedFace = face.empty() ? gui.FaceName() : face.substr(0, 31);
    const long long height = -std::llround(points * static_cast<double>(dpiY) / 72);
    if (!FaceIsTerminated(font) || font.FaceName() != expectedFace || font.weight != weight ||
        font.italic != static_cast<std::uint8_t>(italic) || font.height != height)
        std::abort();
    return 0;
}
