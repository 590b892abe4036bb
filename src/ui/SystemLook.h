// What the visual settings take from the desktop at the moment they are read: the system
// colours that some defaults name, and the GUI font that a stored font text starts from.
#pragma once

#include <QPalette>

#include "base/GridTypes.h"
#include "settings/GridSettings.h"

// Window, window-text and button-face colours of a palette.
SystemColours SystemColoursOf(const QPalette& palette);

// The application's GUI font as a font record, its height in pixels at `dpiY`.
LogFont SystemGuiLogFont(int dpiY);
