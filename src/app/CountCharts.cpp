#include "app/CountCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCursor>
#include <QFontMetrics>
#include <QCategoryAxis>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "base/DisplayText.h"
#include "check/CountFilters.h"
#include "check/CountsTable.h"

namespace {

// More bars than these: the category labels stand upright, the bars lose their numbers.
constexpr int kLevelLabelBars = 16;
constexpr int kNumberedBars = 40;
// Up to these months the line shows a point for each.
constexpr int kMonthsWithPoints = 60;

struct Bar {
    QString label;
    int qsos = 0;
    std::string filter;
    bool light = false;  // of a second kind (a submode)
};

QString QsosText(const QString& label, int qsos) {
    return label + ": " + QString::number(qsos) + (qsos == 1 ? " QSO" : " QSOs");
}

void ShowNumber(bool status, const QString& text) {
    if (status)
        QToolTip::showText(QCursor::pos(), text);
    else
        QToolTip::hideText();
}

// A value axis from 0 to above `most`, its ticks on whole numbers 1, 2 or 5 times a power
// of ten apart, about five of them.
QValueAxis* CountAxis(int most) {
    auto* axis = new QValueAxis;
    double step = 1;  // 1, 2, 5, 10, 20, 50, ...
    for (int i = 0; most / step > 8; ++i)
        step *= i % 3 == 1 ? 2.5 : 2;
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    // Room above the highest bar for its number.
    axis->setRange(0, (std::floor(most / step) + 1) * step);
    axis->setLabelFormat("%d");
    axis->setTitleText("QSOs");
    return axis;
}

// Category labels are keys of their axis and must differ: a label met before gets invisible
// marks until it does.
QStringList UniqueLabels(const std::vector<Bar>& bars) {
    QStringList labels;
    std::set<QString> seen;
    for (const Bar& bar : bars) {
        QString label = bar.label;
        while (!seen.insert(label).second)
            label += QChar(0x200B);
        labels.append(label);
    }
    return labels;
}

// Upright bars from left to right, or horizontal ones from the top down: the category axis
// of horizontal bars begins at the bottom, so they are given to it the other way round.
QChart* MakeBarChart(const QString& title, std::vector<Bar> bars, bool horizontal,
                     const ChartLook& look, const FilterSink& onClick) {
    if (horizontal)
        std::reverse(bars.begin(), bars.end());
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    auto* set = new QBarSet("QSOs");
    set->setColor(look.bars);
    set->setBorderColor(look.bars);
    set->setSelectedColor(look.lightBars);
    set->setLabelColor(look.text);
    set->setLabelFont(look.font);
    int most = 0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        set->append(bars[i].qsos);
        most = std::max(most, bars[i].qsos);
        if (bars[i].light)
            set->selectBar(static_cast<int>(i));
    }
    QAbstractBarSeries* series = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                            : new QBarSeries;
    series->append(set);
    series->setBarWidth(0.7);
    const int count = static_cast<int>(bars.size());
    if (count <= kNumberedBars) {
        series->setLabelsVisible(true);
        series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        series->setLabelsPrecision(12);
    }
    chart->addSeries(series);

    auto* categories = new QBarCategoryAxis;
    categories->append(UniqueLabels(bars));
    categories->setTruncateLabels(false);
    QValueAxis* values = CountAxis(most);
    if (horizontal) {
        chart->addAxis(categories, Qt::AlignLeft);
        chart->addAxis(values, Qt::AlignBottom);
    } else {
        if (count > kLevelLabelBars)
            categories->setLabelsAngle(-90);
        chart->addAxis(categories, Qt::AlignBottom);
        chart->addAxis(values, Qt::AlignLeft);
    }
    series->attachAxis(categories);
    series->attachAxis(values);
    ApplyChartLook(*chart, look);

    std::vector<QString> numbers;
    std::vector<std::string> filters;
    for (const Bar& bar : bars) {
        numbers.push_back(QsosText(bar.label, bar.qsos));
        filters.push_back(bar.filter);
    }
    QObject::connect(set, &QBarSet::clicked, set, [filters, onClick](int index) {
        if (index >= 0 && index < static_cast<int>(filters.size()))
            onClick(filters[static_cast<std::size_t>(index)]);
    });
    QObject::connect(set, &QBarSet::hovered, set, [numbers](bool status, int index) {
        if (index >= 0 && index < static_cast<int>(numbers.size()))
            ShowNumber(status, numbers[static_cast<std::size_t>(index)]);
    });
    return chart;
}

// Which months of `months` get a label on the axis, and the label: every month of a year,
// every quarter of three years, every year of fifteen, every fifth or tenth year beyond.
QString MonthLabel(const std::vector<PeriodCount>& months, std::size_t index) {
    const PeriodCount& month = months[index];
    const QString name = QLocale::c().monthName(month.month, QLocale::ShortFormat);
    const std::size_t count = months.size();
    const bool first = index == 0;
    if (count <= 12)
        return first || month.month == 1 ? name + " " + QString::number(month.year) : name;
    if (count <= 36)
        return (month.month - 1) % 3 == 0 ? name + " " + QString::number(month.year) : QString();
    const int every = count <= 15 * 12 ? 1 : count <= 60 * 12 ? 5 : 10;
    return month.month == 1 && month.year % every == 0 ? QString::number(month.year) : QString();
}

}  // namespace

QSize MinimumChartSize(const QChart& chart, const QFont& font) {
    const int line = QFontMetrics(font).height() + 2;
    for (QAbstractSeries* series : chart.series()) {
        const auto* bars = qobject_cast<const QAbstractBarSeries*>(series);
        if (!bars || bars->barSets().isEmpty())
            continue;
        const int count = static_cast<int>(bars->barSets().front()->count());
        const int room = 8 * line;  // title, axis, numbers and margins
        return qobject_cast<const QHorizontalBarSeries*>(bars) ? QSize(0, count * line + room)
                                                               : QSize(count * line + room, 0);
    }
    return {0, 0};
}

QString CountLabel(const std::string& text) {
    return text.empty() ? QStringLiteral("(none)") : TextFromBytes(text);
}

QChart* MakeBandChart(const LogCounts& counts, const ChartLook& look, const FilterSink& onClick) {
    std::vector<Bar> bars;
    for (const BandCount& band : counts.bands)
        bars.push_back({CountLabel(band.band), band.qsos, BandFilterText(band), !band.adif});
    return MakeBarChart("QSOs per band", bars, false, look, onClick);
}

QChart* MakeModeChart(const LogCounts& counts, const ChartLook& look, const FilterSink& onClick) {
    std::vector<Bar> bars;
    for (const ModeCount& mode : counts.modes) {
        const QString label = CountLabel(mode.mode);
        bars.push_back({label, mode.qsos, ModeFilterText(mode)});
        // A mode whose QSOs all lack a submode shows no bar below it.
        if (mode.submodes.size() == 1 && mode.submodes.front().submode.empty())
            continue;
        for (const SubmodeCount& submode : mode.submodes)
            bars.push_back({label + " / " + CountLabel(submode.submode), submode.qsos,
                            SubmodeFilterText(mode, submode, counts.columns), true});
    }
    return MakeBarChart("QSOs per mode", bars, true, look, onClick);
}

QChart* MakeYearChart(const LogCounts& counts, const ChartLook& look, const FilterSink& onClick) {
    std::vector<Bar> bars;
    for (const PeriodCount& year : counts.years)
        bars.push_back({QString::number(year.year), year.qsos, YearFilterText(year.year)});
    return MakeBarChart("QSOs per year", bars, false, look, onClick);
}

QChart* MakeMonthChart(const LogCounts& counts, const ChartLook& look, const FilterSink& onClick) {
    auto* chart = new QChart;
    chart->setTitle("QSOs per month");
    chart->legend()->hide();
    auto* line = new QLineSeries;
    QPen pen(look.bars);
    pen.setWidthF(2);
    line->setPen(pen);
    line->setPointsVisible(counts.months.size() <= kMonthsWithPoints);
    int most = 0;
    for (std::size_t i = 0; i < counts.months.size(); ++i) {
        line->append(static_cast<qreal>(i), counts.months[i].qsos);
        most = std::max(most, counts.months[i].qsos);
    }
    chart->addSeries(line);

    // The months are 0, 1, 2, ... along the axis; some have a label at their place.
    auto* time = new QCategoryAxis;
    time->setTruncateLabels(false);
    time->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    time->setRange(-0.5, static_cast<qreal>(counts.months.size()) - 0.5);
    for (std::size_t i = 0; i < counts.months.size(); ++i) {
        const QString label = MonthLabel(counts.months, i);
        if (!label.isEmpty())
            time->append(label, static_cast<qreal>(i));
    }
    QValueAxis* values = CountAxis(most);
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    line->attachAxis(time);
    line->attachAxis(values);
    ApplyChartLook(*chart, look);

    std::vector<std::string> filters;
    std::vector<QString> numbers;
    for (const PeriodCount& month : counts.months) {
        filters.push_back(MonthFilterText(month.year, month.month));
        numbers.push_back(QsosText(QString::fromStdString(MonthText(month.year, month.month)),
                                   month.qsos));
    }
    // The month nearest to a point of the line.
    const int last = static_cast<int>(counts.months.size()) - 1;
    const auto monthAt = [last](const QPointF& point) {
        return static_cast<std::size_t>(std::clamp(static_cast<int>(std::lround(point.x())), 0, last));
    };
    QObject::connect(line, &QLineSeries::clicked, line, [filters, onClick, monthAt](const QPointF& p) {
        if (!filters.empty())
            onClick(filters[monthAt(p)]);
    });
    QObject::connect(line, &QLineSeries::hovered, line,
                     [numbers, monthAt](const QPointF& p, bool state) {
                         if (!numbers.empty())
                             ShowNumber(state, numbers[monthAt(p)]);
                     });
    return chart;
}
