#include "app/TextProgressCtrl.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cstdlib>

namespace {

QColor ToQColor(COLORREF colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

COLORREF ToColorRef(const QColor& colour) {
    return Rgb(colour.red(), colour.green(), colour.blue());
}

// Bands of one segment of `width` pixels from `start`, colour `from` to colour `to`.
void AppendSegment(int start, int width, COLORREF from, COLORREF to,
                   std::vector<GradientBand>& bands) {
    const int dr = RedOf(to) - RedOf(from);
    const int dg = GreenOf(to) - GreenOf(from);
    const int db = BlueOf(to) - BlueOf(from);
    int count = std::max({std::abs(dr), std::abs(dg), std::abs(db)});
    count = std::max(1, std::min(count, width));
    for (int i = 0; i < count; ++i) {
        // C++ integer division cuts toward zero, as the colours must be cut.
        bands.push_back({start + i * width / count, start + (i + 1) * width / count,
                         Rgb(RedOf(from) + dr * i / count, GreenOf(from) + dg * i / count,
                             BlueOf(from) + db * i / count)});
    }
}

// The bar's share of `width` at `position`, and the percentage, both cut to whole numbers.
// An empty range has no bar.
int Share(int amount, int position, int minimum, int maximum) {
    if (maximum <= minimum)
        return 0;
    return static_cast<int>(static_cast<double>(amount) * (position - minimum) /
                            (maximum - minimum));
}

}  // namespace

std::vector<GradientBand> GradientBands(int width, const std::vector<COLORREF>& stops) {
    std::vector<GradientBand> bands;
    if (stops.empty() || width <= 0)
        return bands;
    if (stops.size() == 1) {
        bands.push_back({0, width, stops[0]});
        return bands;
    }
    const int segments = static_cast<int>(stops.size()) - 1;
    for (int k = 0; k < segments; ++k) {
        const int start = k * width / segments;
        const int end = (k + 1) * width / segments;
        AppendSegment(start, end - start, stops[k], stops[k + 1], bands);
    }
    return bands;
}

COLORREF GradientColourAt(int x, int width, const std::vector<COLORREF>& stops) {
    for (const GradientBand& band : GradientBands(width, stops))
        if (x >= band.left && x < band.right)
            return band.colour;
    return Rgb(0, 0, 0);
}

std::string FormatBarText(const std::string& format, int value) {
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (format[i] == '%' && (next == 'd' || next == 'i')) {
            text += std::to_string(value);
            ++i;
        } else if (format[i] == '%' && next == '%') {
            text += '%';
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

CTextProgressCtrl::CTextProgressCtrl(QWidget* parent)
    : QProgressBar(parent),
      m_crBarColours(2, ToColorRef(palette().color(QPalette::Highlight))),
      m_crBackground(ToColorRef(palette().color(QPalette::Button))),
      m_crTextOnBar(ToColorRef(palette().color(QPalette::HighlightedText))),
      m_crTextOnBackground(ToColorRef(palette().color(QPalette::ButtonText))) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // painting covers the whole control
    setTextVisible(false);                  // the text is ours
    setValue(0);                            // the base starts outside its range
}

COLORREF CTextProgressCtrl::SetBarColour(COLORREF crFirst, COLORREF crSecond) {
    m_crBarColours = {crFirst, crSecond != 0 ? crSecond : crFirst};
    update();
    return CLR_DEFAULT;
}

COLORREF CTextProgressCtrl::SetBkColour(COLORREF crBackground) {
    m_crBackground = crBackground;
    update();
    return CLR_DEFAULT;
}

void CTextProgressCtrl::SetTextColours(COLORREF crOnBar, COLORREF crOnBackground) {
    m_crTextOnBar = crOnBar;
    m_crTextOnBackground = crOnBackground;
    update();
}

void CTextProgressCtrl::SetTextFormat(const std::string& format, unsigned style) {
    m_nTextStyle &= ~PBS_TEXT_BITS;
    if (format.empty() || style == 0) {
        m_strTextFormat.clear();
    } else {
        m_nTextStyle |= style;
        m_strTextFormat = format;
    }
    update();
}

int CTextProgressCtrl::SetPos(int position) {
    const int previous = value();
    // The base would repaint at once whenever its text changes: a job reports up to a hundred
    // positions a pass, each waiting for the GUI thread, and the bar is painted with the next
    // frame just as well.
    setUpdatesEnabled(false);
    setValue(std::clamp(position, minimum(), maximum()));
    setUpdatesEnabled(true);
    update();  // the base repaints only for changes it can see in its own drawing
    return previous;
}

int CTextProgressCtrl::DeltaPos(int delta) {
    return SetPos(value() + delta);
}

int CTextProgressCtrl::SetStep(int step) {
    const int previous = m_nStep;
    m_nStep = step;
    return previous;
}

int CTextProgressCtrl::StepIt() {
    const int span = maximum() - minimum();
    int next = value() + m_nStep;
    if (span > 0 && next > maximum())
        next = minimum() + (next - minimum()) % span;
    if (span > 0 && next < minimum())
        next = maximum() - (maximum() - next) % span;
    return SetPos(next);
}

void CTextProgressCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect inner = rect();
    painter.fillRect(inner, ToQColor(m_crBackground));

    const int position = value();
    if (position < minimum() || position > maximum())
        return;  // only the background

    const int barWidth = Share(inner.width(), position, minimum(), maximum());
    DrawBar(painter, inner, barWidth);
    DrawBarText(painter, inner, QRect(inner.left(), inner.top(), barWidth, inner.height()));
}

void CTextProgressCtrl::DrawBar(QPainter& painter, const QRect& inner, int barWidth) const {
    // The colours belong to the positions in the control, whatever the bar's length: only
    // the bands under the bar are painted, the last one cut at the bar's end.
    for (const GradientBand& band : GradientBands(inner.width(), m_crBarColours)) {
        if (band.left >= barWidth)
            break;
        const int right = std::min(band.right, barWidth);
        painter.fillRect(inner.left() + band.left, inner.top(), right - band.left, inner.height(),
                         ToQColor(band.colour));
    }
}

void CTextProgressCtrl::DrawBarText(QPainter& painter, const QRect& inner, const QRect& bar) const {
    if (!(m_nTextStyle & PBS_SHOW_PERCENT))
        return;
    const std::string format = m_strTextFormat.empty() ? "%d%%" : m_strTextFormat;
    const int percent = Share(100, value(), minimum(), maximum());
    const QString text = QString::fromStdString(FormatBarText(format, percent));

    painter.setFont(font());
    if (m_crTextOnBar == m_crTextOnBackground) {
        painter.setPen(ToQColor(m_crTextOnBar));
        painter.drawText(inner, Qt::AlignCenter, text);
        return;
    }
    painter.save();
    painter.setClipRect(bar);
    painter.setPen(ToQColor(m_crTextOnBar));
    painter.drawText(inner, Qt::AlignCenter, text);
    painter.setClipRegion(QRegion(inner).subtracted(QRegion(bar)));
    painter.setPen(ToQColor(m_crTextOnBackground));
    painter.drawText(inner, Qt::AlignCenter, text);
    painter.restore();
}
