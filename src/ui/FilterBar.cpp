/*
 * Edits a filter text and a column choice and reports both through one signal, FilterChanged,
 * after which a listener can read FilterText and ChosenField. Its verdict comes back through
 * ShowRefusal or ShowAccepted, which set or clear m_strRefusal, the label and the red text. Key
 * presses in both boxes and resizes of the label pass through eventFilter, which deals with
 * Escape, Enter and cutting the reason to fit.
 */
#include "ui/FilterBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "base/DisplayText.h"

namespace {

constexpr char kAllColumns[] = "All columns";

}  // namespace

CFilterBar::CFilterBar(QWidget* parent)
    : QWidget(parent), m_text(new QLineEdit(this)), m_columns(new QComboBox(this)),
      m_message(new QLabel(this)) {
    setObjectName("IDC_FILTER_BAR");
    m_text->setObjectName("IDC_FILTER_TEXT");
    m_columns->setObjectName("IDC_FILTER_COLUMN");
    m_message->setObjectName("IDC_FILTER_MESSAGE");
    m_text->setPlaceholderText("Filter: text, CALL=K1*, BAND=20M, QSO_DATE>=20240101");
    m_text->setClearButtonEnabled(true);
    m_text->installEventFilter(this);
    m_columns->installEventFilter(this);
    m_message->installEventFilter(this);  // its width: how much of a reason shows
    m_columns->addItem(kAllColumns);
    m_columns->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Room for a filter of a few terms; a long reason takes only the rest of the line (the
    // whole of it in the tooltip) instead of squeezing the text being typed.
    m_text->setMinimumWidth(m_text->fontMetrics().averageCharWidth() * 32);
    // Ignored also keeps the label's width independent of its text, so the text that ShowReason
    // sets on a resize does not cause another change of width.
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_message->setTextFormat(Qt::PlainText);
    QPalette red = m_message->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_message->setPalette(red);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->addWidget(new QLabel("Filter:", this));
    layout->addWidget(m_text, 2);
    layout->addWidget(new QLabel("in", this));
    layout->addWidget(m_columns);
    layout->addWidget(m_message, 3);

    // textChanged also fires for changes made by code: Dismiss relies on that, while SetFilterText
    // has to block it.
    connect(m_text, &QLineEdit::textChanged, this, [this] { emit FilterChanged(); });
    connect(m_columns, &QComboBox::currentIndexChanged, this, [this] { emit FilterChanged(); });
}

std::string CFilterBar::FilterText() const { return BytesFromText(m_text->text()); }

void CFilterBar::SetFilterText(const std::string& text) {
    const QSignalBlocker quiet(m_text);
    m_text->setText(TextFromBytes(text));
    // A refusal still showing would belong to the former text.
    ShowAccepted();
}

void CFilterBar::SetFieldNames(const std::vector<std::string>& names) {
    // The choice is remembered by name because its index can move: a field at index 2 may come
    // back at 3, which is no change and is not told. Index 0 is "All columns" and leaves the name
    // empty.
    const QString chosen = m_columns->currentIndex() > 0 ? m_columns->currentText() : QString();
    // Clearing and refilling move the current index, and each move would otherwise emit
    // FilterChanged with a half-built list.
    const QSignalBlocker quiet(m_columns);
    m_columns->clear();
    m_columns->addItem(kAllColumns);
    for (const std::string& name : names) m_columns->addItem(TextFromBytes(name));
    const int again = chosen.isEmpty() ? 0 : m_columns->findText(chosen);
    // findText gives -1 for a field no longer offered; the choice then falls back to "All
    // columns".
    m_columns->setCurrentIndex(std::max(again, 0));
    // The blocker silences the combo box, not the bar, so this signal still goes out, with the new
    // choice already in place.
    if (!chosen.isEmpty() && again < 0) emit FilterChanged();  // the field went
}

std::string CFilterBar::ChosenField() const {
    return m_columns->currentIndex() > 0 ? BytesFromText(m_columns->currentText()) : std::string();
}

void CFilterBar::Open() {
    show();
    m_text->setFocus(Qt::ShortcutFocusReason);
    m_text->selectAll();
}

void CFilterBar::OpenTyping(const QString& text) {
    show();
    m_text->setFocus(Qt::OtherFocusReason);
    // The text goes in at the cursor, replacing a selection if there is one, and reports
    // FilterChanged like typing does.
    m_text->insert(text);
}

void CFilterBar::Dismiss() {
    // An already empty box emits no textChanged, so in that case Closed is the only signal.
    m_text->clear();  // tells FilterChanged
    hide();
    emit Closed();
}

void CFilterBar::ShowRefusal(const QString& reason) {
    m_strRefusal = reason;
    m_message->setToolTip(reason);
    ShowReason();
    m_text->setStyleSheet("QLineEdit { color: red; }");
}

void CFilterBar::ShowAccepted() {
    m_strRefusal.clear();
    m_message->clear();
    m_message->setToolTip({});
    m_text->setStyleSheet({});
}

QString CFilterBar::Refusal() const { return m_strRefusal; }

// As much of the reason as its room shows, with an ellipsis where it is cut.
void CFilterBar::ShowReason() {
    // Cut from the whole reason, not from the label's text, so a wider label brings the lost words
    // back.
    m_message->setText(m_message->fontMetrics().elidedText(m_strRefusal, Qt::ElideRight,
                                                           m_message->width()));
}


bool CFilterBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_message && event->type() == QEvent::Resize)
        ShowReason();
    if ((watched == m_text || watched == m_columns) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            Dismiss();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit Done();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
