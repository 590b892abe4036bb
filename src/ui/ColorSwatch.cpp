/*
 * Paints one colour inside a sunken panel and turns a left press and release, or Space, into
 * Clicked. The press sets m_bPressed; the release reads and clears it. Focus changes just schedule
 * a repaint, in which paintEvent draws the dotted frame or leaves it out.
 */
#include "ui/ColorSwatch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "grid/QtConversions.h"

CColorSwatch::CColorSwatch(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer erases the background first, so paintEvent has to cover the whole widget with
    // the frame and the fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CColorSwatch::SetColor(COLORREF colour) {
    m_crColor = colour;
    repaint();
}

void CColorSwatch::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);  // the sunken edge
    QPainter painter(this);
    const QRect inside = contentsRect();
    const QColor colour = QColorFromRef(m_crColor);
    painter.fillRect(inside, colour);
    if (hasFocus()) {
        // Dotted, in black or white, whichever stands out from the colour.
        QPen pen(colour.lightness() > 128 ? Qt::black : Qt::white, 1, Qt::DotLine);
        painter.setPen(pen);
        // drawRect's outline reaches one pixel past the width it is given, so a 20-pixel-wide
        // inside is outlined from pixel 1 to 18, one pixel in on both sides.
        painter.drawRect(inside.adjusted(1, 1, -2, -2));
    }
}

void CColorSwatch::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    m_bPressed = true;
    setFocus(Qt::MouseFocusReason);
}

void CColorSwatch::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QFrame::mouseReleaseEvent(event);
    // The release arrives here even after the mouse was dragged off, so leaving the swatch cancels
    // the click.
    const bool click = m_bPressed && rect().contains(event->position().toPoint());
    m_bPressed = false;
    if (click)
        emit Clicked();
}

void CColorSwatch::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier &&
        !event->isAutoRepeat()) {
        emit Clicked();
        return;
    }
    QFrame::keyPressEvent(event);  // Enter and Escape go on to the dialog
}

void CColorSwatch::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    update();
}

void CColorSwatch::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    update();
}
