// Finds the rows a narrowing lets through (log/RowNarrowing.h) off the GUI thread, so that
// typing in the filter bar never waits for a million rows: one worker thread of its own takes
// the newest narrowing asked for, and a newer one stops an older run between blocks of rows.
// The result of the newest comes back on the GUI thread (Found); older ones are dropped.
//
// The worker reads the store under its read lock and waits for nothing else; the destructor
// stops it and waits for it.
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "log/RowNarrowing.h"
#include "table/CellStore.h"

class CRowNarrower : public QObject {
    Q_OBJECT
public:
    explicit CRowNarrower(const CellStore& cells, QObject* parent = nullptr);
    ~CRowNarrower() override;

    // Asks for the rows of `narrowing` (GUI thread); supersedes what was asked before.
    void Narrow(RowNarrowing narrowing);
    // Drops what was asked and not yet found (a load that shows every row).
    void Cancel();
    // Whether a narrowing is being looked for.
    bool IsBusy() const { return m_asked != m_answered; }

signals:
    // The rows of the newest narrowing, on the GUI thread.
    void Found(const NarrowedRows& rows);

private:
    void Run();

    const CellStore& m_cells;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<RowNarrowing> m_next;  // asked for, not yet taken
    std::uint64_t m_nextNumber = 0;
    bool m_bQuit = false;
    std::atomic<bool> m_superseded{false};  // the run in hand is no longer wanted
    std::uint64_t m_asked = 0;     // GUI thread: the number of the newest narrowing
    std::uint64_t m_answered = 0;  // GUI thread: the number of the newest one found
    std::thread m_thread;
};
