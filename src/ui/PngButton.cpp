#include "ui/PngButton.h"

#include <QPainter>
#include <optional>

#include "images/PngImage.h"
#include "ui/PngPainting.h"

namespace {

// How long the pointer must rest on the button before it counts as hovering.
constexpr int kHoverMilliseconds = 10;

}  // namespace

CPngButton::CPngButton(QWidget* parent) : QPushButton(parent) {
    // Enter must not press the button: in a dialog it would otherwise become the default.
    setAutoDefault(false);
    setMouseTracking(true);
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(kHoverMilliseconds);
    connect(&m_hoverTimer, &QTimer::timeout, this, &CPngButton::OnMouseHover);
}

bool CPngButton::SetImage(int id) {
    std::optional<PngImage> normal = LoadPngResource(id, PNG_NORMAL);
    if (!normal)
        return false;

    m_nImageWidth = normal->Width();
    m_nImageHeight = normal->Height();
    const QColor face = palette().color(QPalette::Button);
    QImage blank(m_nImageWidth, m_nImageHeight, QImage::Format_RGB32);
    blank.fill(face);
    m_bmpNormal = m_bmpHot = m_bmpDisabled = m_bmpPressed = blank;
    // The themed background starts 4 pixels right of and below the look's corner.
    const QRect panel(4, 4, m_nImageWidth, m_nImageHeight);

    DrawToolButtonPanel(m_bmpNormal, panel, ToolPanelState::Normal, this);
    AlphaBlendImage(m_bmpNormal, 0, 0, m_nImageWidth, m_nImageHeight, *normal);

    if (std::optional<PngImage> dimmed = LoadPngResource(id, PNG_DIMMED)) {
        AlphaBlendImage(m_bmpHot, 0, 0, m_nImageWidth, m_nImageHeight, *dimmed);
        // Pressed: the picture moves one pixel right and down.
        AlphaBlendImage(m_bmpPressed, 1, 1, m_nImageWidth, m_nImageHeight, *dimmed);
    }
    if (std::optional<PngImage> grey = LoadPngResource(id, PNG_GREY)) {
        DrawToolButtonPanel(m_bmpDisabled, panel, ToolPanelState::Disabled, this);
        AlphaBlendImage(m_bmpDisabled, 0, 0, m_nImageWidth, m_nImageHeight, *grey);
    }
    update();
    return true;
}

void CPngButton::SetTooltip(const QString& text) {
    setToolTip(text);
}

const QImage& CPngButton::CurrentLook() const {
    if (isDown())
        return m_bmpPressed;
    if (!isEnabled())
        return m_bmpDisabled;
    if (hasFocus() || m_bHover)
        return m_bmpHot;
    return m_bmpNormal;
}

void CPngButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const QImage& look = CurrentLook();
    if (look.isNull())
        return;
    // Centred; an image larger than the button is cut at its edges.
    painter.drawImage((width() - m_nImageWidth) / 2, (height() - m_nImageHeight) / 2, look);
}

void CPngButton::mouseMoveEvent(QMouseEvent* event) {
    // Hovering is reported once the pointer has rested for a moment: every move restarts the
    // wait until then.
    if (!m_bHover)
        m_hoverTimer.start();
    QPushButton::mouseMoveEvent(event);
}

void CPngButton::OnMouseHover() {
    m_bHover = true;
    update();
}

void CPngButton::leaveEvent(QEvent* event) {
    m_hoverTimer.stop();
    m_bHover = false;
    update();
    QPushButton::leaveEvent(event);
}
