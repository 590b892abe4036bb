// The locks a thread holds at this moment, kept per thread, so that a wait that could never
// end ends the program with a message saying what waited for what, instead of hanging:
//  - a thread asking for a lock it holds itself in a way that excludes the new access
//    (CellStore);
//  - an item of a ParallelFor asking for a lock that the thread which started the loop holds
//    in a way that excludes it: that thread keeps it until the loop's items have ended;
//  - a thread that holds a lock, or runs items for one that does, waiting for the GUI thread
//    (CHandOvers), which takes the cell stores' locks to paint.
// The cell stores record their accesses here; a lock is known by its address.
#pragma once

struct HeldLock {
    const void* lock;
    const char* kind;  // what the lock guards, for the messages: "cell store"
    int reads;         // nested read accesses; the lock is taken by the first only
    bool writing;      // held for writing
};

// A short list: a thread holds one or two locks at a time. It has no constructor, so a
// thread's own list costs it no more than finding its address.
struct HeldLocks {
    static constexpr int kMax = 16;
    HeldLock entries[kMax];
    int count;

    HeldLock* Find(const void* lock) {
        for (int i = 0; i < count; ++i)
            if (entries[i].lock == lock) return &entries[i];
        return nullptr;
    }
    const HeldLock* Find(const void* lock) const { return const_cast<HeldLocks*>(this)->Find(lock); }
    void Add(const void* lock, const char* kind, bool writing);  // ends the program when full
    void Remove(HeldLock* held) { *held = entries[--count]; }
};

// This thread's locks.
HeldLocks& ThreadHeldLocks();

// On a thread that runs items of a ParallelFor that another thread started: the locks that
// thread held when it started the loop, which it keeps until the items have ended. Null on
// every other thread.
const HeldLocks* LoopStarterLocks();

// While it lives, this thread runs items of a loop whose starter holds `starterLocks`.
class RunningItemsOfLoop {
public:
    explicit RunningItemsOfLoop(const HeldLocks* starterLocks);
    ~RunningItemsOfLoop();
    RunningItemsOfLoop(const RunningItemsOfLoop&) = delete;
    RunningItemsOfLoop& operator=(const RunningItemsOfLoop&) = delete;

private:
    const HeldLocks* m_previous;
};

// Ends the program with a message when this thread, or the thread whose loop it runs items
// of, holds a lock: the caller is about to wait for `waitsFor` ("the GUI thread"), which may
// need that lock.
void RefuseWaitWhileHoldingLocks(const char* waitsFor);

// Ends the program: a wait that could never end. `format` is printf's, after "tallyscope: ".
[[noreturn]] void EndForANeverEndingWait(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
