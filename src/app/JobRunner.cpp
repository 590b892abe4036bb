#include "app/JobRunner.h"

#include <chrono>

#include "app/ProgressDlg.h"
#include "base/GuiThread.h"

namespace {

constexpr auto kStopRepeat = std::chrono::milliseconds(5);

}  // namespace

CWorkerThread::~CWorkerThread() {
    Wait();
}

void CWorkerThread::Start(std::uint64_t job, std::function<void()> routine) {
    Wait();
    m_nJob = job;
    m_bEnded = false;
    m_thread = std::thread([this, routine = std::move(routine)] {
        routine();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bEnded = true;
        }
        m_cvEnded.notify_all();
    });
}

void CWorkerThread::Wait(const std::function<void()>& requestStop) {
    if (!m_thread.joinable())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_bEnded) {
        if (requestStop) {
            lock.unlock();
            requestStop();
            lock.lock();
        }
        m_cvEnded.wait_for(lock, kStopRepeat, [this] { return m_bEnded; });
    }
    lock.unlock();
    m_thread.join();
}

CJobRunner::CJobRunner(CProgressDlg& dialog, QTimer& jobDoneTimer, QObject* parent)
    : QObject(parent), m_dialog(dialog), m_jobDoneTimer(jobDoneTimer) {
    m_guiCalls.Open();
    // Before the dialog lets a waiting worker go on, so that the worker sees the stop at its
    // next check.
    connect(&m_dialog, &CProgressDlg::Stopping, this, [this] {
        if (m_requestStop)
            m_requestStop();
    });
}

CJobRunner::~CJobRunner() = default;

bool CJobRunner::Run(CWorkerThread& thread, std::atomic<CWorkerThread*>& busy,
                     std::function<void()> routine, std::function<void()> requestStop) {
    if (busy.load() || m_dialog.isVisible())
        return false;
    // A timer an earlier job started must not end this job's dialog.
    ++m_nJob;
    m_jobDoneTimer.stop();
    bool known = false;
    for (auto& entry : m_threads) {
        if (entry.first == &thread) {
            entry.second = requestStop;
            known = true;
        }
    }
    if (!known)
        m_threads.emplace_back(&thread, requestStop);

    busy = &thread;
    thread.Start(m_nJob, std::move(routine));
    m_requestStop = std::move(requestStop);
    m_dialog.exec();
    m_requestStop = nullptr;
    return true;
}

void CJobRunner::JobDone(const CWorkerThread& thread) {
    const std::uint64_t job = thread.Job();
    RunOnGuiThread(this, [this, job] {
        if (job == m_nJob)
            m_jobDoneTimer.start();
    });
}

bool CJobRunner::CallOnGuiThread(std::function<void()> call) {
    return m_guiCalls.Call(std::move(call));
}

void CJobRunner::StopAndWait() {
    m_guiCalls.Close();
    m_dialog.OnStop();
    for (auto& [thread, requestStop] : m_threads)
        thread->Wait(requestStop);
    m_guiCalls.Open();
}
