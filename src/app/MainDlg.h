// The main window: the toolbar along the top, the info text at the top right, the QSO grid
// below. It owns every long-lived object of the program and receives every command; the log
// itself, with the state its jobs write, is its LogDocument, which the grid shows.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/JobRunner.h"
#include "app/RowNarrower.h"
#include "check/LogCounts.h"
#include "base/GridTypes.h"
#include "base/StatusText.h"
#include "grid/GridCtrl.h"
#include "log/LogDocument.h"
#include "log/ProblemWalk.h"
#include "log/RecordRows.h"
#include "table/FindText.h"
#include "ui/FilterBar.h"
#include "ui/ThemedToolBar.h"

class CProgressDlg;
class CFindDlg;
struct GridSettings;
class CChartsDlg;
class CProblemsPanel;
struct ServiceProfile;

// What the check or the statistics say when the memory runs out ("checked", "counted").
inline const QString kOutOfMemoryForJob = QStringLiteral(
    "This log cannot be %1: it would not fit in the memory, which ran out. The table shown is "
    "kept.");

class CMainDlg : public QDialog, public IStatusText {
    Q_OBJECT
public:
    // `arguments` are the program's command line, its own name first.
    explicit CMainDlg(std::vector<std::string> arguments, QWidget* parent = nullptr);
    ~CMainDlg() override;

    // Creates the toolbar, then sets the window up. False when the toolbar cannot be made:
    // the window is then unusable and the program ends.
    bool Create();

    // Every command: toolbar buttons, Ctrl shortcuts, OK and Cancel.
    virtual void OnCommand(int id);
    // The window menu's entries (IDM_ABOUTBOX, IDM_ON_TOP, IDM_RESET_POSITION).
    void OnSysCommand(int id);

    // Takes `path` as the current file and loads it: the load job runs while the progress
    // dialog shows, and this returns once the dialog has ended. While a load runs, only the
    // current file changes. The command line, Open, Reload and dropped files all come here.
    void StartLoad(const std::string& path);

    // Fills the document's reference lists from the program and data folders. The content
    // check does so on its worker thread before it checks the first row.
    void LoadReferenceLists();

    void LoadVisualSettings();
    // The font of the grid's normal cells, as the visual settings set it.
    LogFont NormalCellFont();
    void ApplyVisualSettings(const GridSettings& settings);
    // Says, the first time in a run, that the settings could not be stored and why.
    void TellSettingsNotSaved(const QString& why);
    void LoadWindowPlacement();
    void ToggleOnTop();
    void ResetWindowPlacement();

    // A find request (from the Find dialog, or F3): searches the log on from the find row,
    // selects the row of the first match and scrolls its cell into view, or says that the
    // text is not there. Returns when the search is done.
    void OnFindRequest(const FindRequest& request);

    // Shows the window menu with its top left corner at `globalPos`.
    void ShowWindowMenu(const QPoint& globalPos);

    // IStatusText (any thread).
    void SetStatusText(StatusSlot slot, const std::string& text) override;

    LogDocument& Document() { return m_doc; }
    CGridCtrl& Grid() { return m_grid; }
    // Null until the Charts command first showed it.
    CChartsDlg* ChartsWindow() const { return m_pChartsDlg; }
    // The filter (table/RowFilter.h) that chose the rows the grid shows: the filter bar's last
    // good text; empty while it shows every row. A load shows every row again.
    const std::string& RowFilterText() const { return m_strRowFilter; }
    // The problems panel under the grid; shown by a check or a validation with findings, F12
    // and the toolbar's menu.
    CProblemsPanel& ProblemsPanel() { return *m_pProblems; }
    bool IsProblemsPanelShown() const { return m_bProblemsShown; }
    CFilterBar& FilterBar() { return m_filterBar; }
    // Whether the rows of a narrowing are still being found (off the GUI thread).
    bool IsNarrowing() const { return m_narrower.IsBusy(); }
    // Narrows the rows shown by a test of its own kind, kept under `name` beside the filter
    // text (both must hold); a null test takes it away. "Only rows with problems" comes here.
    void SetRowTest(const std::string& name, std::shared_ptr<const RowTest> test);
    // The Open button's drop-down: the logs opened last, "Clear list", then Export….
    QMenu& OpenMenu() { return m_openMenu; }
    // The text IDC_INFO shows.
    QString StatusText() const { return m_staticInfo.text(); }
    CThemedToolBar& ToolBar() { return m_toolBar; }
    QMenu& WindowMenu() { return m_windowMenu; }
    // Export… (Ctrl+S) in the menus; disabled until the first log has loaded.
    QAction& ExportAction() { return *m_pExportAction; }
    const std::string& FilePath() const { return m_doc.FilePath(); }
    const std::string& ProgramDirectory() const { return m_strProgramDir; }
    const std::string& DataDirectory() const { return m_strDataDir; }
    // Where Recaster and Templates.dll are looked for; set up as the program's own folder.
    void SetProgramDirectory(const std::string& folder) { m_strProgramDir = folder; }
    bool IsLogLoaded() const { return m_doc.IsLogLoaded(); }
    bool IsLoadRunning() const { return m_pLoadThread.load() != nullptr; }
    bool IsJobRunning() const { return m_pJobThread.load() != nullptr; }
    int FindRow() const { return m_doc.FindRow(); }
    const std::string& FindText() const { return m_doc.FindText(); }
    const ReferenceLists& GetReferenceLists() const { return m_doc.GetReferenceLists(); }
    bool IsOnTop() const { return m_bOnTop != 0; }
    bool IsPlacementReset() const { return m_bPlacementReset != 0; }
    // The colours the content check uses, as the last LoadVisualSettings set them.
    COLORREF GridBack() const { return m_crGridBack; }
    COLORREF InvalidRows() const { return m_crInvalidRows; }
    COLORREF MarkedCell() const { return m_crMarkedCell; }
    // The colours a validation gives the cells of errors and of warnings.
    COLORREF ValidationError() const { return m_crValidationError; }
    COLORREF ValidationWarning() const { return m_crValidationWarning; }

public slots:
    // Cancel (Escape, the close box): stores the placement unless it was reset.
    void reject() override;
    // OK (Enter): ends without storing anything.
    void accept() override;

protected:
    // Fills the toolbar with the commands; false when its resource or its images cannot be
    // loaded.
    virtual bool LoadToolBar();

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Files dropped anywhere on the window, the grid included (it passes them on).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnInitDialog();
    void CreateWindowMenu();
    void CreateShortcuts();
    void SetupMainGrid();
    // The least size is 800 x 600 pixels of the window's screen, and neither it nor the
    // window's size is more than the room that screen has: on the first showing and whenever
    // the window moves to another screen.
    void KeepWithinScreen();
    void Layout(int cx, int cy);
    void PlaceInfoText(int cx);
    void OnCancel();
    void OnOK();
    void ShowStatusText();
    // The Find command: shows the Find dialog, made on first use.
    void OnFind();
    // F3 (downwards) and Shift+F3 (upwards): the last search again, without the dialog;
    // before the first search they open it.
    void RepeatFind(bool upward);

    // ---- Commands, jobs and file intake (MainDlgJobs.cpp) ----
    void OnOpen();
    void LaunchRecaster();
    void OnJobDone();
    void LoadJob(JobContext& job, const std::string& path, const std::string& previousPath);
    // The content check (MainDlgCheck.cpp).
    void OnCheck();
    void ContentCheckJob(JobContext& job);
    // "Tallyscope - PATH" and the note (" (stopped after 10 of 20 QSOs)"); "Tallyscope" alone
    // for no path.
    void SetTitleFor(const std::string& path, const QString& note = QString());
    // Ends a running job and waits for it: before the window closes.
    void StopJobsAndWait();

    // The statistics (MainDlgStatistics.cpp). The job counts the loaded log on its worker,
    // then shows the Statistics dialog (or says why it cannot) and returns once that has
    // closed.
    void OnStatistics();
    void StatisticsJob(JobContext& job);
    // The Charts window (MainDlgCharts.cpp): the job counts the loaded log on its worker and
    // hands the counts to the window, made on first use, which then shows beside this one.
    void OnCharts();
    void ChartsJob(JobContext& job);
    void ShowCharts(std::shared_ptr<const LogCounts> counts);
    // After a load: an open Charts window counts the log anew (or hides when none is left).
    void RecountCharts();
    // A click in the Charts window: the grid shows the QSOs `filter` lets through, every QSO
    // for the empty filter.
    void OnChartFilter(const std::string& filter);

    // Validate and the problems (MainDlgProblems.cpp). The job validates the loaded log with
    // the services chosen in the panel and hands the problems to the panel.
    void SetupProblemsPanel();
    void OnValidate();
    void ValidateJob(JobContext& job, std::vector<const ServiceProfile*> profiles);
    // After a check or a validation: the panel lists the document's problems, and shows
    // itself when there are any.
    void ShowProblems();
    // Once a load's worker has ended: the problems from before it come back when the table
    // stayed, else they are dropped, with their rows.
    void SettleProblemsAfterLoad();
    void ShowProblemsPanel(bool show);
    void ToggleProblemsPanel();
    // The walk of the listed problems through the rows shown, made again when the listing, the
    // rows shown or their order changed; null while nothing is listed.
    const ProblemWalk* CurrentWalk(const CellTable& table);
    // Lays the walk out ahead of the next F8: after a listing, a sort or a change of the rows
    // shown.
    void PrepareWalk();
    void PrepareWalkSoon();
    // F8 and Shift+F8: the next and previous problem from the grid's focus cell.
    void NextProblem();
    void PreviousProblem();
    void StepProblem(bool forward);
    // A click or Enter in the panel: listed problem k.
    void WalkToProblem(std::size_t k);
    void GoToProblem(const ProblemWalk::Stop& stop, bool showInPanel);
    void ToggleOnlyRowsWithProblems();
    void SetOnlyRowsWithProblems(bool on);
    // The rows shown narrowed to those with a listed problem while the toggle is on, beside
    // the filter bar's (SetRowTest).
    void NarrowToProblems();
    // Shows `text` in the info line until the focus cell moves.
    void SetNotice(const QString& text);
    // The rows shown (MainDlgRows.cpp): the filter bar and the other narrowings, composed in
    // m_narrowing and found by m_narrower; the status texts of the rows and the selection.
    void SetupFilterBar();
    // Ctrl+L, or a key typed in the grid (`typed`): shows the bar with the focus in it.
    void OpenFilterBar(const QString& typed = QString());
    // The bar's text or column changed: the rows are found anew.
    void OnFilterChanged();
    // Finds the rows of m_narrowing as it stands.
    void Narrow();
    void OnRowsFound(const NarrowedRows& rows);
    // A load: every row, the bar empty and hidden.
    void ResetNarrowing();
    void OnGridSelectionText(const QString& text);

    // The columns shown (MainDlgColumns.cpp): the header's menu, the arrangement kept by
    // field name in the settings and applied to each log that loads.
    void ShowColumnMenu(int column, const QPoint& globalPos);
    void ApplyColumnArrangement();
    void StoreColumns();
    void ResetColumns();
    void FitColumns();
    // The filter bar's column box: the fields shown, in their order.
    void OfferShownFields();

    // The logs opened last (MainDlgJobs.cpp): the Open button's drop-down and the settings.
    void SetupOpenMenu();
    void FillOpenMenu();
    void RememberRecentFile(const std::string& path);

    // The export (MainDlgExport.cpp): the Export dialog, then the job that writes the rows the
    // grid shows into the file chosen; the log is loaded again when that was its own file.
    void OnExport();
    void ExportJob(JobContext& job, const ExportRequest& request, const std::string& path,
                   std::atomic<bool>& written);
    // The toolbar's buttons and the menus' entries of commands that need a loaded log.
    std::vector<QAction*> LogCommandActions();

    LogDocument m_doc;
    CGridCtrl m_grid;  // shows m_doc's table
    RecordRows m_recordRows;  // where m_doc's records lie now: for the panel and the walk
    CProblemsPanel* m_pProblems;  // a child of the window, under the grid
    bool m_bProblemsShown = false;
    std::optional<ProblemWalk> m_walk;
    std::optional<std::size_t> m_walkAt;  // the listed problem the walk last stopped at
    int m_walkPosition = 0;               // the grid position of its row
    CellId m_walkCell;                    // and the focus cell it left
    // A load started and not yet settled, and the problems the document held before it.
    bool m_bLoadToSettle = false;
    std::shared_ptr<const ProblemList> m_problemsBeforeLoad;
    QLabel m_staticInfo;
    QIcon m_hIcon;
    CThemedToolBar m_toolBar;
    std::int32_t m_bPlacementReset = 0;
    std::int32_t m_bOnTop = 0;
    bool m_bToldSettingsNotSaved = false;
    // Running flags: cleared to stop the load, or the job on the log (check, statistics, charts,
    // export).
    std::atomic<std::int32_t> m_bLoadRunning{0};
    std::atomic<std::int32_t> m_bJobRunning{0};
    CFindDlg* m_pFindDlg = nullptr;
    CChartsDlg* m_pChartsDlg = nullptr;
    std::string m_strRowFilter;  // the filter text of the rows shown
    RowNarrowing m_narrowing;    // what the rows shown pass, or are being found for
    CFilterBar m_filterBar;
    CRowNarrower m_narrower;
    QMenu m_openMenu;
    CProgressDlg* m_pProgressDlg;  // a child of the window, created with it
    // Busy markers: the thread of the running load, of the running job on the log.
    std::atomic<CWorkerThread*> m_pLoadThread{nullptr};
    std::atomic<CWorkerThread*> m_pJobThread{nullptr};
    std::string m_strProgramDir;
    std::string m_strDataDir;
    COLORREF m_crGridBack = 0;
    COLORREF m_crMarkedCell = 0;
    COLORREF m_crInvalidRows = 0;
    COLORREF m_crValidationError = 0;
    COLORREF m_crValidationWarning = 0;

    std::vector<std::string> m_arguments;
    QMenu m_windowMenu;
    QAction* m_pOnTopAction = nullptr;
    QAction* m_pExportAction = nullptr;
    QAction* m_pProblemsAction = nullptr;
    bool m_bWatchesScreen = false;
    QTimer m_relayoutTimer;
    QTimer m_jobDoneTimer;  // IDT_JOB_DONE
    CWorkerThread m_loadThread;
    CWorkerThread m_jobThread;
    JobKind m_loadJobs{"load", m_loadThread, m_pLoadThread, m_bLoadRunning};
    // The jobs that work on the loaded log, which a load replaces: check, statistics, charts,
    // export.
    JobKind m_jobsOnLog{"on the log", m_jobThread, m_pJobThread, m_bJobRunning};
    CJobRunner m_jobs;
    // The two texts IDC_INFO shows: the selection's while there is one, else the QSO count.
    QString m_strSelectionText;
    QString m_strQsoCountText;
    // "Showing N of M QSOs" while the rows shown are narrowed, else empty (the QSO count shows).
    QString m_strShownText;
    // "Problem 3 of 52", "Showing 52 of 100,000 QSOs": what the last walk or narrowing did,
    // until the focus cell moves from m_noticeCell.
    QString m_strNotice;
    CellId m_noticeCell;
    bool m_bNoticeRows = false;  // the rows found next are told as a notice
    // The status text of the toolbar button under the pointer.
    QString m_strStatusTip;
};
