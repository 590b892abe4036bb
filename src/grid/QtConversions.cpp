/*
 * Builds a QFont from a logical font record: the pitch bits choose the style hint, the sign of the
 * height chooses how the pixel size is found.
 */
#include "grid/QtConversions.h"

#include <QFontMetrics>
#include <algorithm>

#include "base/DisplayText.h"

namespace {

constexpr std::uint8_t kFixedPitch = 0x01;
constexpr std::uint8_t kModernFamily = 0x30;  // fixed-pitch families

}  // namespace

QFont FontFromLogFont(const LogFont& logFont) {
    QFont font(TextFromBytes(logFont.FaceName()));
    // The low two bits hold the pitch and the high four the family; either one marking fixed pitch
    // is enough.
    const bool fixedPitch = (logFont.pitchAndFamily & 0x03) == kFixedPitch ||
                            (logFont.pitchAndFamily & 0xF0) == kModernFamily;
    font.setStyleHint(fixedPitch ? QFont::TypeWriter : QFont::SansSerif);
    if (logFont.height < 0) {
        font.setPixelSize(-logFont.height);
    } else if (logFont.height > 0) {
        // Cell height: scale the character height by how much leading the font adds.
        font.setPixelSize(logFont.height);
        // Integer arithmetic: for height 20 and a measured cell of 25, the size becomes 20 * 20 /
        // 25 = 16. The lower limit of 1 keeps the size valid, as setPixelSize needs a positive
        // value.
        const int cell = QFontMetrics(font).height();
        if (cell > logFont.height)
            font.setPixelSize(std::max(1, logFont.height * logFont.height / cell));
    }
    font.setWeight(logFont.weight <= 0
                       ? QFont::Normal
                       : static_cast<QFont::Weight>(std::clamp(logFont.weight, 1, 1000)));
    font.setItalic(logFont.italic != 0);
    font.setUnderline(logFont.underline != 0);
    font.setStrikeOut(logFont.strikeOut != 0);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);  // no ligatures where the script allows
    return font;
}
