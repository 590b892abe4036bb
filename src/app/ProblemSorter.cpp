/*
 * Sorts the listed problems on one worker thread and hands back a permutation of their indexes,
 * the problems themselves untouched. Sort() leaves its request in a single slot under the mutex
 * and wakes Run(), which takes it, has OrderOf() build the order and posts the result to the GUI
 * thread. There the request's number decides whether the result still counts, while m_superseded
 * only ends useless work early. The worker never reads m_asked: it gets its number through
 * m_nextNumber, under the lock.
 */
#include "app/ProblemSorter.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "app/ProblemsModel.h"
#include "base/GuiThread.h"
#include "base/ParallelFor.h"
#include "log/RecordRows.h"
#include "table/CellStore.h"
#include "table/CellTable.h"

namespace {

// The order of `sort`'s problems, as they are listed among equals; empty when stopped.
std::vector<std::uint32_t> OrderOf(const CellStore& cells, RecordRows& rows, const ProblemSort& sort,
                                   const std::atomic<bool>& stop) {
    const ListedProblems& listed = *sort.listed;
    const ProblemList& list = *listed.List();
    const std::size_t count = listed.Count();
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    const auto sortBy = [&](auto key) {
        if (sort.bDescending)
            std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return key(b) < key(a); });
        else
            std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
    };
    switch (sort.column) {
        case CProblemsModel::LineColumn: sortBy([&](std::uint32_t k) { return listed[k].line; }); break;
        case CProblemsModel::SeverityColumn: sortBy([&](std::uint32_t k) { return listed[k].rule->severity; }); break;
        case CProblemsModel::RuleColumn: sortBy([&](std::uint32_t k) { return listed[k].rule->id; }); break;
        case CProblemsModel::FieldColumn:
        case CProblemsModel::ValueColumn:
        case CProblemsModel::MessageColumn: {
            // Each text made once, on the pool, and copied, so that the store is let go of
            // before the sort.
            std::vector<std::string> keys(count);
            {
                const auto table = cells.Read();
                rows.Update(*table);
                constexpr std::size_t kBlock = 4096;
                // Rounded up so that the tail gets a block too: 10000 problems make 3 blocks, the
                // last from 8192 to 10000. Each block writes only its own keys, so they need no
                // lock between them.
                ParallelFor((count + kBlock - 1) / kBlock, [&](std::size_t block, unsigned) {
                    if (stop) return;
                    const std::size_t end = std::min(count, (block + 1) * kBlock);
                    for (std::size_t k = block * kBlock; k < end; ++k) {
                        const Problem& problem = listed[k];
                        const int row = rows.RowOf(problem.line);
                        switch (sort.column) {
                            case CProblemsModel::FieldColumn: keys[k] = list.Field(*table, problem, row); break;
                            case CProblemsModel::ValueColumn: keys[k] = list.Value(*table, problem, row); break;
                            default: keys[k] = list.Message(*table, problem, row); break;
                        }
                    }
                });
            }
            if (stop) return {};
            sortBy([&](std::uint32_t k) -> const std::string& { return keys[k]; });
            break;
        }
        default: break;
    }
    return order;
}

}  // namespace

CProblemSorter::CProblemSorter(const CellStore& cells, QObject* parent) : QObject(parent), m_cells(cells) {
    m_thread = std::thread([this] { Run(); });
}

CProblemSorter::~CProblemSorter() { Quit(); }

void CProblemSorter::Quit() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bQuit = true;
        m_superseded = true;
    }
    m_wake.notify_one();
    // Joined with the mutex let go, since Run() needs it to see m_bQuit. A second call, as from
    // the destructor, finds nothing to join.
    if (m_thread.joinable()) m_thread.join();
    m_answered = m_asked;
}

void CProblemSorter::Sort(ProblemSort sort) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bQuit) return;
        // Overwrites a request not taken yet, so at most one is waiting.
        m_next = std::move(sort);
        m_nextNumber = ++m_asked;
        m_superseded = true;
    }
    m_wake.notify_one();
}

void CProblemSorter::Cancel() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_next.reset();
    m_superseded = true;
    // The new number makes a result already posted fail the check in Run(), which emptying m_next
    // could not do; equal counters make IsBusy() false.
    m_answered = ++m_asked;
}

// The worker.
void CProblemSorter::Run() {
    RecordRows rows;  // the worker's own: the GUI thread's may be updated meanwhile
    for (;;) {
        ProblemSort sort;
        std::uint64_t number;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_bQuit || m_next; });
            if (m_bQuit) return;
            sort = std::move(*m_next);
            m_next.reset();
            number = m_nextNumber;
            // Cleared under the lock that took the request, so a Sort() or Cancel() coming later
            // sets it again and is not lost.
            m_superseded = false;
        }
        SortedProblems sorted;
        sorted.order = OrderOf(m_cells, rows, sort, m_superseded);
        sorted.sort = std::move(sort);
        if (m_superseded) continue;  // incomplete, or no longer wanted
        PostToGuiThread(this, [this, number, sorted = std::move(sorted)] {
            if (number != m_asked) return;  // a newer one is on its way, or it was dropped
            m_answered = number;
            emit Sorted(sorted);
        });
    }
}
