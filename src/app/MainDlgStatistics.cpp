// The main window's statistics: the command and the job. The counting runs headless on the
// job's worker (check/Statistics.h); the Statistics dialog then shows on the GUI thread while
// the worker waits, so that no other check or statistics job can start until it has closed.
#include <memory>
#include <new>

#include "app/MainDlg.h"
#include "app/StatisticsDlg.h"
#include "check/Statistics.h"

void CMainDlg::OnStatistics() {
    if (!m_doc.IsLogLoaded() || m_pJobThread)
        return;
    m_jobs.Run(m_jobsOnLog, [this](JobContext& job) { StatisticsJob(job); });
}

// Worker thread.
void CMainDlg::StatisticsJob(JobContext& job) {
    std::optional<LogStatistics> counted;
    try {
        counted = m_doc.CountStatistics(job);
    } catch (const std::bad_alloc&) {
        job.ShowMessage(kOutOfMemoryForJob.arg("counted"), QMessageBox::Warning);
        return;
    }
    if (!counted) {
        job.ShowMessage("Not enough data for calculation.", QMessageBox::Warning);
        m_grid.SetFocus();
        return;
    }
    // The progress dialog closes 200 ms from now, while the Statistics dialog already shows.
    job.CloseProgress();
    const auto statistics = std::make_shared<const LogStatistics>(std::move(*counted));
    job.CallOnGuiThread([this, statistics] {
        CStatisticsDlg dialog(statistics->qsos, statistics->uniqueCallsigns, statistics->bands,
                              this);
        dialog.exec();
    });
}
