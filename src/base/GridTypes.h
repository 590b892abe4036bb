// Plain records shared by every grid: colours, fonts, line styles, text formats.
// Converted to Qt types only at the widget edge.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A colour as 0x00BBGGRR: red in the lowest byte, blue in the third, the top byte 0.
using COLORREF = std::uint32_t;

// In a cell, this value means "no colour of its own: paint with the default cell's".
constexpr COLORREF CLR_NO_COLOUR = 0xFF000000u;

constexpr COLORREF Rgb(int red, int green, int blue) {
    return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

// A logical font record: what a stored font text turns into before it becomes a QFont.
struct LogFont {
    static constexpr std::size_t kFaceSize = 32;  // 31 characters and the terminating zero

    std::int32_t height = -11;  // negative: character height in pixels
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 400;  // 400 normal, 700 bold
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 2;            // proof quality
    std::uint8_t pitchAndFamily = 0x12;  // variable pitch, Swiss family
    char faceName[kFaceSize] = "Tahoma";

    // Stores at most 31 bytes of the name; a longer name is cut there.
    void SetFaceName(std::string_view face) {
        const std::size_t n = face.size() < kFaceSize - 1 ? face.size() : kFaceSize - 1;
        std::memcpy(faceName, face.data(), n);
        faceName[n] = '\0';
    }
    std::string FaceName() const { return std::string(faceName); }

    friend bool operator==(const LogFont& a, const LogFont& b) {
        return a.height == b.height && a.width == b.width && a.escapement == b.escapement &&
               a.orientation == b.orientation && a.weight == b.weight && a.italic == b.italic &&
               a.underline == b.underline && a.strikeOut == b.strikeOut &&
               a.charSet == b.charSet && a.outPrecision == b.outPrecision &&
               a.clipPrecision == b.clipPrecision && a.quality == b.quality &&
               a.pitchAndFamily == b.pitchAndFamily &&
               std::strncmp(a.faceName, b.faceName, kFaceSize) == 0;
    }
    friend bool operator!=(const LogFont& a, const LogFont& b) { return !(a == b); }
};

// Line styles. Any other value draws no lines.
enum GridLineStyle : int {
    GRID_LINES_NONE = 0,
    GRID_LINES_FLAT = 1,
    GRID_LINES_INSET = 2,
    GRID_LINES_RAISED = 3,
};

// Which lines a style draws.
enum GridLineDirections : int {
    GRID_LINES_HORZ = 1,
    GRID_LINES_VERT = 2,
    GRID_LINES_BOTH = 3,
};

// Horizontal scroll modes.
enum GridScrollMode : int {
    GRID_SCROLL_SMOOTH = 0,
    GRID_SCROLL_BY_CELLS = 1,
};

// Which rows auto-sizing measures.
enum GridAutoSizeStyle : int {
    GVS_HEADER = 1,  // the fixed rows
    GVS_DATA = 2,    // the other rows
    GVS_BOTH = 3,    // all rows
};

// The four default cells of a grid.
enum class DefaultCellKind : int {
    Normal = 0,       // cells outside the fixed rows and columns
    FixedRow = 1,     // cells in a fixed row only
    FixedColumn = 2,  // cells in a fixed column only
    FixedBoth = 3,    // cells in a fixed row and a fixed column
};
constexpr int kDefaultCellKinds = 4;

struct DefaultCellStyle {
    LogFont font;
    COLORREF textColour = Rgb(0, 0, 0);
    COLORREF backColour = Rgb(255, 255, 255);
};

// Text format flags of a column's cells (the values of the classic text-drawing flags).
enum CellTextFormat : std::uint32_t {
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_NOPREFIX = 0x0800,
    DT_END_ELLIPSIS = 0x8000,
};
