#include "app/HandOvers.h"

#include <QThread>

#include "base/HeldLocks.h"

CHandOvers::CHandOvers(QObject* parent) : QObject(parent) {
    connect(this, &CHandOvers::Queued, this, &CHandOvers::Serve, Qt::QueuedConnection);
}

CHandOvers::~CHandOvers() {
    Close();
}

void CHandOvers::Open() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bOpen = true;
}

void CHandOvers::Close() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bOpen = false;
        m_queue.clear();
        ++m_nCloses;
    }
    m_cvDone.notify_all();
}

bool CHandOvers::Call(std::function<void()> call) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_bOpen)
        return false;
    if (QThread::currentThread() == thread()) {
        lock.unlock();
        call();
        return true;
    }
    // The GUI thread paints under the cell stores' locks: a worker that holds one, or whose
    // parallel loop's starter does, would wait for it forever.
    RefuseWaitWhileHoldingLocks("the GUI thread");
    auto pending = std::make_shared<Pending>();
    pending->call = std::move(call);
    const std::uint64_t closes = m_nCloses;
    m_queue.push_back(pending);
    lock.unlock();
    emit Queued();
    lock.lock();
    m_cvDone.wait(lock, [&] { return pending->done || m_nCloses != closes; });
    return pending->done;
}

void CHandOvers::Serve() {
    for (;;) {
        std::shared_ptr<Pending> next;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_queue.empty())
                return;
            next = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // May run an event loop of its own (a message box), which serves later calls.
        next->call();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            next->done = true;
        }
        m_cvDone.notify_all();
    }
}
