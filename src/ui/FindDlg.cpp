/*
 * Collects a search text, two options and a direction into a FindRequest and emits it. Accepting
 * the dialog ends in OnOK and rejecting it in OnClose, so neither runs QDialog's own closing. The
 * constructor builds the widgets, sets the tab chain and calls OnInitDialog once, which is why
 * later showings keep what was entered. ShowInFront brings the dialog up, and MoveClearOf shifts
 * it off a rectangle that it covers.
 */
#include "ui/FindDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <iterator>

#include "base/DisplayText.h"

CFindDlg::CFindDlg(QWidget* parent)
    : QDialog(parent),
      m_pText(new QLineEdit(this)),
      m_pWholeWord(new QCheckBox(QStringLiteral(" Match whole word only"), this)),
      m_pMatchCase(new QCheckBox(QStringLiteral(" Match case"), this)),
      m_pUp(new QRadioButton(QStringLiteral(" Up"))),
      m_pDown(new QRadioButton(QStringLiteral(" Down"))),
      m_pFindNext(new QPushButton(QStringLiteral("Find Next"), this)),
      m_pClose(new QPushButton(QStringLiteral("Close"), this)) {
    setObjectName(QStringLiteral("IDD_FIND"));
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);
    m_pText->setObjectName(QStringLiteral("IDC_FIND_WHAT"));
    m_pWholeWord->setObjectName(QStringLiteral("IDC_MATCH_WHOLE_WORD"));
    m_pMatchCase->setObjectName(QStringLiteral("IDC_MATCH_CASE"));
    m_pUp->setObjectName(QStringLiteral("IDC_SEARCH_UP"));
    m_pDown->setObjectName(QStringLiteral("IDC_SEARCH_DOWN"));
    m_pFindNext->setObjectName(QStringLiteral("IDOK"));
    m_pClose->setObjectName(QStringLiteral("IDCANCEL"));
    m_pFindNext->setDefault(true);

    auto* label = new QLabel(QStringLiteral("Find what:"), this);
    label->setBuddy(m_pText);
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    direction->setObjectName(QStringLiteral("IDC_DIRECTION"));
    auto* directions = new QHBoxLayout(direction);
    // The radio buttons have no parent until this layout gives them the group box; sharing that
    // parent is what makes them exclude each other.
    directions->addWidget(m_pUp);
    directions->addWidget(m_pDown);

    // Text and options on the left, the two buttons on the right.
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(label);
    textRow->addWidget(m_pText, 1);
    auto* checks = new QVBoxLayout;
    checks->addStretch(1);
    checks->addWidget(m_pWholeWord);
    checks->addWidget(m_pMatchCase);
    auto* optionsRow = new QHBoxLayout;
    optionsRow->addLayout(checks);
    optionsRow->addStretch(1);
    optionsRow->addWidget(direction);
    auto* left = new QVBoxLayout;
    left->addLayout(textRow);
    left->addLayout(optionsRow);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_pFindNext);
    buttons->addWidget(m_pClose);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // The dialog takes the size its layout asks for and cannot be resized, so the minimum width of
    // the text box below decides how wide it gets.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_pText->setMinimumWidth(m_pText->fontMetrics().averageCharWidth() * 32);

    // Tab follows the dialog as it reads: the text, the boxes, the direction, the buttons. The
    // radio buttons were made before their group, so the chain is set rather than inherited.
    QWidget* const order[] = {m_pText, m_pWholeWord, m_pMatchCase, m_pUp,
                              m_pDown, m_pFindNext,  m_pClose};
    // setTabOrder needs both widgets in the same window, so this runs after the layouts have taken
    // in the radio buttons.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_pFindNext, &QPushButton::clicked, this, &CFindDlg::OnOK);
    connect(m_pClose, &QPushButton::clicked, this, &CFindDlg::OnClose);
    OnInitDialog();
}

void CFindDlg::OnInitDialog() {
    // Down comes first: in an exclusive group a checked button cannot simply be unchecked, it
    // gives way when another is checked.
    m_pDown->setChecked(true);
    m_pUp->setChecked(false);
    m_pWholeWord->setChecked(false);
    m_pMatchCase->setChecked(false);
}

void CFindDlg::SetFindText(const std::string& text) {
    m_pText->setText(TextFromBytes(text));
}

void CFindDlg::ShowInFront() {
    show();
    // show() does nothing for a dialog that is already open, perhaps behind another window;
    // raising and activating it covers that case.
    raise();
    activateWindow();
    m_pText->setFocus(Qt::OtherFocusReason);
    m_pText->selectAll();
}

// Only the vertical position changes. With the frame at top 290, 150 high, and the area from 300
// to 319, below starts at 320 (30 away) and above at 150 (140 away), so it goes below if that
// fits. A tie also goes below.
void CFindDlg::MoveClearOf(const QRect& area) {
    const QRect frame = frameGeometry();
    if (!isVisible() || !frame.intersects(area))
        return;
    const QRect room = screen()->availableGeometry();
    QRect below = frame, above = frame;
    below.moveTop(area.bottom() + 1);
    above.moveBottom(area.top() - 1);
    // The whole frame must fit, so a dialog that hangs over the screen's left or right edge fits
    // on neither side and stays put.
    const bool belowFits = room.contains(below), aboveFits = room.contains(above);
    if (!belowFits && !aboveFits)
        return;  // no side has room: it stays rather than leave the screen
    const bool belowIsNearer = below.top() - frame.top() <= frame.top() - above.top();
    move((belowFits && (belowIsNearer || !aboveFits) ? below : above).topLeft());
}

void CFindDlg::showEvent(QShowEvent* event) {
    // The first showing centres the dialog over its parent; after that it opens where it
    // was last, wherever the user moved it.
    QDialog::showEvent(event);
    // Set after the base call, because QDialog::showEvent centres the dialog only while this
    // attribute is unset.
    setAttribute(Qt::WA_Moved);
}

void CFindDlg::OnOK() {
    if (focusWidget() == m_pClose) {
        OnClose();
        return;
    }
    // A text box's text ends at a zero character, as the request's text does.
    FindRequest request;
    request.text = BytesFromText(m_pText->text());
    // The cut text becomes a string of its own before the assignment, which matters if RequestText
    // returns a view into request.text. Emptiness is tested after the cut, so a text that starts
    // with a zero character sends nothing.
    request.text = std::string(RequestText(request));
    if (request.text.empty())
        return;
    // Down has no flag of its own: whole word with Down gives MatchWholeWord alone, with Up
    // MatchWholeWord | SearchUp.
    request.flags = (m_pWholeWord->isChecked() ? MatchWholeWord : 0) |
                    (m_pMatchCase->isChecked() ? MatchCase : 0) |
                    (m_pUp->isChecked() ? SearchUp : 0);
    emit FindRequested(request);
}

void CFindDlg::OnClose() {
    // The window's own close button ends here too, since QDialog answers a close event with
    // reject().
    hide();
}
