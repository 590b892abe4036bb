// A push button that shows a PNG resource with a transparent background, in four looks:
// normal, hot (pointer resting on it, or keyboard focus), pressed and disabled.
#pragma once

#include <QImage>
#include <QPushButton>
#include <QString>
#include <QTimer>

class CPngButton : public QPushButton {
    Q_OBJECT

public:
    explicit CPngButton(QWidget* parent = nullptr);

    // Builds the four looks from PNG resource `id`. False when the image cannot be loaded;
    // the button then keeps the looks it had (none at first: it paints only its background).
    bool SetImage(int id);
    void SetTooltip(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void OnMouseHover();
    const QImage& CurrentLook() const;

    QImage m_bmpNormal;
    QImage m_bmpHot;
    QImage m_bmpDisabled;
    QImage m_bmpPressed;
    bool m_bHover = false;  // the pointer has rested on the button; cleared when it leaves
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    QTimer m_hoverTimer;  // runs while the pointer moves over the button before it rests
};
