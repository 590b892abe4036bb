// A text that opens a web or mail address with the desktop's handler when clicked: hand
// cursor, underlined while the mouse is over it, link colours of the palette.
#pragma once

#include <QLabel>
#include <QUrl>

class CLinkLabel : public QLabel {
    Q_OBJECT
public:
    CLinkLabel(const QString& text, const QUrl& url, const QString& toolTip,
               QWidget* parent = nullptr);

    QUrl Url() const { return m_url; }
    bool IsVisited() const { return m_bVisited; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetUnderline(bool on);
    void UpdateColour();

    QUrl m_url;
    bool m_bVisited = false;
};
