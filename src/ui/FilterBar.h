// The filter bar above the QSO grid: a filter text (table/RowFilter.h) that the rows shown must
// pass, the column a plain text is looked for in ("All columns", or one field), and a line that
// says why a text is no filter. It only edits: whoever listens (the main window) finds the rows
// and tells it back whether the text was one (ShowRefusal, ShowAccepted).
//
// Escape clears the text and hides the bar; Enter hands the focus back to the grid beside it
// (neither reaches the window, whose Escape and Enter end the program).
#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

class CFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit CFilterBar(QWidget* parent = nullptr);

    // The filter text as bytes, as the cells hold them.
    std::string FilterText() const;
    // Puts `text` in the box (a chart's click) without telling FilterChanged.
    void SetFilterText(const std::string& text);
    // The fields the column box offers after "All columns", in the order shown; the chosen
    // one stays chosen while it is offered.
    void SetFieldNames(const std::vector<std::string>& names);
    // The field chosen for plain texts; empty for "All columns".
    std::string ChosenField() const;

    // Shows the bar with the focus in the text box, its text selected (Ctrl+L).
    void Open();
    // Shows the bar and types `text` into it (a key typed in the grid).
    void OpenTyping(const QString& text);

    // Escape: clears the text and hides the bar.
    void Dismiss();

    // The text is no filter: `reason` in red beside it, the text red.
    void ShowRefusal(const QString& reason);
    // The text is a filter: no reason shows.
    void ShowAccepted();
    QString Refusal() const;

    QLineEdit& TextBox() { return *m_text; }
    QComboBox& ColumnBox() { return *m_columns; }

signals:
    // The text or the chosen column changed (typed, or cleared by Escape).
    void FilterChanged();
    // Dismissed: the text was cleared and the bar hidden.
    void Closed();
    // Enter: the user is done typing.
    void Done();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowReason();

    QLineEdit* m_text;
    QComboBox* m_columns;
    QLabel* m_message;
    QString m_strRefusal;  // the whole reason; m_message shows what fits
};
