// Whether a widget, as it paints itself, shows an image pixel for pixel somewhere.
#pragma once

#include <QImage>
#include <QWidget>

inline bool ShowsImage(QWidget& widget, const QImage& image) {
    const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage wanted = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y + wanted.height() <= shown.height(); ++y)
        for (int x = 0; x + wanted.width() <= shown.width(); ++x)
            if (shown.copy(x, y, wanted.width(), wanted.height()) == wanted)
                return true;
    return false;
}
