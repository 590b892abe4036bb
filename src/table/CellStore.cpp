#include "table/CellStore.h"

#include <cstdio>
#include <cstdlib>

namespace {

// What a thread holds of one store.
struct Held {
    const CellStore* store;
    int reads;     // nested read accesses; the lock is taken by the first only
    bool writing;  // the thread holds the store's write access
};

// The stores a thread holds at this moment. A thread works on one or two at a time (there are
// three grids at most), so a short list is searched; it has no constructor, so reaching it
// costs a thread no more than finding its address.
struct HeldStores {
    static constexpr int kMax = 16;
    Held entries[kMax];
    int count;

    Held* Find(const CellStore* store) {
        for (int i = 0; i < count; ++i)
            if (entries[i].store == store) return &entries[i];
        return nullptr;
    }
    void Add(const CellStore* store, bool writing) {
        if (count == kMax) {
            std::fprintf(stderr, "tallyscope: a thread holds more than %d cell stores at once.\n",
                         kMax);
            std::abort();
        }
        entries[count++] = {store, writing ? 0 : 1, writing};
    }
    void Remove(Held* held) { *held = entries[--count]; }
};

thread_local HeldStores t_held;

// Waiting would never end: the lock the thread waits for is its own.
[[noreturn]] void SelfDeadlock(const CellStore* store, const char* asked, const Held& held) {
    std::fprintf(stderr,
                 "tallyscope: a thread asked for %s access to the cell store %p while it holds "
                 "%s access to it; it would wait for itself forever.\n",
                 asked, static_cast<const void*>(store), held.writing ? "write" : "read");
    std::fflush(stderr);
    std::abort();
}

}  // namespace

void CellStore::BeginRead() const {
    HeldStores& held = t_held;
    if (Held* mine = held.Find(this)) {
        if (mine->writing) SelfDeadlock(this, "read", *mine);
        ++mine->reads;
        return;
    }
    m_mutex.lock_shared();
    held.Add(this, false);
}

void CellStore::EndRead() const {
    HeldStores& held = t_held;
    Held* mine = held.Find(this);
    if (--mine->reads > 0) return;
    held.Remove(mine);
    m_mutex.unlock_shared();
}

void CellStore::BeginWrite() {
    HeldStores& held = t_held;
    if (const Held* mine = held.Find(this)) SelfDeadlock(this, "write", *mine);
    m_mutex.lock();
    held.Add(this, true);
}

void CellStore::EndWrite() {
    const unsigned changes = m_table.TakeChanges();
    HeldStores& held = t_held;
    held.Remove(held.Find(this));
    m_mutex.unlock();
    ICellStoreObserver* observer = m_observer.load(std::memory_order_acquire);
    if (changes != CHANGE_NONE && observer) observer->OnCellStoreChanged(changes);
}
