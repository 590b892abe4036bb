/*
 * Keeps an edit field and a list in step, with the list's current row as the selection. A row the
 * user picks goes to the edit field through OnListRowChanged, and typed text goes to the list
 * through OnTextEdited; both then emit SelectionChanged. Program changes go through SelectQuietly,
 * whose m_bQuiet flag makes OnListRowChanged return early.
 */
#include "ui/ListCombo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

CListCombo::CListCombo(QWidget* parent) : QWidget(parent), m_edit(this), m_list(this) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(&m_edit);
    layout->addWidget(&m_list, 1);

    // One stop for Tab, as a combo box is: the edit field. The list takes the focus when
    // clicked, and the arrow keys work in both.
    setFocusProxy(&m_edit);
    m_list.setFocusPolicy(Qt::ClickFocus);
    m_list.setSelectionMode(QAbstractItemView::SingleSelection);
    m_list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list.setUniformItemSizes(true);
    m_edit.installEventFilter(this);

    connect(&m_list, &QListWidget::currentRowChanged, this, &CListCombo::OnListRowChanged);
    // textEdited, unlike textChanged, stays silent for setText, so filling the field from the list
    // does not loop back here.
    connect(&m_edit, &QLineEdit::textEdited, this, &CListCombo::OnTextEdited);
}

void CListCombo::SetItems(const QStringList& items) {
    {
        // Refilling can move the current row; unblocked, that could overwrite the edit text that
        // is looked up afterwards.
        const QSignalBlocker blocker(m_list);
        m_list.clear();
        m_list.addItems(items);
    }
    SelectQuietly(RowOf(m_edit.text()));
}

void CListCombo::SetText(const QString& text) {
    m_edit.setText(text);
    SelectQuietly(RowOf(text));
}

QString CListCombo::CurrentText() const {
    // The entry's spelling wins over the typed one: "arial" typed for the entry "Arial" returns
    // "Arial".
    const QListWidgetItem* item = m_list.currentItem();
    return item ? item->text() : m_edit.text();
}

int CListCombo::RowOf(const QString& text) const {
    for (int row = 0; row < m_list.count(); ++row)
        if (m_list.item(row)->text().compare(text, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

void CListCombo::SelectQuietly(int row) {
    m_bQuiet = true;
    m_list.setCurrentRow(row);
    if (row < 0)
        m_list.clearSelection();
    else
        m_list.scrollToItem(m_list.item(row), QAbstractItemView::PositionAtTop);
    m_bQuiet = false;
}

void CListCombo::OnListRowChanged(int row) {
    // A row of -1 means the list lost its current entry; the edit field keeps its text.
    if (m_bQuiet || row < 0)
        return;
    m_edit.setText(m_list.item(row)->text());
    m_edit.selectAll();
    emit SelectionChanged();
}

void CListCombo::OnTextEdited(const QString& text) {
    const int row = RowOf(text);
    // Text without a match leaves the old selection standing: going from "12" to "14" by way of
    // "1" reports one change, at "14".
    if (row < 0 || row == m_list.currentRow())
        return;
    SelectQuietly(row);
    emit SelectionChanged();
}

bool CListCombo::eventFilter(QObject* watched, QEvent* event) {
    // The keys that move through a list move through it from the edit field too.
    if (watched == &m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                // Arrow keys may carry the keypad modifier, so it is ignored; with another one,
                // such as Shift, the key stays with the edit field.
                if (key->modifiers() & ~Qt::KeypadModifier)
                    break;
                // The list moves its current row itself, so the change is reported through
                // OnListRowChanged as a click is.
                QApplication::sendEvent(&m_list, event);
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
