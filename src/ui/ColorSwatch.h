// A swatch that shows one colour in a sunken frame and reports clicks: the colour fields of
// the Visual Settings dialog. It takes the keyboard focus (shown as a dotted frame inside it)
// so that Tab reaches it and Space opens its colour as a click does.
#pragma once

#include <QFrame>

#include "base/GridTypes.h"

class CColorSwatch : public QFrame {
    Q_OBJECT
public:
    explicit CColorSwatch(QWidget* parent = nullptr);

    // Stores the colour and repaints at once.
    void SetColor(COLORREF colour);
    COLORREF GetColor() const { return m_crColor; }

signals:
    // A left click inside the swatch, or Space while it has the focus.
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    COLORREF m_crColor = 0xFFFFFF;
    bool m_bPressed = false;
};
