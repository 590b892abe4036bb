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

}  // namespace

QMessageBox::StandardButton CMessageBox::Show(QWidget* owner, const QString& text,
                                              QMessageBox::Icon icon) {
    const QString caption = QStringLiteral("Tallyscope");
    AllRecords().push_back({owner, caption, text, icon});
    if (!NextAnswers().empty()) {
        const QMessageBox::StandardButton answer = NextAnswers().front();
        NextAnswers().pop_front();
        return answer;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    return static_cast<QMessageBox::StandardButton>(box.exec());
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
