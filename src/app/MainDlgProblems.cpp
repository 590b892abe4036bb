// The main window's problems: Validate (the command and its job), the problems panel that
// lists what the last check or validation found, the walk to a problem's cell (a click or
// Enter in the panel, F8 and Shift+F8 anywhere in the window) and "only rows with problems".
// What is found and where each problem's record lies are the document's (log/Problems.h,
// log/RecordRows.h); the order of the walk is the grid's (log/ProblemWalk.h).
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <new>

#include "app/MainDlg.h"
#include "app/ProblemsPanel.h"
#include "base/DisplayText.h"
#include "settings/ProblemSettings.h"
#include "validate/ServiceProfiles.h"

namespace {

// The name of "only rows with problems" among the row tests of the rows shown.
constexpr char kProblemsRowTest[] = "problems";

// "lotw,qrz": the chosen services as ReadProfileChoice reads them back.
std::string ProfileChoiceText(const std::vector<const ServiceProfile*>& chosen) {
    std::string text;
    for (const ServiceProfile* profile : chosen) {
        if (!text.empty()) text += ',';
        text += profile->id;
    }
    return text;
}

}  // namespace

void CMainDlg::SetupProblemsPanel() {
    m_pProblems->hide();
    connect(m_pProblems, &CProblemsPanel::ProblemActivated, this, &CMainDlg::WalkToProblem);
    connect(m_pProblems, &CProblemsPanel::ListingChanged, this, [this] {
        m_walk.reset();
        m_walkAt.reset();
        if (m_pProblems->OnlyRowsWithProblems())
            NarrowToProblems();
        PrepareWalkSoon();
    });
    // A press on a header sorts the rows: the walk is laid out anew at once, not at the next F8.
    connect(&m_grid, &CGridCtrl::NmClick, this, [this](int row, int) {
        if (row == 0)
            PrepareWalkSoon();
    });
    connect(m_pProblems, &CProblemsPanel::OnlyRowsToggled, this, &CMainDlg::SetOnlyRowsWithProblems);
    connect(m_pProblems, &CProblemsPanel::CloseRequested, this, [this] { ShowProblemsPanel(false); });
    connect(m_pProblems, &CProblemsPanel::ProfilesChosen, this, [this] {
        QString why;
        if (!SaveValidationProfiles(ProfileChoiceText(m_pProblems->ChosenProfiles()), &why))
            TellSettingsNotSaved(why);
    });
    std::vector<const ServiceProfile*> chosen;
    std::string error;
    const std::string stored = ReadValidationProfiles();
    if (!stored.empty() && ReadProfileChoice(stored, chosen, error))
        m_pProblems->SetChosenProfiles(chosen);

    const struct {
        QKeySequence key;
        void (CMainDlg::*action)();
    } keys[] = {
        {QKeySequence(Qt::Key_F12), &CMainDlg::ToggleProblemsPanel},
        {QKeySequence(Qt::Key_F8), &CMainDlg::NextProblem},
        {QKeySequence(Qt::SHIFT | Qt::Key_F8), &CMainDlg::PreviousProblem},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), &CMainDlg::ToggleOnlyRowsWithProblems},
    };
    for (const auto& key : keys) {
        auto* shortcut = new QShortcut(key.key, this);
        connect(shortcut, &QShortcut::activated, this, key.action);
    }
}

void CMainDlg::OnValidate() {
    if (!m_doc.IsLogLoaded() || m_pJobThread)
        return;
    auto profiles = m_pProblems->ChosenProfiles();
    m_jobs.Run(m_jobsOnLog, [this, profiles](JobContext& job) { ValidateJob(job, profiles); });
}

// Worker thread.
void CMainDlg::ValidateJob(JobContext& job, std::vector<const ServiceProfile*> profiles) {
    // The colours cannot change while the job runs: the settings dialog needs the window.
    const ValidationColours colours{m_crValidationError, m_crValidationWarning};
    try {
        auto context = std::make_shared<const ProfileContext>(MakeProfileContext(profiles));
        m_doc.Validate(std::move(profiles), std::move(context), job, &colours);
    } catch (const std::bad_alloc&) {
        job.ShowMessage(kOutOfMemoryForJob.arg("validated"), QMessageBox::Warning);
        return;
    }
    job.CallOnGuiThread([this] { ShowProblems(); });
}

void CMainDlg::ShowProblems() {
    const std::shared_ptr<const ProblemList>& problems = m_doc.Problems();
    m_walk.reset();
    m_walkAt.reset();
    m_strNotice.clear();
    m_pProblems->SetProblems(problems);
    if (problems && problems->Count() > 0)
        ShowProblemsPanel(true);
    if (m_pProblems->OnlyRowsWithProblems())
        NarrowToProblems();
    m_grid.viewport()->repaint();
    ShowStatusText();
}

void CMainDlg::SettleProblemsAfterLoad() {
    // The document is the load's until its worker has ended.
    if (!m_bLoadToSettle || m_pLoadThread)
        return;
    m_bLoadToSettle = false;
    const std::shared_ptr<const ProblemList> before = std::move(m_problemsBeforeLoad);
    m_problemsBeforeLoad.reset();
    if (before && m_doc.Problems() == before) {
        m_pProblems->SetProblems(before);  // a load that left the table: all stays
        return;
    }
    m_pProblems->SetOnlyRowsWithProblems(false);
    m_strNotice.clear();
    ShowProblems();
}

void CMainDlg::ShowProblemsPanel(bool show) {
    m_bProblemsShown = show;
    m_pProblems->setVisible(show);
    m_pProblemsAction->setChecked(show);
    Layout(width(), height());
}

void CMainDlg::ToggleProblemsPanel() {
    ShowProblemsPanel(!m_bProblemsShown);
}

void CMainDlg::PrepareWalkSoon() {
    // An event of its own: what asked for it paints first, and an F8 before it makes the walk
    // itself.
    QTimer::singleShot(0, this, [this] { PrepareWalk(); });
}

void CMainDlg::PrepareWalk() {
    if (!m_pProblems->Listed())
        return;
    const auto table = m_doc.Cells().Read();
    CurrentWalk(*table);
}

const ProblemWalk* CMainDlg::CurrentWalk(const CellTable& table) {
    const std::shared_ptr<const ListedProblems>& listed = m_pProblems->Listed();
    if (!listed)
        return nullptr;
    m_recordRows.Update(table);
    if (!m_walk || !m_walk->Fits(listed.get(), table, m_grid.GetRowView())) {
        m_walk.emplace(listed, table, m_grid.GetRowView(), m_recordRows);
        m_walkAt.reset();  // its position is of rows as they were
    }
    return &*m_walk;
}

void CMainDlg::NextProblem() { StepProblem(true); }
void CMainDlg::PreviousProblem() { StepProblem(false); }

void CMainDlg::StepProblem(bool forward) {
    std::optional<ProblemWalk::Stop> stop;
    {
        const auto table = m_doc.Cells().Read();
        const ProblemWalk* walk = CurrentWalk(*table);
        if (!walk)
            return;
        // From the problem the walk stopped at while the focus cell is still the one it left,
        // else from the focus cell.
        const CellId focus = m_grid.GetFocusCell();
        int position = focus.row, column = focus.column;
        std::optional<std::size_t> current;
        if (m_walkAt && focus == m_walkCell) {
            current = m_walkAt;
            position = m_walkPosition;
            column = (*m_pProblems->Listed())[*m_walkAt].column;
        }
        stop = forward ? walk->Next(position, column, current) : walk->Previous(position, column, current);
    }
    if (stop)
        GoToProblem(*stop, true);
}

void CMainDlg::WalkToProblem(std::size_t k) {
    std::optional<ProblemWalk::Stop> stop;
    {
        const auto table = m_doc.Cells().Read();
        const ProblemWalk* walk = CurrentWalk(*table);
        if (!walk)
            return;
        const int line = (*m_pProblems->Listed())[k].line;
        const int row = m_recordRows.RowOf(line);
        const int position = line == 0 ? 0 : row < 0 ? -1 : m_grid.PositionOfTableRow(row);
        if (position >= 0)
            stop = walk->At(k, position);
    }
    if (!stop) {
        SetNotice("Its QSO is not shown");
        return;
    }
    GoToProblem(*stop, false);
}

void CMainDlg::GoToProblem(const ProblemWalk::Stop& stop, bool showInPanel) {
    const Problem& problem = (*m_pProblems->Listed())[stop.listed];
    const int columns = m_doc.Cells().Read()->GetColumnCount();
    const int column = problem.column >= 1 ? problem.column : std::min(1, columns - 1);
    if (stop.position > 0) {
        m_grid.SetFocusCell(stop.position, column);
        if (problem.column >= 1)
            m_grid.SetSelectedRange(stop.position, column, stop.position, column, true);
        else  // the record as a whole
            m_grid.SetSelectedRange(stop.position, 1, stop.position, columns - 1, true);
        m_grid.EnsureVisible(stop.position, column);
        m_walkCell = m_grid.GetFocusCell();
    } else {
        // The header's and the file's problems: the top of the grid.
        m_grid.ClearSelection();
        m_grid.EnsureVisible(std::min(1, m_grid.GetRowCount() - 1), column);
        m_walkCell = m_grid.GetFocusCell();
    }
    m_walkAt = stop.listed;
    m_walkPosition = stop.position;
    if (showInPanel)
        m_pProblems->ShowCurrent(stop.listed);
    SetNotice("Problem " + GroupedNumber(static_cast<long long>(stop.rank) + 1) + " of " +
              GroupedNumber(static_cast<long long>(m_walk->Count())));
}

void CMainDlg::ToggleOnlyRowsWithProblems() {
    SetOnlyRowsWithProblems(!m_pProblems->OnlyRowsWithProblems());
}

void CMainDlg::SetOnlyRowsWithProblems(bool on) {
    if (on && !m_pProblems->Listed())
        on = false;
    m_pProblems->SetOnlyRowsWithProblems(on);
    if (on && !m_bProblemsShown)
        ShowProblemsPanel(true);
    m_bNoticeRows = true;  // "Showing 52 of 100,000 QSOs" once the rows are found
    NarrowToProblems();
}

void CMainDlg::NarrowToProblems() {
    const std::shared_ptr<const ListedProblems>& listed = m_pProblems->Listed();
    if (m_pProblems->OnlyRowsWithProblems() && listed)
        SetRowTest(kProblemsRowTest, std::make_shared<RowsWithProblems>(listed));
    else
        SetRowTest(kProblemsRowTest, nullptr);
}

void CMainDlg::SetNotice(const QString& text) {
    m_strNotice = text;
    m_noticeCell = m_grid.GetFocusCell();
    ShowStatusText();
}
