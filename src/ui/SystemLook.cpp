/*
 * Converts Qt's palette and application font into the colour and font records of the grid
 * settings, reading them afresh on each call.
 */
#include "ui/SystemLook.h"

#include <QApplication>
#include <QFont>
#include <cmath>

namespace {

COLORREF ColourRef(const QColor& c) {
    return Rgb(c.red(), c.green(), c.blue());
}

}  // namespace

SystemColours SystemColoursOf(const QPalette& palette) {
    // The active colour group is named below so that the result is the same while the window is
    // inactive.
    SystemColours colours;
    // The background and text of text windows are the palette's base and text roles.
    colours.window = ColourRef(palette.color(QPalette::Active, QPalette::Base));
    colours.windowText = ColourRef(palette.color(QPalette::Active, QPalette::Text));
    colours.buttonFace = ColourRef(palette.color(QPalette::Active, QPalette::Button));
    return colours;
}

LogFont SystemGuiLogFont(int dpiY) {
    const QFont font = QApplication::font();
    LogFont logFont;
    logFont.SetFaceName(font.family().toUtf8().toStdString());
    // A font sized in points has a pixelSize() of -1 and takes the second branch: 10 points at 96
    // dpi is 13.33, rounded and stored as -13. With neither size, the record keeps its initial
    // height.
    if (font.pixelSize() > 0)
        logFont.height = -font.pixelSize();
    else if (font.pointSizeF() > 0)
        logFont.height = -static_cast<int>(std::lround(font.pointSizeF() * dpiY / 72.0));
    logFont.weight = font.weight();  // the same 100-900 scale
    logFont.italic = font.italic() ? 1 : 0;
    logFont.underline = font.underline() ? 1 : 0;
    logFont.strikeOut = font.strikeOut() ? 1 : 0;
    return logFont;
}
