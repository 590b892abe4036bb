/*
 * A label that acts as a link by restyling itself: hovering toggles the font's underline, and a
 * click opens the address and switches to the visited colour for good.
 */
#include "app/LinkLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>

CLinkLabel::CLinkLabel(const QString& text, const QUrl& url, const QString& toolTip,
                       QWidget* parent)
    : QLabel(text, parent), m_url(url) {
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setToolTip(toolTip);
    UpdateColour();
}

void CLinkLabel::enterEvent(QEnterEvent* event) {
    SetUnderline(true);
    QLabel::enterEvent(event);
}

void CLinkLabel::leaveEvent(QEvent* event) {
    SetUnderline(false);
    QLabel::leaveEvent(event);
}

void CLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Qt sends the release to the label that took the press, so letting go outside cancels the
    // click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    QDesktopServices::openUrl(m_url);
    m_bVisited = true;
    UpdateColour();
}

void CLinkLabel::SetUnderline(bool on) {
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

void CLinkLabel::UpdateColour() {
    QPalette p = palette();
    // Only WindowText is overwritten; both link roles stay intact for the next call.
    p.setColor(QPalette::WindowText, p.color(m_bVisited ? QPalette::LinkVisited : QPalette::Link));
    setPalette(p);
}
