// The visual settings of the grids: thirteen values in the program's key, read afresh by each
// reader (nothing is cached), written all at once by the Visual Settings dialog.
//
// Headless: the system colours that some defaults name and the system GUI font that a font
// text starts from are handed in by the widget code, which takes them from the palette.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/GridTypes.h"

// The system colours that defaults may name, as they are at the moment of reading.
struct SystemColours {
    COLORREF window = Rgb(255, 255, 255);      // background of text windows
    COLORREF windowText = Rgb(0, 0, 0);        // text in them
    COLORREF buttonFace = Rgb(240, 240, 240);  // face of buttons and header cells
};

constexpr char kDefaultGridFont[] = "Tahoma,8,400,0";
constexpr COLORREF kDefaultSelBackColour = Rgb(240, 92, 92);
constexpr COLORREF kDefaultSelTextColour = Rgb(255, 255, 255);
constexpr COLORREF kDefaultLinesColour = Rgb(192, 192, 192);
constexpr COLORREF kDefaultInvalidColour = Rgb(250, 200, 220);
constexpr COLORREF kDefaultValidationErrorColour = Rgb(250, 150, 150);
constexpr COLORREF kDefaultValidationWarningColour = Rgb(255, 225, 140);
// What the Visual Settings dialog's Default button gives the invalid-rows colour: a lighter
// pink than the built-in default above.
constexpr COLORREF kDefaultButtonInvalidColour = Rgb(250, 220, 220);

// One field per stored value, named after it.
struct GridSettings {
    COLORREF backColour = 0;                         // "GridBackColor": normal cells
    COLORREF textColour = 0;                         // "GridTextColor"
    COLORREF headBackColour = 0;                     // "GridHeadBackColor": header cells
    COLORREF headTextColour = 0;                     // "GridHeadTextColor"
    COLORREF selBackColour = kDefaultSelBackColour;  // "GridSelBackColor": selected cells
    COLORREF selTextColour = kDefaultSelTextColour;  // "GridSelTextColor"
    COLORREF linesColour = kDefaultLinesColour;      // "GridLinesColor": "FLAT" lines
    COLORREF invalidColour = kDefaultInvalidColour;  // "GridInvalidColor": rows with errors
    // "GridValidationErrorColor", "GridValidationWarningColor": the cells a validation found
    // fault with
    COLORREF validationErrorColour = kDefaultValidationErrorColour;
    COLORREF validationWarningColour = kDefaultValidationWarningColour;
    std::uint32_t style = GRID_LINES_FLAT;           // "GridStyle", 0 to 3
    std::uint32_t scroll = GRID_SCROLL_SMOOTH;       // "GridScroll", 0 or 1
    std::string font = kDefaultGridFont;             // "GridFont": "face,points,weight,italic"
};

// The built-in defaults, with today's system colours.
GridSettings DefaultGridSettings(const SystemColours& system);

// Reads the stored values over `settings`: each value that is missing, unreadable or out of
// range leaves its field as it was. The key is never created here.
void ReadGridSettings(GridSettings& settings);

// The defaults, then the stored values over them: what every reader of the settings starts from.
GridSettings LoadGridSettings(const SystemColours& system);

// Writes all thirteen values in one rewrite of the key, creating it when needed. False when
// they could not be written (the key can be neither opened nor created, the disk is full):
// then the key is left as it was, and `why` (when given) says why, as
// RegistryKey::ErrorString() does.
bool SaveVisualSettings(const GridSettings& settings, QString* why = nullptr);

// The stored form of a font: "face,points,weight,italic".
std::string GridFontText(std::string_view face, int points, int weight, int italic);

// Turns a stored font text into a font record. `guiFont` is the system's GUI font (a
// default-constructed LogFont, Tahoma, when there is none); `dpiY` the vertical pixels per inch
// of the window the font is for. The record starts as the GUI font at 8 points, weight 400,
// upright. Only a text with a comma is parsed, each field trimmed, an empty field changing
// nothing:
//   face   the text before the first comma (cut to 31 characters);
//   size   the part of the rest before its next comma, empty when there is none;
//   weight the same on what follows;
//   italic the part of the rest after its next comma, or all of it without one, in a byte.
// So "Arial,10" is Arial at 8 points, italic 10. The height is -(points * dpiY / 72), rounded.
LogFont GridFontFromText(std::string_view text, const LogFont& guiFont, int dpiY);

// The size in points of a font record's height in pixels at `dpiY`: |height * 72 / dpiY|,
// halves rounded away from zero. So -15 pixels at 96 dpi (11.25 points) is 11.
int PointsFromHeight(int height, int dpiY);

// The height of a font record for a size text at `dpiY`: -(points * dpiY / 72), rounded, where
// points is the text's decimal value as atoi reads it (0 when it is no number, and a height of
// 0 asks for the default size).
int HeightFromSizeText(std::string_view sizeText, int dpiY);

// The colour of an invalid cell, from the colour of its row: red less 10, green and blue less
// 30 each, and any component of 30 or less becomes 0.
COLORREF MarkedCellColour(COLORREF invalidRows);
