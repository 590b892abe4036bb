// The main window's content check: the command and the job. The check itself, rules and
// colouring, is the document's (LogDocument::Check); the job adds the reference lists of the
// window's folders, the colours of the visual settings, the repaint and the messages.
#include "app/MainDlg.h"
#include "check/ContentCheck.h"

#include <new>

void CMainDlg::OnCheck() {
    if (!m_doc.IsLogLoaded() || m_pJobThread)
        return;
    m_jobs.Run(m_jobsOnLog, [this](JobContext& job) { ContentCheckJob(job); });
}

// Worker thread.
void CMainDlg::ContentCheckJob(JobContext& job) {
    // The colours cannot change while the job runs: the settings dialog needs the window.
    const CheckColours colours{m_crGridBack, m_crInvalidRows, m_crMarkedCell};
    ContentCheckReport report;
    try {
        report = m_doc.Check(m_strProgramDir, m_strDataDir, job, &colours);
    } catch (const std::bad_alloc&) {
        job.ShowMessage(kOutOfMemoryForJob.arg("checked"), QMessageBox::Warning);
        return;
    }
    job.CallOnGuiThread([this] { ShowProblems(); });  // repaints the grid too
    for (const CheckMessage& message : CheckMessages(report)) {
        job.ShowMessage(QString::fromUtf8(message.text), message.icon == CheckMessageIcon::Error
                                                             ? QMessageBox::Critical
                                                             : QMessageBox::Information);
    }
    // Rows that were never read are not in the table, so nothing said them right or wrong.
    const long long unread = m_doc.UnreadQsos();
    if (!report.missingColumn && unread > 0)
        job.ShowMessage(QString::number(unread) +
                            " QSOs of the file were left unread when it was loaded; they are "
                            "not checked.",
                        QMessageBox::Information);
}
