// The protocol every background job follows (load, content check, statistics), written once.
//
// A command starts a job with CJobRunner::Run(kind, procedure). The procedure holds only the
// job's own work and runs on the kind's worker thread with a JobContext; the runner does the
// rest:
//
//   GUI thread                                  worker thread
//   Run(kind, procedure)
//     busy marker := thread, running flag := 1
//     start the worker ------------------------> procedure(job)
//     progress dialog, modal:                      job.SetLabel, job.SetPosition, or a
//       label and bar <--------- hand-over ---     PercentProgress over job
//       Stop: running flag := 0 ------------->     job.StopRequested() before each record/row
//       message box, result dialog <- waits ---    job.ShowMessage, job.CallOnGuiThread
//                                                  (job.CloseProgress(): see below)
//                                                procedure returns:
//                                                  running flag := 0, busy marker := null,
//       end-of-job timer (IDT_JOB_DONE) <-----     the timer is started
//     200 ms later the timer's handler ends the dialog
//   Run returns
//
// - The busy marker (m_pLoadThread, m_pJobThread) is set from the start until the procedure
//   has returned; while it is set, no job of the kind starts.
// - The running flag is set before the worker starts, so a Stop can never come too early to
//   be seen; it is cleared when the dialog ends (by the user's Stop or by the timer) and when
//   the job ends.
// - The timer is started on every way out of a job, at most once. A job that must keep its
//   slot while it still waits for something calls job.CloseProgress() first: the statistics
//   job closes the progress dialog so, then shows its result dialog through
//   job.CallOnGuiThread(), and its slot is emptied only when the procedure returns after the
//   result dialog has closed.
// - Reports: the progress dialog takes what a job reports before it shows (kept for its
//   showing, CProgressDlg::KeepReportsUntilShown) and while it shows; reports of a job whose
//   dialog has ended, or of an earlier job, are dropped. For tests of a moment of a job, the
//   dialog can make each report hold the job until it has been shown
//   (CProgressDlg::SetReportsHoldTheJob): job.StopRequested() waits for that first.
// - A worker touches no widget: message boxes and dialogs run on the GUI thread through
//   job.CallOnGuiThread(), which waits until they have closed (CHandOvers).
// - A procedure that throws is logged ("tallyscope.jobs") and told in an error box, "The task
//   stopped on an unexpected error: ...", then ends the same way as one that returns.
//
// So a check job is the document's check, given the job as its progress, and its messages;
// a statistics job its counting, its CloseProgress() and its result dialog:
//
//   void CMainDlg::ContentCheckJob(JobContext& job) {
//       const ContentCheckReport report = m_doc.Check(programDir, dataDir, job, &colours);
//       for (const CheckMessage& message : CheckMessages(report))
//           job.ShowMessage(QString::fromUtf8(message.text), ...);
//   }
//
// StopAndWait() ends the jobs and waits for them without risk of a deadlock: it first
// answers every worker that waits for the GUI thread and ends the progress dialog, and only
// then waits.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/HandOvers.h"
#include "base/JobProgress.h"

class CProgressDlg;
class CJobRunner;

// The worker thread of one kind of job; it runs one procedure at a time.
class CWorkerThread {
public:
    CWorkerThread() = default;
    ~CWorkerThread() { Wait(); }
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // Waits for the last procedure to return.
    void Wait();

private:
    friend class CJobRunner;
    void Start(std::function<void()> routine);

    std::thread m_thread;
};

// One kind of job (the load; the check or the statistics): its worker thread, its busy
// marker and its running flag. At most one job of a kind runs at a time.
struct JobKind {
    const char* name;  // for the log: "load", "on the log"
    CWorkerThread& thread;
    std::atomic<CWorkerThread*>& busy;
    std::atomic<std::int32_t>& running;
};

// What a job's procedure gets from the runner. It lives on the worker's stack for the length
// of the procedure.
class JobContext final : public IJobProgress {
public:
    JobContext(const JobContext&) = delete;
    JobContext& operator=(const JobContext&) = delete;

    // To the progress dialog (see the protocol above).
    void SetLabel(const std::string& text) override;
    void SetPosition(int percent) override;
    // The running flag has been cleared: the user's Stop, the window closing. While reports
    // hold the job (CProgressDlg::SetReportsHoldTheJob), waits first until the dialog has
    // shown every report made.
    bool StopRequested() const override;
    bool ReportsHoldTheJob() const override;

    // Runs `call` on the GUI thread and waits until it has run. False when it did not run to
    // its end because the window closes meanwhile. `call` must own what it uses (capture by
    // value), as it may outlive this wait (CHandOvers).
    bool CallOnGuiThread(std::function<void()> call);
    // A message box owned by the main window, captioned "Tallyscope", with an OK button;
    // the job waits until it has been closed.
    void ShowMessage(const QString& text, QMessageBox::Icon icon);

    // The job's work is over: the running flag goes off and the end-of-job timer starts, so
    // the progress dialog closes 200 ms later; the busy marker stays set until the procedure
    // returns. Returning does the same without this; a job calls it only to keep its slot
    // while it waits for something more (the statistics dialog).
    void CloseProgress();

private:
    friend class CJobRunner;
    JobContext(CJobRunner& runner, JobKind& kind, std::uint64_t job);
    // A procedure that throws ends as one that returns, after its failure has been logged and
    // told in a message box (the job waits until it has been closed).
    void ReportFailure(const std::exception_ptr& failure);
    // The last thing of every job: the running flag off, the busy marker emptied, then the
    // timer, unless CloseProgress() started it.
    void End();
    bool IsCurrent() const;

    CJobRunner& m_runner;
    JobKind& m_kind;
    const std::uint64_t m_nJob;
    bool m_bProgressClosed = false;
};

class CJobRunner : public QObject {
    Q_OBJECT

public:
    // `owner` owns the jobs' message boxes; `jobDoneTimer` is its single-shot end-of-job
    // timer, whose handler ends `dialog`.
    CJobRunner(QWidget& owner, CProgressDlg& dialog, QTimer& jobDoneTimer,
               QObject* parent = nullptr);
    ~CJobRunner() override;

    // GUI thread. Unless a job of this kind runs or the dialog already shows: runs
    // `procedure` as a job of `kind` while the progress dialog shows modally, and returns
    // once the dialog has ended (the job may still be ending after a Stop). False when
    // nothing was started.
    bool Run(JobKind& kind, std::function<void(JobContext&)> procedure);

    // GUI thread: ends the progress dialog, stops every job and waits until all of their
    // threads have ended.
    void StopAndWait();

private:
    friend class JobContext;
    // Worker: starts the end-of-job timer on the GUI thread, unless a later job has started
    // meanwhile.
    void StartJobDoneTimer(std::uint64_t job);

    QWidget& m_owner;
    CProgressDlg& m_dialog;
    QTimer& m_jobDoneTimer;
    CHandOvers m_guiCalls;
    // The number of the latest job; a job's reports and its timer count only while it is
    // the latest.
    std::atomic<std::uint64_t> m_nJob{0};
    // The kind whose job's dialog shows.
    JobKind* m_pShowing = nullptr;
    // Every kind that ran a job.
    std::vector<JobKind*> m_kinds;
};
