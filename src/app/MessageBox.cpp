/*
 * Puts up modal message boxes, or answers them from a queue of prepared buttons. Show() and Ask()
 * both go through ShowBox(), which records the box and then takes the oldest prepared answer or
 * runs a real box. Queue and records last as long as the program, so leftovers of one test reach
 * the next unless Reset() comes between.
 */
#include "app/MessageBox.h"

#include <deque>

namespace {

std::deque<QMessageBox::StandardButton>& NextAnswers() {
    static std::deque<QMessageBox::StandardButton> answers;
    return answers;
}

std::vector<CMessageBox::Record>& AllRecords() {
    static std::vector<CMessageBox::Record> records;
    return records;
}

QMessageBox::StandardButton ShowBox(QWidget* owner, const QString& text, QMessageBox::Icon icon,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) {
    const QString caption = QStringLiteral("Tallyscope");
    // Recorded before it runs, so a box that still shows is already in Records().
    AllRecords().push_back({owner, caption, text, icon});
    if (!NextAnswers().empty()) {
        const QMessageBox::StandardButton answer = NextAnswers().front();
        NextAnswers().pop_front();
        return answer;
    }
    QMessageBox box(icon, caption, text, buttons, owner);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

QMessageBox::StandardButton CMessageBox::Show(QWidget* owner, const QString& text,
                                              QMessageBox::Icon icon) {
    return ShowBox(owner, text, icon, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton CMessageBox::Ask(QWidget* owner, const QString& text) {
    const QMessageBox::StandardButton answer = ShowBox(
        owner, text, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // A prepared answer may be some other button; whatever is not Yes, such as Ok, counts as No.
    return answer == QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::No;
}

void CMessageBox::SetNextAnswer(QMessageBox::StandardButton answer) {
    NextAnswers().push_back(answer);
}

const std::vector<CMessageBox::Record>& CMessageBox::Records() {
    return AllRecords();
}

void CMessageBox::Reset() {
    AllRecords().clear();
    NextAnswers().clear();
}
