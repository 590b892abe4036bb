// The main window's content check: the command and the job. The check itself, rules and
// colouring, is the document's (LogDocument::Check); the job adds the reference lists of the
// window's folders, the colours of the visual settings, the repaint and the messages.
#include "app/MainDlg.h"
#include "check/ContentCheck.h"

void CMainDlg::OnCheck() {
    if (!m_doc.IsLogLoaded() || m_pJobThread)
        return;
    m_jobs.Run(m_jobsOnLog, [this](JobContext& job) { ContentCheckJob(job); });
}

// Worker thread.
void CMainDlg::ContentCheckJob(JobContext& job) {
    // The colours cannot change while the job runs: the settings dialog needs the window.
    const CheckColours colours{m_crGridBack, m_crInvalidRows, m_crMarkedCell};
    const ContentCheckReport report = m_doc.Check(m_strProgramDir, m_strDataDir, job, &colours);
    if (!report.missingColumn) {
        CGridCtrl* grid = &m_grid;
        job.CallOnGuiThread([grid] { grid->viewport()->repaint(); });
    }
    for (const CheckMessage& message : CheckMessages(report)) {
        job.ShowMessage(QString::fromUtf8(message.text), message.icon == CheckMessageIcon::Error
                                                             ? QMessageBox::Critical
                                                             : QMessageBox::Information);
    }
}
