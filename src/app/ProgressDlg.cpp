#include "app/ProgressDlg.h"

#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <chrono>

#include "app/TextProgressCtrl.h"
#include "base/GuiThread.h"
#include "resource.h"
#include "ui/DialogUnits.h"
#include "ui/PngButton.h"

CProgressDlg::CProgressDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_pLabel(new QLabel(QStringLiteral("Loading ..."), this)),
      m_pStop(new CPngButton(this)),
      m_pBar(new CTextProgressCtrl(this)) {
    setObjectName(QStringLiteral("IDD_PROGRESS"));
    // The main window is blocked while a job runs; the Find dialog is not (KeepLive).
    setWindowModality(Qt::WindowModal);
    m_pLabel->setObjectName(QStringLiteral("IDC_PROGRESS_LABEL"));
    m_pStop->setObjectName(QStringLiteral("IDC_STOP"));
    m_pBar->setObjectName(QStringLiteral("IDC_PROGRESS_BAR"));

    LayOut();
    connect(m_pStop, &QPushButton::clicked, this, &CProgressDlg::OnStop);
}

CProgressDlg::~CProgressDlg() = default;

void CProgressDlg::OnInitDialog() {
    m_pLabel->setText(QStringLiteral("Loading ..."));
    m_pBar->SetBarColour(m_crBarFirst, m_crBarSecond);
    m_pBar->SetBkColour(Rgb(255, 255, 255));
    m_pBar->SetTextColours(Rgb(0, 0, 0), Rgb(0, 0, 0));
    m_pBar->SetTextFormat("%d%%", PBS_SHOW_PERCENT);
    m_pBar->SetPos(0);
    m_pStop->SetImage(IDB_STOP_PNG);
    m_pStop->SetTooltip(QStringLiteral("Stop"));
}

// The template's layout in dialog units of the font as it is now, with room for the label's
// text: a wider or taller text widens the bar and moves the Stop button by as much.
void CProgressDlg::LayOut() {
    const QFont& units = font();
    QRect label = MapDialogRect(units, QRect(11, 7, 224, 8));
    QRect bar = MapDialogRect(units, QRect(10, 19, 187, 21));
    QRect stop = MapDialogRect(units, QRect(205, 17, 28, 25));
    QSize size = MapDialogRect(units, QRect(0, 0, 242, 49)).size();
    const QSize text = m_pLabel->sizeHint();
    const int wider = std::max(0, text.width() - label.width());
    const int taller = std::max(0, text.height() - label.height());
    label.adjust(0, 0, wider, taller);
    bar.adjust(0, taller, wider, taller);
    stop.translate(wider, taller);
    size += QSize(wider, taller);

    m_pLabel->setGeometry(label);
    m_pBar->setGeometry(bar);
    m_pStop->setGeometry(stop);
    if (size != this->size()) {
        setFixedSize(size);
        if (isVisible())
            CentreOverOwner();
    }
}

// Over the middle of the main window, kept on its screen.
void CProgressDlg::CentreOverOwner() {
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* screen = owner ? owner->screen() : this->screen();
    const QRect room = screen->availableGeometry();
    QRect place(QPoint(), size());
    place.moveCenter(owner && owner->isVisible() ? owner->frameGeometry().center()
                                                 : room.center());
    place.moveLeft(std::max(room.left(), std::min(place.left(), room.right() + 1 - width())));
    place.moveTop(std::max(room.top(), std::min(place.top(), room.bottom() + 1 - height())));
    move(place.topLeft());
}

void CProgressDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        LayOut();
}

void CProgressDlg::setVisible(bool visible) {
    if (visible && !isVisible()) {
        OnInitDialog();
        LayOut();
        CentreOverOwner();
        LendLiveWindows(true);
        QDialog::setVisible(true);
        std::lock_guard<std::mutex> lock(m_keptMutex);
        const int showing = ++m_nShowing;
        // Applied from the event loop, as a worker's report is: a report may lead to a Stop,
        // which must not end the dialog before its modal loop runs.
        if (m_keptLabel || m_keptPosition) {
            PostToGuiThread(this, [this, showing, label = m_keptLabel, position = m_keptPosition] {
                if (showing == m_nShowing && isVisible()) {
                    if (label) {
                        m_pLabel->setText(QString::fromStdString(*label));
                        LayOut();
                    }
                    if (position) m_pBar->SetPos(*position);
                }
                std::lock_guard<std::mutex> lock(m_keptMutex);
                if (m_nPostedFor == showing) m_nPostedFor = 0;
                ReportsMoved();
            });
            m_nPostedFor = showing;
        }
        ResetKept(false);
        // Under the lock: a report that finds the keeping over finds the hand-overs open, and
        // is served after the kept ones, which were queued first.
        m_handOvers.Open();
        return;
    }
    if (!visible) {
        {
            std::lock_guard<std::mutex> lock(m_keptMutex);
            ResetKept(false);
            m_nPostedFor = 0;
        }
        m_handOvers.Close();
    }
    QDialog::setVisible(visible);
    if (!visible)
        LendLiveWindows(false);
}

void CProgressDlg::KeepLive(QWidget* window) {
    m_liveWindows.emplace_back(window);
}

void CProgressDlg::LendLiveWindows(bool toDialog) {
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (toDialog && !windowHandle())
        create();  // the window the lent ones belong to while it shows
    QWindow* to = toDialog ? windowHandle() : owner ? owner->windowHandle() : nullptr;
    for (QWidget* window : m_liveWindows)
        if (window && window->windowHandle())
            window->windowHandle()->setTransientParent(to);
}

void CProgressDlg::ResetKept(bool keeping) {
    m_bKeeping = keeping;
    m_keptLabel.reset();
    m_keptPosition.reset();
    m_bKeptToShow = false;
    ReportsMoved();
}

void CProgressDlg::OnStop() {
    if (!isVisible())
        return;
    emit Stopping();
    QDialog::done(QDialog::Rejected);
}

void CProgressDlg::KeepReportsUntilShown() {
    std::lock_guard<std::mutex> lock(m_keptMutex);
    ResetKept(!isVisible());
}

void CProgressDlg::SetLabel(const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(m_keptMutex);
        if (m_bKeeping) {
            m_keptLabel = text;
            m_bKeptToShow = true;
            return;
        }
    }
    HandOver([this, text] {
        m_pLabel->setText(QString::fromStdString(text));
        LayOut();
    });
}

void CProgressDlg::SetPosition(int percent) {
    {
        std::lock_guard<std::mutex> lock(m_keptMutex);
        if (m_bKeeping) {
            m_keptPosition = percent;
            m_bKeptToShow = true;
            return;
        }
    }
    HandOver([this, percent] { m_pBar->SetPos(percent); });
}

void CProgressDlg::HandOver(std::function<void()> apply) {
    {
        std::lock_guard<std::mutex> lock(m_keptMutex);
        ++m_nHandingOver;
    }
    m_handOvers.Call(std::move(apply));
    std::lock_guard<std::mutex> lock(m_keptMutex);
    --m_nHandingOver;
    ReportsMoved();
}

void CProgressDlg::WaitUntilReportsShown(const std::atomic<std::int32_t>& running) {
    if (!ReportsHoldTheJob()) return;
    std::unique_lock<std::mutex> lock(m_keptMutex);
    // A Stop clears the running flag without a word to this dialog: it is looked at again
    // every millisecond.
    while ((m_bKeptToShow || m_nPostedFor != 0 || m_nHandingOver > 0) && running.load() != 0)
        m_reportsMoved.wait_for(lock, std::chrono::milliseconds(1));
}
