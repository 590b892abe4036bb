// Every message box of the program: owned by a window, captioned "Tallyscope", with an OK
// button and an information, warning or error icon, or a question with Yes and No. GUI thread only; a job hands its boxes
// over to the GUI thread (CJobRunner::CallOnGuiThread).
//
// Tests answer boxes in advance with SetNextAnswer(): such a box does not show, and Show()
// returns the answer at once. Every box, shown or answered in advance, is recorded.
#pragma once

#include <QMessageBox>
#include <QString>
#include <vector>

class CMessageBox {
public:
    struct Record {
        QWidget* owner;
        QString caption;
        QString text;
        QMessageBox::Icon icon;
    };

    static QMessageBox::StandardButton Show(QWidget* owner, const QString& text,
                                            QMessageBox::Icon icon);

    // A question with a warning icon and the buttons Yes and No, No the default (Escape and
    // the close box answer No too): Yes or No.
    static QMessageBox::StandardButton Ask(QWidget* owner, const QString& text);

    // The next box (then the one after it, ...) is answered with `answer` without showing.
    static void SetNextAnswer(QMessageBox::StandardButton answer);
    // Every box since the last Reset(), oldest first.
    static const std::vector<Record>& Records();
    // Forgets the records and the answers not used yet.
    static void Reset();
};
