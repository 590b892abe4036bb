// The main window's export: the command, the Export dialog, the question before a file is
// replaced, the job that writes the rows the grid shows (LogDocument::Export) and, when the
// export replaced the open log, its load. A file is only replaced once the export is complete,
// so a stop or a failure leaves it as it was.
#include <QFileInfo>
#include <atomic>
#include <memory>
#include <new>
#include <sys/stat.h>

#include "app/ExportDlg.h"
#include "app/MainDlg.h"
#include "app/MessageBox.h"
#include "base/XdgFolders.h"
#include "export/ExportColumns.h"
#include "table/RowView.h"

namespace {

// "log.adi" -> "log-export.adi", beside the log.
QString SuggestedExportPath(const std::string& logPath) {
    const QFileInfo log(PathText(logPath));
    return log.absoluteDir().filePath(log.completeBaseName() + "-export.adi");
}

// Whether `path` is the file the log was loaded from: the same path, or the same file
// through another name (a link).
bool IsFileOfLog(const std::string& path, const std::string& logPath, const FileIdentity& log) {
    const QString canonical = QFileInfo(PathText(path)).canonicalFilePath();
    if (!canonical.isEmpty() && canonical == QFileInfo(PathText(logPath)).canonicalFilePath())
        return true;
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && static_cast<std::uint64_t>(info.st_dev) == log.device &&
           static_cast<std::uint64_t>(info.st_ino) == log.inode;
}

}  // namespace

void CMainDlg::OnExport() {
    if (!m_doc.IsLogLoaded() || m_pJobThread || m_pLoadThread)
        return;
    CExportDlg dialog(SuggestedExportPath(m_doc.FilePath()), this);
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenPath().isEmpty())
        return;
    const std::string path = PathBytes(dialog.ChosenPath());
    const std::vector<int> shownColumns = m_grid.ShownTableColumns();
    auto request = std::make_shared<ExportRequest>();
    std::size_t hiddenFields = 0;
    {
        const auto table = m_doc.Cells().Read();
        std::vector<ExportColumn> columns = AllExportColumns(*table);
        hiddenFields = columns.size();
        if (!dialog.AllColumns())
            columns = ExportColumnsOf(*table, shownColumns);
        hiddenFields -= columns.size();
        *request = m_doc.MakeExportRequest(dialog.ChosenFormat(),
                                           m_grid.GetRowView().TableRows(*table), std::move(columns));
    }
    if (request->columns.empty()) {
        CMessageBox::Show(this,
                          "The grid shows no field of the log, so there is nothing to export. "
                          "\"All columns\" exports every field.",
                          QMessageBox::Information);
        return;
    }
    const bool ontoLog = IsFileOfLog(path, m_doc.FilePath(), m_doc.File());
    if (QFileInfo::exists(dialog.ChosenPath())) {
        QString question =
            ontoLog ? QStringLiteral("%1 is the log that is open.\n\nReplace it with the %2 QSOs "
                                     "shown? The log is loaded again from the file written.")
                          .arg(dialog.ChosenPath())
                          .arg(request->rows.size())
                    : QStringLiteral("%1 already exists.\nDo you want to replace it?")
                          .arg(dialog.ChosenPath());
        // What the export leaves out is lost from the log.
        if (ontoLog && hiddenFields > 0)
            question += QStringLiteral("\n\nThe %1 fields the grid hides are not written; "
                                       "\"All columns\" writes them.")
                            .arg(hiddenFields);
        if (ontoLog && m_doc.UnreadQsos() > 0)
            question += QStringLiteral("\n\n%1 QSOs of the file were left unread when it was "
                                       "loaded; the export does not hold them.")
                            .arg(m_doc.UnreadQsos());
        if (CMessageBox::Ask(this, question) != QMessageBox::Yes)
            return;
    }
    auto written = std::make_shared<std::atomic<bool>>(false);
    m_jobs.Run(m_jobsOnLog, [this, request, path, written](JobContext& job) {
        ExportJob(job, *request, path, *written);
    });
    // The table shows the log as it was: it is read again from what replaced it.
    if (ontoLog && *written && !m_pLoadThread)
        StartLoad(m_doc.FilePath());
}

// Worker thread.
void CMainDlg::ExportJob(JobContext& job, const ExportRequest& request, const std::string& path,
                         std::atomic<bool>& written) {
    job.SetLabel("Exporting QSOs ...");
    ExportFileResult result;
    try {
        result = m_doc.Export(request, path, job);
    } catch (const std::bad_alloc&) {
        job.ShowMessage(kOutOfMemoryForJob.arg("exported"), QMessageBox::Warning);
        return;
    }
    switch (result.status) {
        case ExportStatus::Written:
            written = true;
            if (result.counts.replacedCharacters > 0)
                job.ShowMessage(QString::number(result.counts.replacedCharacters) +
                                    " characters that the file's format cannot hold were "
                                    "written as U+FFFD, the replacement character.",
                                QMessageBox::Information);
            break;
        case ExportStatus::Stopped:
            job.ShowMessage("The export was stopped. " + PathText(path) +
                                (QFileInfo::exists(PathText(path)) ? " is left as it was."
                                                                   : " was not written."),
                            QMessageBox::Information);
            break;
        case ExportStatus::Failed:
            job.ShowMessage(QString::fromStdString(result.error), QMessageBox::Warning);
            break;
    }
}
