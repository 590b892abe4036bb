#include "table/CellStore.h"

#include "base/HeldLocks.h"

namespace {

constexpr const char* kKind = "cell store";

const char* Access(bool writing) {
    return writing ? "write" : "read";
}

// Waiting would never end: the lock the thread waits for is its own.
[[noreturn]] void SelfDeadlock(const CellStore* store, bool writing, const HeldLock& held) {
    EndForANeverEndingWait(
        "a thread asked for %s access to the cell store %p while it holds %s access to it; it "
        "would wait for itself forever.",
        Access(writing), static_cast<const void*>(store), Access(held.writing));
}

// On a thread that runs items of a parallel loop: the thread that started the loop holds the
// store in a way that excludes this access, and keeps it until the items have ended.
void RefuseWhatTheLoopStarterHolds(const CellStore* store, bool writing) {
    const HeldLocks* starter = LoopStarterLocks();
    if (!starter) return;
    const HeldLock* held = starter->Find(store);
    if (!held || !(held->writing || writing)) return;
    EndForANeverEndingWait(
        "an item of a parallel loop asked for %s access to the cell store %p while the thread "
        "that started the loop holds %s access to it; that thread waits for the loop's items, "
        "so the item would wait forever.",
        Access(writing), static_cast<const void*>(store), Access(held->writing));
}

}  // namespace

void CellStore::BeginRead() const {
    HeldLocks& held = ThreadHeldLocks();
    if (HeldLock* mine = held.Find(this)) {
        if (mine->writing) SelfDeadlock(this, false, *mine);
        ++mine->reads;
        return;
    }
    RefuseWhatTheLoopStarterHolds(this, false);
    m_mutex.lock_shared();
    held.Add(this, kKind, false);
}

void CellStore::EndRead() const {
    HeldLocks& held = ThreadHeldLocks();
    HeldLock* mine = held.Find(this);
    if (--mine->reads > 0) return;
    held.Remove(mine);
    m_mutex.unlock_shared();
}

void CellStore::BeginWrite() {
    HeldLocks& held = ThreadHeldLocks();
    if (const HeldLock* mine = held.Find(this)) SelfDeadlock(this, true, *mine);
    RefuseWhatTheLoopStarterHolds(this, true);
    m_mutex.lock();
    held.Add(this, kKind, true);
}

void CellStore::EndWrite() {
    const unsigned changes = m_table.TakeChanges();
    HeldLocks& held = ThreadHeldLocks();
    held.Remove(held.Find(this));
    m_mutex.unlock();
    ICellStoreObserver* observer = m_observer.load(std::memory_order_acquire);
    if (changes != CHANGE_NONE && observer) observer->OnCellStoreChanged(changes);
}
