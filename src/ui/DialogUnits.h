// Dialog layouts given in dialog units, as the program's dialog templates are.
#pragma once

#include <QFont>
#include <QRect>

// Dialog units to pixels for a dialog that uses `font`: a horizontal unit is a quarter of the
// font's average character width, a vertical unit an eighth of its height, so a layout keeps
// its proportions with any font.
QRect MapDialogRect(const QFont& font, const QRect& units);

// The size of width x height dialog units in pixels.
QSize MapDialogSize(const QFont& font, int width, int height);
