/*
 * One request slot, overwritten by each new narrowing, feeds a worker loop. The mutex guards the
 * slot and its number, while an atomic flag interrupts the run in hand. Numbers compared on the
 * GUI thread then weed out late results.
 */
#include "app/RowNarrower.h"

#include "base/GuiThread.h"

CRowNarrower::CRowNarrower(const CellStore& cells, QObject* parent)
    : QObject(parent), m_cells(cells) {
    m_thread = std::thread([this] { Run(); });
}

CRowNarrower::~CRowNarrower() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bQuit = true;
        m_superseded = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void CRowNarrower::Narrow(RowNarrowing narrowing) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_next = std::move(narrowing);
        m_nextNumber = ++m_asked;
        m_superseded = true;
    }
    m_wake.notify_one();
}

void CRowNarrower::Cancel() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_next.reset();
    m_superseded = true;
    // Taking a new number makes a result already posted fail its comparison, and equal counters
    // end IsBusy().
    m_answered = ++m_asked;
}

// The worker.
void CRowNarrower::Run() {
    for (;;) {
        RowNarrowing narrowing;
        std::uint64_t number;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_bQuit || m_next; });
            if (m_bQuit) return;
            narrowing = std::move(*m_next);
            m_next.reset();
            number = m_nextNumber;
            // Cleared under the lock that took the request, so a later Narrow() or Cancel() sets
            // it again and is not lost.
            m_superseded = false;
        }
        NarrowedRows rows;
        {
            auto table = m_cells.Read();
            rows = NarrowRows(*table, narrowing, &m_superseded);
        }
        if (m_superseded) continue;  // incomplete, or no longer wanted
        PostToGuiThread(this, [this, number, rows = std::move(rows)] {
            // With requests 1 and 2 made, result 1 finds m_asked at 2 and is dropped.
            if (number != m_asked) return;  // a newer one is on its way
            m_answered = number;
            emit Found(rows);
        });
    }
}
