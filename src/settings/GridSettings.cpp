#include "settings/GridSettings.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>

#include "base/CellNumbers.h"
#include "settings/RegistryKey.h"

namespace {

// The colours in the order they are written.
struct ColourValue {
    const char* name;
    COLORREF GridSettings::*field;
};
constexpr ColourValue kColourValues[] = {
    {"GridBackColor", &GridSettings::backColour},
    {"GridTextColor", &GridSettings::textColour},
    {"GridLinesColor", &GridSettings::linesColour},
    {"GridSelBackColor", &GridSettings::selBackColour},
    {"GridSelTextColor", &GridSettings::selTextColour},
    {"GridHeadTextColor", &GridSettings::headTextColour},
    {"GridHeadBackColor", &GridSettings::headBackColour},
    {"GridInvalidColor", &GridSettings::invalidColour},
    {"GridValidationErrorColor", &GridSettings::validationErrorColour},
    {"GridValidationWarningColor", &GridSettings::validationWarningColour},
};
constexpr char kStyleValue[] = "GridStyle";
constexpr char kScrollValue[] = "GridScroll";
constexpr char kFontValue[] = "GridFont";

constexpr std::uint32_t kStyleCount = 4;
constexpr std::uint32_t kScrollCount = 2;
// A stored font text is read into 260 bytes with its terminating zero.
constexpr std::size_t kMaxFontText = 259;

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsCSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsCSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// As atoi: the leading digits with an optional sign, 0 when there are none.
int FieldValue(std::string_view field) {
    const long long v = ReadInteger(field);
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The size and weight fields: the part of `rest` before its first comma (empty when it has
// none), and `rest` moves past that comma (it stays whole when there is none).
std::string_view TakeLeadingField(std::string_view& rest) {
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos)
        return {};
    const std::string_view field = rest.substr(0, comma);
    rest.remove_prefix(comma + 1);
    return Trim(field);
}

// The italic field: the part of `rest` after its first comma, or the whole rest without one.
std::string_view TakeLastField(std::string_view rest) {
    const std::size_t comma = rest.find(',');
    return Trim(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
}

// number * numerator / denominator, rounded half away from zero, kept within 32 bits.
int MulDivRounded(int number, int numerator, int denominator) {
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = denominator / 2;
    const long long q = (product >= 0 ? product + half : product - half) / denominator;
    return static_cast<int>(std::clamp<long long>(q, INT_MIN + 1, INT_MAX));
}

}  // namespace

GridSettings DefaultGridSettings(const SystemColours& system) {
    GridSettings s;
    s.backColour = system.window;
    s.textColour = system.windowText;
    s.headBackColour = system.buttonFace;
    s.headTextColour = system.windowText;
    return s;
}

void ReadGridSettings(GridSettings& settings) {
    RegistryKey key;
    if (!key.Open(kTallyscopeKey))
        return;
    std::uint32_t value = 0;
    for (const ColourValue& c : kColourValues)
        if (key.QueryDWordValue(c.name, value))
            settings.*c.field = value;
    if (key.QueryDWordValue(kStyleValue, value) && value < kStyleCount)
        settings.style = value;
    if (key.QueryDWordValue(kScrollValue, value) && value < kScrollCount)
        settings.scroll = value;
    std::string font;
    if (key.QueryStringValue(kFontValue, font) && font.size() <= kMaxFontText)
        settings.font = font;
}

GridSettings LoadGridSettings(const SystemColours& system) {
    GridSettings settings = DefaultGridSettings(system);
    ReadGridSettings(settings);
    return settings;
}

bool SaveVisualSettings(const GridSettings& settings, QString* why) {
    RegistryKey key;
    if (!key.Create(kTallyscopeKey)) {
        if (why)
            *why = key.ErrorString();
        return false;
    }
    key.BeginChanges();  // the thirteen values in one write
    for (const ColourValue& c : kColourValues)
        key.SetDWordValue(c.name, settings.*c.field);
    key.SetDWordValue(kStyleValue, settings.style);
    key.SetDWordValue(kScrollValue, settings.scroll);
    key.SetStringValue(kFontValue, settings.font);
    if (key.CommitChanges())
        return true;
    if (why)
        *why = key.ErrorString();
    return false;
}

std::string GridFontText(std::string_view face, int points, int weight, int italic) {
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, ",%i,%i,%i", points, weight, italic);
    return std::string(face) + numbers;
}

LogFont GridFontFromText(std::string_view text, const LogFont& guiFont, int dpiY) {
    LogFont font = guiFont;
    int size = 8;
    font.weight = 400;
    font.italic = 0;

    // A text without a comma (a face name alone, too) is not parsed at all.
    const std::size_t comma = text.find(',');
    if (comma != std::string_view::npos) {
        const std::string_view face = Trim(text.substr(0, comma));
        if (!face.empty())
            font.SetFaceName(face);
        std::string_view rest = text.substr(comma + 1);
        // Of two fields the second is the italic one: the size and weight fields come out
        // empty, because each needs a comma after it.
        if (!rest.empty()) {
            const std::string_view field = TakeLeadingField(rest);
            if (!field.empty())
                size = FieldValue(field);
        }
        if (!rest.empty()) {
            const std::string_view field = TakeLeadingField(rest);
            if (!field.empty())
                font.weight = FieldValue(field);
        }
        if (!rest.empty()) {
            const std::string_view field = TakeLastField(rest);
            // Kept in one byte, as the record's flag is.
            if (!field.empty())
                font.italic = static_cast<std::uint8_t>(FieldValue(field));
        }
    }
    font.height = -MulDivRounded(size, dpiY, 72);
    return font;
}

int PointsFromHeight(int height, int dpiY) {
    if (dpiY <= 0)
        return 0;
    return std::abs(MulDivRounded(height, 72, dpiY));
}

int HeightFromSizeText(std::string_view sizeText, int dpiY) {
    return -MulDivRounded(FieldValue(sizeText), dpiY, 72);
}

COLORREF MarkedCellColour(COLORREF invalidRows) {
    const auto reduce = [](int component, int by) { return component <= 30 ? 0 : component - by; };
    return Rgb(reduce(RedOf(invalidRows), 10), reduce(GreenOf(invalidRows), 30),
               reduce(BlueOf(invalidRows), 30));
}
