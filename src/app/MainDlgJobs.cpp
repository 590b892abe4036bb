// The main window's file intake and background jobs: Open, dropped files, the load job, the
// end of every job, Recaster, and stopping the jobs before the window closes.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStyle>
#include <QToolButton>
#include <QMimeData>
#include <QUrl>
#include <cstring>
#include <sys/stat.h>

#include "adif/LoadFailure.h"
#include "program/Commands.h"
#include "program/DetachedProcess.h"
#include "app/MainDlg.h"
#include "app/MessageBox.h"
#include "app/ProgressDlg.h"
#include "app/ProblemsPanel.h"
#include "base/GuiThread.h"
#include "resource.h"
#include "base/XdgFolders.h"
#include "settings/RecentFiles.h"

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
    // Logs come as .adi and as .adif.
    dialog.setNameFilters({"ADIF files (*.adi *.adif)", "All files (*)"});
    dialog.setDefaultSuffix("adi");
    // In the folder of the log opened last.
    const std::vector<std::string> recent = ReadRecentFiles();
    const std::string last = !m_doc.FilePath().empty() ? m_doc.FilePath()
                             : recent.empty()          ? std::string()
                                                       : recent.front();
    if (!last.empty())
        dialog.setDirectory(QFileInfo(PathText(last)).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    StartLoad(PathBytes(dialog.selectedFiles().first()));
}

void CMainDlg::SetupOpenMenu() {
    m_openMenu.setObjectName("IDM_OPEN_MENU");
    connect(&m_openMenu, &QMenu::aboutToShow, this, &CMainDlg::FillOpenMenu);
    for (QAction* action : m_toolBar.Buttons()) {
        if (action->data().toInt() != ID_ADIF_OPEN)
            continue;
        if (auto* button = qobject_cast<QToolButton*>(m_toolBar.widgetForAction(action))) {
            // Wider by the drop-down's arrow, so that the image keeps its size beside it.
            const int arrow = button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator,
                                                           nullptr, button);
            button->setFixedWidth(button->width() + arrow);
            button->setMenu(&m_openMenu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    FillOpenMenu();
}

// Made afresh each time it opens: a file may have gone or come back meanwhile.
void CMainDlg::FillOpenMenu() {
    m_openMenu.clear();
    const std::vector<std::string> recent = ReadRecentFiles();
    for (std::size_t i = 0; i < recent.size(); ++i) {
        const QString path = PathText(recent[i]);
        QAction* action = m_openMenu.addAction(QStringLiteral("&%1 %2").arg(i + 1 == 10 ? 0 : i + 1).arg(path));
        action->setData(path);
        action->setEnabled(QFileInfo(path).isFile());  // a missing log shows greyed
        const std::string file = recent[i];
        connect(action, &QAction::triggered, this, [this, file] {
            if (!m_pLoadThread)
                StartLoad(file);
        });
    }
    if (!recent.empty())
        m_openMenu.addSeparator();
    QAction* clear = m_openMenu.addAction("Clear list");
    clear->setObjectName("IDM_CLEAR_RECENT");
    clear->setEnabled(!recent.empty());
    connect(clear, &QAction::triggered, this, [this] {
        QString why;
        if (!StoreRecentFiles({}, &why))
            TellSettingsNotSaved(why);
    });
    m_openMenu.addSeparator();
    m_openMenu.addAction(m_pExportAction);  // the window's: clear() leaves it alive
}

void CMainDlg::RememberRecentFile(const std::string& path) {
    QString absolute = QFileInfo(PathText(path)).absoluteFilePath();
    QString why;
    if (!StoreRecentFiles(WithRecentFile(ReadRecentFiles(), PathBytes(absolute)), &why))
        TellSettingsNotSaved(why);
}

void CMainDlg::StartLoad(const std::string& path) {
    const std::string previousPath = m_doc.FilePath();
    m_doc.SetFilePath(path);
    ResetNarrowing();  // a load shows every row
    const std::uint64_t shape = m_doc.Cells().Read()->ShapeVersion();
    // The panel reads the rows of its problems, which a load takes away; it has them back, or
    // none, once the load has ended (SettleProblemsAfterLoad).
    if (!m_bLoadToSettle) {
        m_problemsBeforeLoad = m_doc.Problems();
        m_bLoadToSettle = true;
    }
    m_pProblems->SetProblems(nullptr);
    m_jobs.Run(m_loadJobs, [this, path, previousPath](JobContext& job) {
        LoadJob(job, path, previousPath);
    });
    SettleProblemsAfterLoad();
    if (m_doc.Cells().Read()->ShapeVersion() != shape)
        ApplyColumnArrangement();  // another table: the columns as the settings arrange them
    RecountCharts();
}

// Worker thread.
void CMainDlg::LoadJob(JobContext& job, const std::string& path,
                       const std::string& previousPath) {
    const LoadLogResult result = m_doc.Load(path, job, &m_grid, this);
    const LoadOutcome outcome = result.outcome;
    // Whether the grid still holds the previous log and file: a file without a log, a stop
    // before the grid changed, a table refused before it changed.
    const bool kept = outcome == LoadOutcome::Stopped || outcome == LoadOutcome::CannotOpen ||
                      outcome == LoadOutcome::Empty || outcome == LoadOutcome::NoRecords ||
                      (outcome == LoadOutcome::TooLarge && result.table.tableKept);
    const QString read = QString::number(result.table.recordsRead);
    const QString counted = QString::number(result.table.records);
    QString titleNote;
    switch (outcome) {
        case LoadOutcome::Loaded:
            break;
        case LoadOutcome::ReadError:
            job.ShowMessage(
                "The file could not be read to its end. The table shows the QSOs read up to "
                "there.",
                QMessageBox::Warning);
            break;
        case LoadOutcome::Changed:
            job.ShowMessage(
                "The file changed while it was read: another program wrote it meanwhile. The "
                "table may mix the file as it was with the file as it is; reload it to see it "
                "as it is.",
                QMessageBox::Warning);
            break;
        case LoadOutcome::StoppedPartway:
            titleNote = " (stopped after " + read + " of " + counted + " QSOs)";
            job.ShowMessage("The load was stopped after " + read + " of " + counted + " QSOs.",
                            QMessageBox::Information);
            break;
        case LoadOutcome::PassesDisagree:
            job.ShowMessage("The two readings of the file did not find the same records. The "
                            "table shows the " + read + " QSOs read before they differed.",
                            QMessageBox::Warning);
            break;
        case LoadOutcome::TooLarge:
            job.ShowMessage("This log cannot be shown: " +
                                QString::fromStdString(TableTooLargeText(result.table)) +
                                (result.table.tableKept ? ". The table shown is kept." : "."),
                            QMessageBox::Warning);
            break;
        case LoadOutcome::CannotOpen:
        case LoadOutcome::Empty:
        case LoadOutcome::NoRecords:
            // Nothing of the grid changed: the log shown stays loaded, with its file.
            job.ShowMessage("No valid entries found.\n" +
                                QString::fromStdString(LoadFailureReason(
                                    outcome, result.openError, result.table)),
                            QMessageBox::Warning);
            break;
        case LoadOutcome::Stopped:
            // Stopped before the grid changed: the load is cancelled, the previous log and
            // file stay.
            break;
    }
    RunOnGuiThread(this, [this, outcome, kept, path, previousPath, titleNote] {
        if (!kept && IsLoaded(outcome))
            RememberRecentFile(path);
        if (!kept)
            SetTitleFor(IsLoaded(outcome) ? path : std::string(), titleNote);
        else if (m_doc.FilePath() == path)  // unless another file was chosen meanwhile
            m_doc.SetFilePath(previousPath);
    });
}

void CMainDlg::SetTitleFor(const std::string& path, const QString& note) {
    setWindowTitle(path.empty() ? QStringLiteral("Tallyscope")
                                : QStringLiteral("Tallyscope - ") + PathText(path) + note);
}

void CMainDlg::OnJobDone() {
    m_jobDoneTimer.stop();
    if (m_pProgressDlg->isVisible())
        m_pProgressDlg->OnStop();
    SettleProblemsAfterLoad();  // a stopped load's worker may have ended only now
    if (m_doc.IsLogLoaded()) {
        for (QAction* action : LogCommandActions())
            action->setEnabled(true);
    }
}

void CMainDlg::StopJobsAndWait() {
    m_jobs.StopAndWait();
}

void CMainDlg::LaunchRecaster() {
    // The path is one argument of its own, the bytes the log was opened with; no shell sees
    // it. A relative path that begins with a dash (from the command line) goes as "./-...",
    // so that it cannot be taken for an option. A Recaster that is missing or cannot be started
    // is named in a message; what it does once it runs is its own business.
    const std::string& file = m_doc.FilePath();
    const bool dash = !file.empty() && file.front() == '-';
    const std::string path = dash ? "./" + file : file;
    const std::string program = m_strProgramDir + "/" + kRecasterName;
    struct stat info {};
    if (::stat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        CMessageBox::Show(this,
                          "Recaster is not installed: Tallyscope looked for it as\n" +
                              PathText(program) +
                              "\n\nRecaster is a separate program, not a part of Tallyscope. "
                              "Install it in that folder to open the current log in it.",
                          QMessageBox::Warning);
        return;
    }
    if (const int error = StartDetached(program, {path}))
        CMessageBox::Show(this,
                          "Recaster could not be started: " +
                              QString::fromLocal8Bit(std::strerror(error)) + "\n" +
                              PathText(program),
                          QMessageBox::Warning);
}

void CMainDlg::LoadReferenceLists() {
    m_doc.LoadReferenceLists(m_strProgramDir, m_strDataDir);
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
