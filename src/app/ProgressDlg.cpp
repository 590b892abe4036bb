#include "app/ProgressDlg.h"

#include <QLabel>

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

void CProgressDlg::setVisible(bool visible) {
    if (visible && !isVisible()) {
        OnInitDialog();
        QDialog::setVisible(true);
        std::lock_guard<std::mutex> lock(m_keptMutex);
        const int showing = ++m_nShowing;
        // Applied from the event loop, as a worker's report is: a report may lead to a Stop,
        // which must not end the dialog before its modal loop runs.
        if (m_keptLabel || m_keptPosition) {
            PostToGuiThread(this, [this, showing, label = m_keptLabel, position = m_keptPosition] {
                if (showing != m_nShowing || !isVisible()) return;
                if (label) m_pLabel->setText(QString::fromStdString(*label));
                if (position) m_pBar->SetPos(*position);
            });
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
        }
        m_handOvers.Close();
    }
    QDialog::setVisible(visible);
}

void CProgressDlg::ResetKept(bool keeping) {
    m_bKeeping = keeping;
    m_keptLabel.reset();
    m_keptPosition.reset();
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
            return;
        }
    }
    m_handOvers.Call([this, text] { m_pLabel->setText(QString::fromStdString(text)); });
}

void CProgressDlg::SetPosition(int percent) {
    {
        std::lock_guard<std::mutex> lock(m_keptMutex);
        if (m_bKeeping) {
            m_keptPosition = percent;
            return;
        }
    }
    m_handOvers.Call([this, percent] { m_pBar->SetPos(percent); });
}
