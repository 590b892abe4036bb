/*
 * Measures every printable ASCII character once per font, so that later bounds need only additions
 * or one multiplication and no font metrics.
 */
#include "grid/TextWidthBound.h"

#include <QFontMetricsF>
#include <algorithm>

TextWidthBound::TextWidthBound(const QFont& font) {
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (int ch = kFirst; ch <= kLast; ++ch) {
        m_advance[ch - kFirst] = metrics.horizontalAdvance(QChar(ch));
        widest = std::max(widest, m_advance[ch - kFirst]);
    }
    m_perByte = std::max({widest, metrics.maxWidth(), 2 * metrics.height()});
}
