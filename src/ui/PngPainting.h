// The image operations on Qt pixels: PngImage blending onto a QImage, and the style's
// toolbar-button background that themed looks are drawn on.
#pragma once

#include <QImage>
#include <QRect>

#include "images/PngImage.h"

class QWidget;

// As AlphaBlendImage on a PixelBuffer24: the covered part of `target` is copied into a
// 24-bit section, blended there and copied back, whatever the target's format.
void AlphaBlendImage(QImage& target, int x, int y, int width, int height, const PngImage& image);

enum class ToolPanelState { Normal, Hot, Pressed, Disabled };

// Draws the current style's background of a toolbar button in `state` over `rect` of
// `target`, as the style draws it for its own auto-raised tool buttons (most styles draw
// nothing for the normal and disabled states).
void DrawToolButtonPanel(QImage& target, const QRect& rect, ToolPanelState state,
                         const QWidget* widget);
