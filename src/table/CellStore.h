// The thread-safe cell store of a grid: a CellTable behind a reader/writer lock.
//
//   auto cells = store.Read();   // shared lock for as long as `cells` lives
//   cells->GetItemText(r, c);
//   auto table = store.Write();  // exclusive lock; batch many changes under it
//   table->SetItemText(r, c, text);
//
// When a write access ends, the lock is released first and the observer is then told what
// changed, so an observer may read the store from its notification.
#pragma once

#include <atomic>
#include <mutex>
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
        explicit ReadAccess(const CellStore& store) : m_lock(store.m_mutex), m_table(&store.m_table) {}
        const CellTable* operator->() const { return m_table; }
        const CellTable& operator*() const { return *m_table; }

    private:
        std::shared_lock<std::shared_mutex> m_lock;
        const CellTable* m_table;
    };

    class WriteAccess {
    public:
        explicit WriteAccess(CellStore& store) : m_store(&store), m_lock(store.m_mutex) {}
        WriteAccess(WriteAccess&& other) noexcept
            : m_store(other.m_store), m_lock(std::move(other.m_lock)) {
            other.m_store = nullptr;
        }
        WriteAccess(const WriteAccess&) = delete;
        WriteAccess& operator=(const WriteAccess&) = delete;
        WriteAccess& operator=(WriteAccess&&) = delete;
        ~WriteAccess() { Release(); }

        CellTable* operator->() const { return &m_store->m_table; }
        CellTable& operator*() const { return m_store->m_table; }

        // Ends the access early (unlocks, then notifies).
        void Release() {
            if (!m_store) return;
            const unsigned changes = m_store->m_table.TakeChanges();
            m_lock.unlock();
            ICellStoreObserver* observer = m_store->m_observer.load(std::memory_order_acquire);
            m_store = nullptr;
            if (changes != CHANGE_NONE && observer) observer->OnCellStoreChanged(changes);
        }

    private:
        CellStore* m_store;
        std::unique_lock<std::shared_mutex> m_lock;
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
    mutable std::shared_mutex m_mutex;
    CellTable m_table;
    std::atomic<ICellStoreObserver*> m_observer{nullptr};
};
