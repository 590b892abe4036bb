// A chart as a picture: saved as PNG or SVG (by the file name's suffix), or put on the
// clipboard as both, so a paste into a document or an image program takes the kind it can
// use. The picture is the chart as its view shows it, at the view's size.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QChartView;
class QMimeData;

// The chart at the view's size in device pixels (the screen's scale).
QImage ChartImage(QChartView& view);
QByteArray ChartSvg(QChartView& view);

// False when the file cannot be written. A name that ends in ".svg" (in any case) gets SVG,
// any other PNG.
bool SaveChart(QChartView& view, const QString& path);

// A new clipboard content: the image, and the SVG as image/svg+xml.
QMimeData* ChartMimeData(QChartView& view);
