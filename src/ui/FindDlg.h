// The modeless Find dialog: the search text, whole-text and case options, the direction.
// Find Next hands a find request to whoever listens (the main window, which searches its grid)
// and returns when the search is done; the dialog stays open. Close and Escape only hide it:
// the dialog is made once and keeps its text, options and position while hidden.
#pragma once

#include <QDialog>
#include <string>

#include "table/FindText.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CFindDlg : public QDialog {
    Q_OBJECT

public:
    // Made with the main window as `parent`: the first showing centres it over that window.
    explicit CFindDlg(QWidget* parent);

    // Puts `text` (bytes, as the cells hold them) into the text box.
    void SetFindText(const std::string& text);
    // Shows the dialog in front, the text box focused with its text selected.
    void ShowInFront();
    // When the dialog covers `area` (screen coordinates: the row a search has just found), it
    // moves above or below it, to the nearer side that keeps it on its screen.
    void MoveClearOf(const QRect& area);

    // Find Next (its button and Enter): a request with the text box's text and the options.
    // When the Close button has the focus it acts as Close instead; an empty text sends
    // nothing.
    void OnOK();
    // Close (its button and Escape): hides the dialog.
    void OnClose();

    void accept() override { OnOK(); }
    void reject() override { OnClose(); }

signals:
    // Delivered at once: the receiver's search has ended when Find Next returns.
    void FindRequested(const FindRequest& request);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();

    QLineEdit* m_pText;
    QCheckBox* m_pWholeWord;
    QCheckBox* m_pMatchCase;
    QRadioButton* m_pUp;
    QRadioButton* m_pDown;
    QPushButton* m_pFindNext;
    QPushButton* m_pClose;
};
