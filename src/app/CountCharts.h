// The charts of the counts (check/LogCounts.h), each made for the look of the visual settings:
// QSOs per band (bars in frequency order), per mode (a bar per mode, its submodes in a lighter
// bar below it, most QSOs at the top), per year (bars, every year from the first QSO to the
// last) and per month (a line over the months, points shown while few). A click on a bar or
// on the line hands `onClick` the filter that shows the QSOs behind it (check/CountFilters.h);
// hovering shows the number.
#pragma once

#include <QSize>
#include <functional>
#include <string>

#include "app/ChartLook.h"
#include "check/LogCounts.h"

class QChart;
class QFont;

using FilterSink = std::function<void(const std::string& filter)>;

// Each returns a new chart that the caller owns (a QChartView takes it over).
QChart* MakeBandChart(const LogCounts& counts, const ChartLook& look, const FilterSink& onClick);
QChart* MakeModeChart(const LogCounts& counts, const ChartLook& look, const FilterSink& onClick);
QChart* MakeYearChart(const LogCounts& counts, const ChartLook& look, const FilterSink& onClick);
QChart* MakeMonthChart(const LogCounts& counts, const ChartLook& look, const FilterSink& onClick);

// The smallest size at which every bar of `chart` has room for its label in `font`: a
// height for horizontal bars, a width for upright ones (0 for the other side).
QSize MinimumChartSize(const QChart& chart, const QFont& font);

// The label of a band, mode or submode: its text, "(none)" for the empty one.
QString CountLabel(const std::string& text);
