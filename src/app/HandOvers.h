// Calls that worker threads hand to the GUI thread and wait for: the progress dialog's label
// and bar updates, a job's message boxes.
//
// A call made on the object's own thread runs at once. A call from another thread is queued;
// the worker waits until the thread's event loop has run it. While the hand-overs are closed
// (from the start until Open()), every call is dropped at once.
//
// Close() answers every waiting worker, also one whose call is running at that moment (a
// message box that still shows), drops the calls not yet run and refuses later ones. So once
// the GUI thread has closed the hand-overs it may wait for a worker: no worker can block on it
// any more. As a running call may outlive the wait of its worker, a call must own what it uses
// (capture by value), never refer to the worker's stack.
//
// A worker may not wait while it holds a cell store's lock, which the GUI thread takes to
// paint: such a call ends the program with a message instead of hanging (base/HeldLocks.h).
//
// The object must outlive every worker that calls it.
#pragma once

#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class CHandOvers : public QObject {
    Q_OBJECT

public:
    explicit CHandOvers(QObject* parent = nullptr);
    ~CHandOvers() override;

    void Open();
    void Close();

    // Runs `call` on this object's thread and returns once it has run (true), or at once
    // without running it when the hand-overs are closed, or when Close() answered it before
    // it had ended (false).
    bool Call(std::function<void()> call);

signals:
    // Internal: a worker has queued a call.
    void Queued();

private:
    struct Pending {
        std::function<void()> call;
        bool done = false;
    };
    void Serve();

    std::mutex m_mutex;  // guards m_bOpen, m_queue, m_nCloses and each call's done flag
    bool m_bOpen = false;
    std::condition_variable m_cvDone;
    std::deque<std::shared_ptr<Pending>> m_queue;
    // Counts the closes: a worker whose call was queued before the latest one is answered.
    std::uint64_t m_nCloses = 0;
};
