/*
 * Connects QImage with the 24-bit pixel blending, and asks the widget style for tool-button
 * backgrounds. A themed look is made by filling an image, drawing the panel on it and then
 * blending the picture over that, since each step builds on the pixels already there. Neither
 * function keeps state between calls.
 */
#include "ui/PngPainting.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QWidget>
#include <algorithm>

#include "images/AlphaBlend.h"

void AlphaBlendImage(QImage& target, int x, int y, int width, int height, const PngImage& image) {
    width = std::min(width, image.Width());
    height = std::min(height, image.Height());
    if (width <= 0 || height <= 0)
        return;

    // Parts of the rectangle outside the target come out of copy() as zero pixels; the painter
    // below clips them away again.
    QImage section = target.copy(x, y, width, height).convertToFormat(QImage::Format_RGB888);
    PixelBuffer24 pixels{section.bits(), section.width(), section.height(),
                         static_cast<int>(section.bytesPerLine())};
    AlphaBlendImage(pixels, 0, 0, width, height, image);

    QPainter painter(&target);
    // The section already holds the blended result, so it replaces the target's pixels instead of
    // being composed with them a second time.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(x, y, section);
}

void DrawToolButtonPanel(QImage& target, const QRect& rect, ToolPanelState state,
                         const QWidget* widget) {
    QStyleOptionToolButton option;
    if (widget)
        option.initFrom(widget);
    option.rect = rect;
    option.subControls = QStyle::SC_ToolButton;
    option.features = QStyleOptionToolButton::None;
    option.toolButtonStyle = Qt::ToolButtonIconOnly;
    // Assigned, not added: this drops the flags that initFrom() took from the widget, such as
    // enabled, focus and hover, so the flags depend on `state` alone.
    option.state = QStyle::State_AutoRaise;
    switch (state) {
        case ToolPanelState::Normal:
            option.state |= QStyle::State_Enabled;
            break;
        case ToolPanelState::Hot:
            option.state |= QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Raised;
            break;
        case ToolPanelState::Pressed:
            option.state |= QStyle::State_Enabled | QStyle::State_Sunken;
            option.activeSubControls = QStyle::SC_ToolButton;
            break;
        case ToolPanelState::Disabled:
            break;
    }
    QStyle* style = widget ? widget->style() : QApplication::style();
    QPainter painter(&target);
    style->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, widget);
}
