/*
 * Renders a chart view to an image or an SVG document, which SaveChart writes to a file and
 * ChartMimeData packs together for the clipboard.
 */
#include "app/ChartExport.h"

#include <QBuffer>
#include <QChartView>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

QImage ChartImage(QChartView& view) {
    const qreal scale = view.devicePixelRatioF();
    // A 400 x 300 view at scale 1.5 gets 600 x 450 pixels.
    QImage image(view.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    view.render(&painter);
    return image;
}

QByteArray ChartSvg(QChartView& view) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(view.size());
    svg.setViewBox(QRect(QPoint(0, 0), view.size()));
    svg.setTitle(view.chart() ? view.chart()->title() : QString());
    {
        // The SVG is finished only when its painter ends, so this block closes before the buffer
        // is read.
        QPainter painter(&svg);
        painter.setRenderHint(QPainter::Antialiasing);
        view.render(&painter);
    }
    return buffer.data();
}

bool SaveChart(QChartView& view, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const bool written = path.endsWith(".svg", Qt::CaseInsensitive)
                             ? file.write(ChartSvg(view)) >= 0
                             : ChartImage(view).save(&file, "PNG");
    // Without a commit, QSaveFile drops what was written and leaves an existing file as it was.
    return written && file.commit();
}

QMimeData* ChartMimeData(QChartView& view) {
    auto* data = new QMimeData;
    data->setImageData(ChartImage(view));
    data->setData("image/svg+xml", ChartSvg(view));
    return data;
}
