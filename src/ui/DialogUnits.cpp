/*
 * Turns dialog units into pixels by measuring the font; MapDialogSize goes through MapDialogRect
 * with a zero origin.
 */
#include "ui/DialogUnits.h"

#include <QFontMetrics>
#include <QString>

namespace {

// value × base / divisor, rounded to the nearest whole number.
int Scale(int value, int base, int divisor) {
    const long long product = static_cast<long long>(value) * base;
    // Division truncates, so half the divisor is first added away from zero: 21 / 4 becomes 23 / 4
    // = 5, and -21 gives -5.
    return static_cast<int>((product >= 0 ? product + divisor / 2 : product - divisor / 2) /
                            divisor);
}

}  // namespace

QRect MapDialogRect(const QFont& font, const QRect& units) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // 52 letters over 26 is twice the average: 364 pixels give 14, then 15 / 2 = 7.
    const int baseX = (letters / 26 + 1) / 2;  // the average character width, rounded
    const int baseY = metrics.height();
    return QRect(Scale(units.x(), baseX, 4), Scale(units.y(), baseY, 8),
                 Scale(units.width(), baseX, 4), Scale(units.height(), baseY, 8));
}

QSize MapDialogSize(const QFont& font, int width, int height) {
    return MapDialogRect(font, QRect(0, 0, width, height)).size();
}
