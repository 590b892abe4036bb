// A progress bar that paints itself: a colour gradient across the bar and a centred text
// such as "42%".
#pragma once

#include <QProgressBar>
#include <string>
#include <vector>

#include "base/GridTypes.h"

// What the colour setters return: there is no previous colour to report.
constexpr COLORREF CLR_DEFAULT = 0xFF000000u;

// Text style bits of the bar.
constexpr unsigned PBS_SHOW_PERCENT = 0x0100;  // show the percentage
constexpr unsigned PBS_TEXT_BITS = 0x0300;

// One band of a gradient: pixels left to right (not included), in one colour.
struct GradientBand {
    int left;
    int right;
    COLORREF colour;
};

// The gradient across `stops` over `width` pixels. The width is split into stops − 1 equal
// segments, segment k running from stop k to stop k + 1. A segment from colour A to colour B
// has as many bands as the largest channel difference, at most its width and at least 1;
// band i of n covers start + i × w / n to start + (i + 1) × w / n and has, per channel,
// A + (B − A) × i / n, cut toward zero. A single stop is one solid band.
std::vector<GradientBand> GradientBands(int width, const std::vector<COLORREF>& stops);

// The colour the gradient has at x (0 <= x < width).
COLORREF GradientColourAt(int x, int width, const std::vector<COLORREF>& stops);

// The bar's text: `format` with each %d (or %i) replaced by `value` and each %% by a percent
// sign; nothing else in it is read, so no format can ask for more than the one value.
std::string FormatBarText(const std::string& format, int value);

class CTextProgressCtrl : public QProgressBar {
    Q_OBJECT

public:
    explicit CTextProgressCtrl(QWidget* parent = nullptr);

    // The gradient runs from crFirst at the left edge to crSecond at the right edge;
    // crSecond 0 makes the bar one solid colour. Returns CLR_DEFAULT.
    COLORREF SetBarColour(COLORREF crFirst, COLORREF crSecond = 0);
    // The colour outside the bar. Returns CLR_DEFAULT.
    COLORREF SetBkColour(COLORREF crBackground);
    void SetTextColours(COLORREF crOnBar, COLORREF crOnBackground);
    // Clears the text bits, then sets `style` and makes `format` the text format; an empty
    // format or a zero style leaves no text.
    void SetTextFormat(const std::string& format, unsigned style);

    // Position changes as a standard progress control makes them. Each returns the previous
    // position (SetStep: the previous step). SetPos keeps the position within the range;
    // StepIt starts over from the other end when it passes an end.
    int SetPos(int position);
    int DeltaPos(int delta);
    int SetStep(int step);
    int StepIt();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawBar(QPainter& painter, const QRect& inner, int barWidth) const;
    void DrawBarText(QPainter& painter, const QRect& inner, const QRect& bar) const;

    std::vector<COLORREF> m_crBarColours;  // the gradient's stops, left to right
    COLORREF m_crBackground;
    COLORREF m_crTextOnBar;
    COLORREF m_crTextOnBackground;
    int m_nStep = 10;
    unsigned m_nTextStyle = 0;
    std::string m_strTextFormat;
};
