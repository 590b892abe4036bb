/*
 * Splits a cell's text into the lines it shows and measures the widest of them, so the width
 * follows the same line rules as CellLines.
 */
#include "grid/CellText.h"

#include <algorithm>

#include "base/DisplayText.h"
#include "base/GridTypes.h"

QStringList CellLines(const QString& text, std::uint32_t format) {
    QString shown = text;
    if (shown.contains(QLatin1Char('\t'))) shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (!shown.contains(QLatin1Char('\n'))) return {shown};
    // Done before the single-line case, so that "a\r\nb" becomes "a b" with no CR left.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (format & DT_SINGLELINE) return {shown.replace(QLatin1Char('\n'), QLatin1Char(' '))};
    return shown.split(QLatin1Char('\n'));
}

int CellTextExtent(const QFontMetrics& metrics, std::string_view bytes, std::uint32_t format) {
    int widest = 0;
    for (const QString& line : CellLines(TextFromBytes(bytes), format))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}
