// Puts the problems panel's rows in the order of a column off the GUI thread, so that a sort
// of a million problems never stops the window painting: one worker thread of its own takes
// the newest sort asked for, and a newer one (or a new listing) stops an older run between
// blocks of keys. The order of the newest comes back on the GUI thread (Sorted); older ones
// are dropped.
//
// The worker reads the store under its read lock only while it makes the keys (the texts a
// column shows, copied); it sorts them with the lock let go, so a write to the log waits for
// no sort. The destructor stops it and waits for it; Quit() does so earlier, for an owner
// whose store dies first.
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "log/ProblemWalk.h"

class CellStore;

struct ProblemSort {
    std::shared_ptr<const ListedProblems> listed;
    int column = 0;  // CProblemsModel::Column
    bool bDescending = false;
};

struct SortedProblems {
    ProblemSort sort;
    std::vector<std::uint32_t> order;  // listed index by row of the panel
};

class CProblemSorter : public QObject {
    Q_OBJECT
public:
    explicit CProblemSorter(const CellStore& cells, QObject* parent = nullptr);
    ~CProblemSorter() override;

    // Asks for `sort` (GUI thread); supersedes what was asked before.
    void Sort(ProblemSort sort);
    // Drops what was asked and not yet sorted (a new listing, a load).
    void Cancel();
    // Stops the worker and waits for it; nothing is sorted after.
    void Quit();
    // Whether a sort is being made.
    bool IsBusy() const { return m_asked != m_answered; }

signals:
    // The order of the newest sort, on the GUI thread.
    void Sorted(const SortedProblems& sorted);

private:
    void Run();

    const CellStore& m_cells;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<ProblemSort> m_next;  // asked for, not yet taken
    std::uint64_t m_nextNumber = 0;
    bool m_bQuit = false;
    std::atomic<bool> m_superseded{false};  // the run in hand is no longer wanted
    std::uint64_t m_asked = 0;     // GUI thread: the number of the newest sort
    std::uint64_t m_answered = 0;  // GUI thread: the number of the newest one sorted
    std::thread m_thread;
};
