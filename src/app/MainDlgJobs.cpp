// The main window's file intake and background jobs: Open, dropped files, the load job, the
// end of every job, Recaster, and stopping the jobs before the window closes.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

#include "adif/LogTable.h"
#include "app/MainDlg.h"
#include "app/MessageBox.h"
#include "app/ProgressDlg.h"
#include "base/GuiThread.h"
#include "resource.h"
#include "base/XdgFolders.h"

namespace {

#ifdef Q_OS_WIN
constexpr char kRecasterName[] = "Recaster.exe";
#else
constexpr char kRecasterName[] = "Recaster";
#endif

// The path of the first file a drop holds; empty when its first entry is no local file.
std::string FirstDroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return {};
    const QUrl url = data->urls().first();
    if (!url.isLocalFile())
        return {};
    return PathBytes(url.toLocalFile());
}

}  // namespace

void CMainDlg::OnOpen() {
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters({"ADIF files (*.adi)", "All files (*)"});
    dialog.setDefaultSuffix("adi");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    StartLoad(PathBytes(dialog.selectedFiles().first()));
}

void CMainDlg::StartLoad(const std::string& path) {
    const std::string previousPath = m_strFilePath;
    m_strFilePath = path;
    m_jobs.Run(
        m_loadThread, m_pLoadThread, [this, path, previousPath] { LoadJob(path, previousPath); },
        [this] { m_reader.RequestStop(); });
}

// Worker thread.
void CMainDlg::LoadJob(const std::string& path, const std::string& previousPath) {
    const LoadResult result = m_reader.Load(path, true);
    switch (result) {
        case LoadResult::Loaded:
            AddLineNumberColumn(m_grid);
            m_bLogLoaded = 1;
            if (m_reader.HadReadError())
                JobMessageBox(
                    "The file could not be read to its end. The table shows the QSOs read up "
                    "to there.",
                    QMessageBox::Warning);
            break;
        case LoadResult::CannotOpen:
        case LoadResult::Empty:
        case LoadResult::NoRecords:
            JobMessageBox("No valid entries found.", QMessageBox::Warning);
            m_bLogLoaded = 0;
            break;
        case LoadResult::Stopped:
            // Stopped before the grid changed: the load is cancelled, the previous log and
            // file stay.
            break;
    }
    m_grid.SetRedraw(true, false);
    m_grid.ResetScrollBars();
    RunOnGuiThread(this, [this, result, path, previousPath] {
        if (result != LoadResult::Stopped)
            SetTitleFor(result == LoadResult::Loaded ? path : std::string());
        else if (m_strFilePath == path)  // unless another file was chosen meanwhile
            m_strFilePath = previousPath;
    });
    m_pLoadThread = nullptr;
    m_jobs.JobDone(m_loadThread);
}

void CMainDlg::JobMessageBox(const QString& text, QMessageBox::Icon icon) {
    m_jobs.CallOnGuiThread([this, text, icon] { CMessageBox::Show(this, text, icon); });
}

void CMainDlg::SetTitleFor(const std::string& path) {
    setWindowTitle(path.empty() ? QStringLiteral("Tallyscope")
                                : QStringLiteral("Tallyscope - ") + PathText(path));
}

void CMainDlg::OnJobDone() {
    m_jobDoneTimer.stop();
    if (m_pProgressDlg->isVisible())
        m_pProgressDlg->OnStop();
    if (m_bLogLoaded) {
        for (QAction* action : m_toolBar.actions()) {
            const int id = action->data().toInt();
            if (id >= ID_ADIF_RELOAD && id <= ID_ADIF_RECASTER)
                action->setEnabled(true);
        }
    }
}

void CMainDlg::StopJobsAndWait() {
    m_jobs.StopAndWait();
}

void CMainDlg::LaunchRecaster() {
    // The path is one argument of its own; no shell sees it. What becomes of the start is
    // not reported.
    const QString program = PathText(m_strProgramDir) + "/" + kRecasterName;
    QProcess::startDetached(program, {PathText(m_strFilePath)});
}

void CMainDlg::LoadReferenceLists() {
    ::LoadReferenceLists(m_referenceLists, m_strProgramDir, m_strDataDir);
}

void CMainDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (!FirstDroppedFile(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CMainDlg::dragMoveEvent(QDragMoveEvent* event) {
    if (!FirstDroppedFile(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CMainDlg::dropEvent(QDropEvent* event) {
    const std::string path = FirstDroppedFile(event->mimeData());
    if (path.empty())
        return;
    event->acceptProposedAction();
    // The load, with its modal dialog, starts once the drop itself has ended.
    PostToGuiThread(this, [this, path] { StartLoad(path); });
}
