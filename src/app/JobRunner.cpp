/*
 * Runs background jobs on worker threads behind one shared modal progress dialog. Run() numbers
 * the job, sets its kind's flags and starts the thread; the thread hands the procedure a
 * JobContext, turns an exception into a message and finishes with End(). Reports and the end timer
 * count only for the latest job number, so a stopped job still winding down can't disturb its
 * successor.
 */
#include "app/JobRunner.h"

#include <algorithm>
#include <exception>
#include <new>

#include "app/JobsLog.h"
#include "app/MessageBox.h"
#include "app/ProgressDlg.h"
#include "base/GuiThread.h"
#include "base/HeldLocks.h"

namespace {

// What the user is told of a job that ended on an exception.
QString FailureText(const std::exception_ptr& failure) {
    QString reason = QStringLiteral("an unknown error");
    try {
        // Rethrowing lets the handlers sort the failure by type; bad_alloc comes before its base
        // class, and anything else keeps the default text.
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        reason = QStringLiteral("there is not enough memory");
    } catch (const std::exception& e) {
        reason = QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return QStringLiteral("The task stopped on an unexpected error: %1.").arg(reason);
}

}  // namespace

// ---- CWorkerThread -----------------------------------------------------------------------------

void CWorkerThread::Start(std::function<void()> routine) {
    // Assigning to a std::thread that is still joinable would end the program, so the old one is
    // joined first.
    Wait();
    m_thread = std::thread(std::move(routine));
}

void CWorkerThread::Wait() {
    if (m_thread.joinable()) m_thread.join();
}

// ---- JobContext --------------------------------------------------------------------------------

JobContext::JobContext(CJobRunner& runner, JobKind& kind, std::uint64_t job)
    : m_runner(runner), m_kind(kind), m_nJob(job) {}

bool JobContext::IsCurrent() const {
    // Run() raises the number: if job 5 starts while job 4 still winds down after a Stop, 5 != 4
    // and job 4's reports are dropped.
    return m_runner.m_nJob.load() == m_nJob;
}

void JobContext::SetLabel(const std::string& text) {
    if (IsCurrent()) m_runner.m_dialog.SetLabel(text);
}

void JobContext::SetPosition(int percent) {
    if (IsCurrent()) m_runner.m_dialog.SetPosition(percent);
}

bool JobContext::StopRequested() const {
    // A thread that holds a store's lock, or runs items for one that does, may not wait for
    // the dialog: the GUI thread paints under that lock.
    if (m_runner.m_dialog.ReportsHoldTheJob() && IsCurrent() && ThreadHeldLocks().count == 0 &&
        (!LoopStarterLocks() || LoopStarterLocks()->count == 0))
        m_runner.m_dialog.WaitUntilReportsShown(m_kind.running);
    return m_kind.running.load(std::memory_order_relaxed) == 0;
}

bool JobContext::ReportsHoldTheJob() const {
    return m_runner.m_dialog.ReportsHoldTheJob();
}

bool JobContext::CallOnGuiThread(std::function<void()> call) {
    return m_runner.m_guiCalls.Call(std::move(call));
}

void JobContext::ShowMessage(const QString& text, QMessageBox::Icon icon) {
    // The box captures the owner, not this context, which lives on the worker's stack and may be
    // gone before the box closes.
    QWidget* owner = &m_runner.m_owner;
    CallOnGuiThread([owner, text, icon] { CMessageBox::Show(owner, text, icon); });
}

void JobContext::CloseProgress() {
    if (m_bProgressClosed) return;
    m_bProgressClosed = true;
    m_kind.running = 0;
    m_runner.StartJobDoneTimer(m_nJob);
}

void JobContext::ReportFailure(const std::exception_ptr& failure) {
    const QString text = FailureText(failure);
    qCWarning(JobsLog, "job %llu (%s) failed: %s", static_cast<unsigned long long>(m_nJob),
              m_kind.name, qUtf8Printable(text));
    ShowMessage(text, QMessageBox::Critical);
}

void JobContext::End() {
    m_kind.running = 0;
    // Emptied before the timer starts, so a new job of this kind isn't refused once the timer has
    // ended the dialog.
    m_kind.busy = nullptr;
    qCInfo(JobsLog, "job %llu (%s) ended", static_cast<unsigned long long>(m_nJob), m_kind.name);
    if (!m_bProgressClosed) m_runner.StartJobDoneTimer(m_nJob);
}

// ---- CJobRunner --------------------------------------------------------------------------------

CJobRunner::CJobRunner(QWidget& owner, CProgressDlg& dialog, QTimer& jobDoneTimer,
                       QObject* parent)
    : QObject(parent), m_owner(owner), m_dialog(dialog), m_jobDoneTimer(jobDoneTimer) {
    m_guiCalls.Open();
    // Before the dialog lets a waiting worker go on, so that the worker sees the stop at its
    // next check.
    connect(&m_dialog, &CProgressDlg::Stopping, this, [this] {
        // The exchange logs a stop once; a job that ended by itself has already left 0 here.
        if (m_pShowing && m_pShowing->running.exchange(0) != 0)
            qCInfo(JobsLog, "job %llu (%s) asked to stop", static_cast<unsigned long long>(m_nJob),
                   m_pShowing->name);
    });
}

CJobRunner::~CJobRunner() = default;

bool CJobRunner::Run(JobKind& kind, std::function<void(JobContext&)> procedure) {
    // All kinds share the dialog, so even a free kind is refused while another's job shows in it.
    if (kind.busy.load() || m_dialog.isVisible()) return false;
    if (std::find(m_kinds.begin(), m_kinds.end(), &kind) == m_kinds.end())
        m_kinds.push_back(&kind);
    // The kind's last procedure has returned; let its thread end before the flags change.
    kind.thread.Wait();
    const std::uint64_t job = ++m_nJob;
    // A timer an earlier job started must not end this job's dialog.
    m_jobDoneTimer.stop();
    kind.running = 1;
    kind.busy = &kind.thread;
    m_dialog.KeepReportsUntilShown();
    qCInfo(JobsLog, "job %llu (%s) started", static_cast<unsigned long long>(job), kind.name);
    m_pShowing = &kind;
    // Run() can return before the thread ends, so the procedure is moved into the closure, and
    // `kind`, held by reference, must outlive the job.
    kind.thread.Start([this, &kind, job, procedure = std::move(procedure)] {
        JobContext context(*this, kind, job);
        try {
            procedure(context);
        } catch (...) {
            context.ReportFailure(std::current_exception());
        }
        context.End();
    });
    m_dialog.exec();
    m_pShowing = nullptr;
    return true;
}

void CJobRunner::StartJobDoneTimer(std::uint64_t job) {
    RunOnGuiThread(this, [this, job] {
        // Checked on the GUI thread, where Run() also raises the number, so no new job can slip in
        // between the check and the timer's start.
        if (job != m_nJob.load()) {
            qCDebug(JobsLog, "job %llu: no end-of-job timer, a later job runs",
                    static_cast<unsigned long long>(job));
            return;
        }
        m_jobDoneTimer.start();
    });
}

void CJobRunner::StopAndWait() {
    qCInfo(JobsLog, "stopping every job and waiting for them");
    m_guiCalls.Close();
    m_dialog.OnStop();
    for (JobKind* kind : m_kinds) {
        // Stopping the dialog reaches just the job it shows; a job of another kind may still be
        // winding down, so each flag is cleared before its join.
        kind->running = 0;
        kind->thread.Wait();
    }
    m_guiCalls.Open();
}
