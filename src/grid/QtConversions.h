// The plain records of the grid as Qt types, for the widgets that draw them.
#pragma once

#include <QColor>
#include <QFont>

#include "base/GridTypes.h"

inline QColor QColorFromRef(COLORREF colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

inline COLORREF RefFromQColor(const QColor& colour) {
    return Rgb(colour.red(), colour.green(), colour.blue());
}

// A font as the logical record describes it. A negative height is the character height in
// pixels, a positive one the cell height (characters plus internal leading); 0 keeps the
// default size. Kerning and, where the script allows, ligatures stay off, as in the system's
// own text drawing: a text is as wide as its characters' advances, which the column
// auto-sizing and the drawing of plain texts rely on.
QFont FontFromLogFont(const LogFont& logFont);
