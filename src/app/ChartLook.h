// What the Charts window takes from the visual settings, read as it fills its pages: the
// normal cells' back and text colours for the charts' ground and writing, the grid lines'
// colour for their grid, the selection's colour for the bars (a lighter shade of it for a
// second kind of bar), the header cells' colours for the DXCC matrix's headers, and the grid
// font for every text (a size larger and bold for a title).
#pragma once

#include <QColor>
#include <QFont>

class QChart;
class QWidget;

struct ChartLook {
    QColor back;
    QColor text;
    QColor lines;
    QColor bars;
    QColor lightBars;  // the bars mixed half with the ground
    QColor headBack;
    QColor headText;
    QColor selectionBack;
    QColor selectionText;
    QFont font;
    QFont titleFont;
};

// The settings as they are stored now, for charts shown in `widget`.
ChartLook LoadChartLook(const QWidget& widget);

// Ground, title, legend and every axis of `chart` (call it after the axes are attached).
void ApplyChartLook(QChart& chart, const ChartLook& look);
