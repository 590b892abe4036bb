#include "app/ProgressDlg.h"

#include <QLabel>
#include <QThread>
#include <algorithm>

#include "app/TextProgressCtrl.h"
#include "resource.h"
#include "ui/DialogUnits.h"
#include "ui/PngButton.h"

CProgressDlg::CProgressDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_pLabel(new QLabel(QStringLiteral("Loading ..."), this)),
      m_pStop(new CPngButton(this)),
      m_pBar(new CTextProgressCtrl(this)) {
    setModal(true);
    m_pLabel->setObjectName(QStringLiteral("IDC_PROGRESS_LABEL"));
    m_pStop->setObjectName(QStringLiteral("IDC_STOP"));
    m_pBar->setObjectName(QStringLiteral("IDC_PROGRESS_BAR"));

    // The layout in dialog units.
    setFixedSize(MapDialogRect(font(), QRect(0, 0, 242, 49)).size());
    m_pLabel->setGeometry(MapDialogRect(font(), QRect(11, 7, 224, 8)));
    m_pBar->setGeometry(MapDialogRect(font(), QRect(10, 19, 187, 21)));
    m_pStop->setGeometry(MapDialogRect(font(), QRect(205, 17, 28, 25)));

    connect(m_pStop, &QPushButton::clicked, this, &CProgressDlg::OnStop);
    connect(this, &CProgressDlg::HandOverQueued, this, &CProgressDlg::ServeHandOvers,
            Qt::QueuedConnection);
}

CProgressDlg::~CProgressDlg() {
    EndHandOvers();
}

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

void CProgressDlg::setVisible(bool visible) {
    if (visible && !isVisible()) {
        OnInitDialog();
        QDialog::setVisible(true);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bShown = true;
        return;
    }
    if (!visible)
        EndHandOvers();
    QDialog::setVisible(visible);
}

void CProgressDlg::OnStop() {
    if (isVisible())
        QDialog::done(QDialog::Rejected);
}

void CProgressDlg::SetLabel(const std::string& text) {
    HandOver([this, text] { m_pLabel->setText(QString::fromStdString(text)); });
}

void CProgressDlg::SetPosition(int percent) {
    HandOver([this, percent] { m_pBar->SetPos(percent); });
}

void CProgressDlg::HandOver(std::function<void()> apply) {
    if (!m_bShown)
        return;
    if (QThread::currentThread() == thread()) {
        apply();
        return;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_bShown)
        return;
    const std::uint64_t number = ++m_nQueued;
    m_handOvers.emplace_back(number, std::move(apply));
    lock.unlock();
    emit HandOverQueued();
    lock.lock();
    m_cvServed.wait(lock, [&] { return m_nServed >= number; });
}

void CProgressDlg::ServeHandOvers() {
    std::deque<std::pair<std::uint64_t, std::function<void()>>> batch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        batch.swap(m_handOvers);
    }
    if (batch.empty())
        return;
    // The dialog still shows: ending it would have emptied the queue, and it can only end on
    // this thread.
    for (auto& handOver : batch)
        handOver.second();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nServed = std::max(m_nServed, batch.back().first);
    }
    m_cvServed.notify_all();
}

void CProgressDlg::EndHandOvers() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bShown = false;
        m_handOvers.clear();
        m_nServed = m_nQueued;
    }
    m_cvServed.notify_all();
}
