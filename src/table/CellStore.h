// The thread-safe cell store of a grid: a CellTable behind a reader/writer lock.
//
//   auto cells = store.Read();   // shared lock for as long as `cells` lives
//   cells->GetItemText(r, c);
//   auto table = store.Write();  // exclusive lock; batch many changes under it
//   table->SetItemText(r, c, text);
//
// When a write access ends, the lock is released first and the observer is then told what
// changed, so an observer may read the store from its notification.
//
// Each thread's accesses are recorded per store (base/HeldLocks.h), so that no thread can wait
// for itself: a read inside a read of the same thread is granted at once (it never queues
// behind a waiting writer), and asking for write access while the thread still reads or writes
// the same store, or for read access while it writes, ends the program with a message naming
// the store instead of hanging. The same holds for an item of a ParallelFor and the thread that
// started the loop, which waits for the item: an item may read a store its starter reads, and
// nothing more of a store its starter holds. Accesses belong to the thread that took them:
// they cannot be moved.
#pragma once

#include <atomic>
#include <shared_mutex>

#include "table/CellTable.h"

// Told of every finished write. Called on the writing thread, without the lock held; a view
// hands the news to its own thread.
class ICellStoreObserver {
public:
    virtual ~ICellStoreObserver() = default;
    virtual void OnCellStoreChanged(unsigned changes) = 0;  // a union of CellStoreChange bits
};

class CellStore {
public:
    class ReadAccess {
    public:
        explicit ReadAccess(const CellStore& store) : m_store(&store) { store.BeginRead(); }
        ~ReadAccess() { m_store->EndRead(); }
        ReadAccess(const ReadAccess&) = delete;
        ReadAccess& operator=(const ReadAccess&) = delete;

        const CellTable* operator->() const { return &m_store->m_table; }
        const CellTable& operator*() const { return m_store->m_table; }

    private:
        const CellStore* m_store;
    };

    class WriteAccess {
    public:
        explicit WriteAccess(CellStore& store) : m_store(&store) { store.BeginWrite(); }
        ~WriteAccess() { Release(); }
        WriteAccess(const WriteAccess&) = delete;
        WriteAccess& operator=(const WriteAccess&) = delete;

        CellTable* operator->() const { return &m_store->m_table; }
        CellTable& operator*() const { return m_store->m_table; }

        // Ends the access early (unlocks, then notifies).
        void Release() {
            if (!m_store) return;
            CellStore* store = m_store;
            m_store = nullptr;
            store->EndWrite();
        }

    private:
        CellStore* m_store;
    };

    CellStore() = default;
    CellStore(const CellStore&) = delete;
    CellStore& operator=(const CellStore&) = delete;

    ReadAccess Read() const { return ReadAccess(*this); }
    WriteAccess Write() { return WriteAccess(*this); }

    // One observer (the view); null to detach.
    void SetObserver(ICellStoreObserver* observer) {
        m_observer.store(observer, std::memory_order_release);
    }

private:
    void BeginRead() const;
    void EndRead() const;
    void BeginWrite();
    void EndWrite();

    mutable std::shared_mutex m_mutex;
    CellTable m_table;
    std::atomic<ICellStoreObserver*> m_observer{nullptr};
};
