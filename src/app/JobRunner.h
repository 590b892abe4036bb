// The protocol the background jobs share: load, content check, statistics.
//
// A command starts a job with Run(): the job's routine runs on the worker thread of its kind
// while the progress dialog shows modally on the GUI thread. The kind's busy marker points at
// that thread from the start until the routine clears it; while it is set, no job of the kind
// starts. When the dialog ends (the user's Stop, or the end-of-job timer) the job is asked to
// stop, which is harmless once it has ended. Every way out of a routine ends with clearing
// its busy marker and calling JobDone(), which starts the end-of-job timer (IDT_JOB_DONE) on
// the GUI thread; the timer's handler ends the dialog.
//
// A worker touches no widget: what must run on the GUI thread (a message box) goes through
// CallOnGuiThread(), which waits until it has run. StopAndWait() ends the jobs and waits for
// them without risk of a deadlock: it first closes those calls and ends the progress dialog,
// which answers every worker that waits for the GUI thread, and only then waits.
#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "app/HandOvers.h"

class CProgressDlg;

// The worker thread of one kind of job; it runs one routine at a time.
class CWorkerThread {
public:
    CWorkerThread() = default;
    ~CWorkerThread();
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // Waits for the last routine to return, calling `requestStop` (when given) every few
    // milliseconds meanwhile: a stop asked for before the job has set its running flag would
    // otherwise be lost.
    void Wait(const std::function<void()>& requestStop = {});

    // The number Run() gave the job it runs (or ran last).
    std::uint64_t Job() const { return m_nJob; }

private:
    friend class CJobRunner;
    void Start(std::uint64_t job, std::function<void()> routine);

    std::thread m_thread;
    std::uint64_t m_nJob = 0;
    std::mutex m_mutex;
    std::condition_variable m_cvEnded;
    bool m_bEnded = true;
};

class CJobRunner : public QObject {
    Q_OBJECT

public:
    // `jobDoneTimer` is the owner's single-shot end-of-job timer.
    CJobRunner(CProgressDlg& dialog, QTimer& jobDoneTimer, QObject* parent = nullptr);
    ~CJobRunner() override;

    // GUI thread. Unless a job of this kind runs (`busy` is set) or the dialog already shows:
    // sets `busy`, starts `routine` on `thread`, shows the progress dialog modally and returns
    // once it has ended. `requestStop` is called when the dialog ends (Stop, the end-of-job
    // timer) and by StopAndWait().
    // False when nothing was started.
    bool Run(CWorkerThread& thread, std::atomic<CWorkerThread*>& busy,
             std::function<void()> routine, std::function<void()> requestStop);

    // Worker, last thing of every way out of a job: starts the end-of-job timer on the GUI
    // thread, unless a later job has started meanwhile.
    void JobDone(const CWorkerThread& thread);

    // Worker (or GUI thread): runs `call` on the GUI thread and waits until it has run. False
    // when it did not run to its end because StopAndWait() came first. See CHandOvers.
    bool CallOnGuiThread(std::function<void()> call);

    // GUI thread: ends the progress dialog, asks every job to stop and waits until all
    // threads have ended.
    void StopAndWait();

private:
    CProgressDlg& m_dialog;
    QTimer& m_jobDoneTimer;
    CHandOvers m_guiCalls;
    std::uint64_t m_nJob = 0;
    // The stop request of the job whose dialog shows.
    std::function<void()> m_requestStop;
    // Every thread that ran a job, with the stop request of its last job.
    std::vector<std::pair<CWorkerThread*, std::function<void()>>> m_threads;
};
