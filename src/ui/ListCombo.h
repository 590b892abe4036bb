// An edit field over a list that is always open, the font dialog's face and size lists.
//
// The user selects an entry by clicking it, with the arrow and page keys (in the edit field
// too), or by typing an entry's text exactly (letter case aside); the edit field then shows the
// entry. Only those selections are told, through SelectionChanged. Typed text that matches no
// entry changes nothing but the edit field, and changes made by the program are not told.
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QWidget>

class CListCombo : public QWidget {
    Q_OBJECT
public:
    explicit CListCombo(QWidget* parent = nullptr);

    // Replaces the entries; the edit field keeps its text, and the entry equal to it is
    // selected (none when there is none).
    void SetItems(const QStringList& items);
    // Shows `text` in the edit field and selects the entry equal to it, or none.
    void SetText(const QString& text);
    // The selected entry's text; the edit field's text when no entry is selected.
    QString CurrentText() const;
    // The selected entry, -1 when none.
    int CurrentRow() const { return m_list.currentRow(); }

    QLineEdit& Edit() { return m_edit; }
    QListWidget& List() { return m_list; }

signals:
    void SelectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int RowOf(const QString& text) const;
    // Selects `row` (-1: none) without telling anyone.
    void SelectQuietly(int row);
    void OnListRowChanged(int row);
    void OnTextEdited(const QString& text);

    QLineEdit m_edit;
    QListWidget m_list;
    bool m_bQuiet = false;
};
