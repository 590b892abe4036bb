// The main window's content check: the command and the job. The check itself, rules and
// colouring, is headless (check/ContentCheck.h); the job adds the reference lists of the
// window's folders, the repaint and the messages.
#include "app/MainDlg.h"
#include "check/ContentCheck.h"

#include <new>

void CMainDlg::OnCheck() {
    if (!m_bLogLoaded || m_pJobThread)
        return;
    m_jobs.Run(m_checkJobs, [this](JobContext& job) { ContentCheckJob(job); });
}

// Worker thread.
void CMainDlg::ContentCheckJob(JobContext& job) {
    // The colours cannot change while the job runs: the settings dialog needs the window.
    const CheckColours colours{m_crGridBack, m_crInvalidRows, m_crMarkedCell};
    ContentCheckReport report;
    try {
        report = RunContentCheck(m_grid.Cells(), colours, job, [this]() -> const ReferenceLists& {
            LoadReferenceLists();
            return m_referenceLists;
        });
    } catch (const std::bad_alloc&) {
        job.ShowMessage(kOutOfMemoryForJob.arg("checked"), QMessageBox::Warning);
        return;
    }
    if (!report.missingColumn) {
        CGridCtrl* grid = &m_grid;
        job.CallOnGuiThread([grid] { grid->viewport()->repaint(); });
    }
    for (const CheckMessage& message : CheckMessages(report)) {
        job.ShowMessage(QString::fromUtf8(message.text), message.icon == CheckMessageIcon::Error
                                                             ? QMessageBox::Critical
                                                             : QMessageBox::Information);
    }
    // Rows that were never read are not in the table, so nothing said them right or wrong.
    const long long unread = m_nUnreadQsos.load();
    if (!report.missingColumn && unread > 0)
        job.ShowMessage(QString::number(unread) +
                            " QSOs of the file were left unread when it was loaded; they are "
                            "not checked.",
                        QMessageBox::Information);
}
