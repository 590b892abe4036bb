/*
 * Turns the stored grid settings into the colours and fonts of the charts, and puts them on a
 * chart. LoadChartLook reads the settings afresh at each call, so a later change shows only in a
 * look loaded after it. ApplyChartLook reaches only the axes attached when it is called.
 */
#include "app/ChartLook.h"

#include <QAbstractAxis>
#include <QChart>
#include <QLegend>
#include <QWidget>

#include "grid/QtConversions.h"
#include "settings/GridSettings.h"
#include "ui/SystemLook.h"

namespace {

// `share` is the part of `a`: 0.5 of 255 and 0 gives 127, as the fraction is cut off. Alpha is not
// mixed; the result is opaque.
QColor Mix(const QColor& a, const QColor& b, double share) {
    const auto mix = [share](int x, int y) { return static_cast<int>(x * share + y * (1 - share)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

}  // namespace

ChartLook LoadChartLook(const QWidget& widget) {
    const GridSettings settings = LoadGridSettings(SystemColoursOf(widget.palette()));
    const int dpiY = widget.logicalDpiY();
    ChartLook look;
    look.back = QColorFromRef(settings.backColour);
    look.text = QColorFromRef(settings.textColour);
    look.lines = QColorFromRef(settings.linesColour);
    look.bars = QColorFromRef(settings.selBackColour);
    look.lightBars = Mix(look.bars, look.back, 0.5);
    look.headBack = QColorFromRef(settings.headBackColour);
    look.headText = QColorFromRef(settings.headTextColour);
    look.selectionBack = look.bars;
    look.selectionText = QColorFromRef(settings.selTextColour);
    look.font = FontFromLogFont(GridFontFromText(settings.font, SystemGuiLogFont(dpiY), dpiY));
    look.titleFont = look.font;
    look.titleFont.setBold(true);
    // pointSizeF() is -1 for a font sized in pixels, which is then scaled in pixels: 10 pt becomes
    // 12.5 pt, 13 px becomes 16 px.
    if (look.font.pointSizeF() > 0)
        look.titleFont.setPointSizeF(look.font.pointSizeF() * 1.25);
    else
        look.titleFont.setPixelSize(look.font.pixelSize() * 5 / 4);
    return look;
}

void ApplyChartLook(QChart& chart, const ChartLook& look) {
    chart.setBackgroundBrush(look.back);
    chart.setBackgroundPen(Qt::NoPen);
    // Lets the chart's own ground show behind the bars too.
    chart.setPlotAreaBackgroundVisible(false);
    chart.setTitleFont(look.titleFont);
    chart.setTitleBrush(look.text);
    chart.legend()->setFont(look.font);
    chart.legend()->setLabelColor(look.text);
    for (QAbstractAxis* axis : chart.axes()) {
        axis->setLabelsFont(look.font);
        axis->setLabelsColor(look.text);
        axis->setTitleFont(look.font);
        axis->setTitleBrush(look.text);
        axis->setLinePenColor(look.text);
        axis->setGridLineColor(look.lines);
        axis->setMinorGridLineColor(look.lines);
    }
}
