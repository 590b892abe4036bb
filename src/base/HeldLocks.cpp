/*
 * Records the locks each thread holds and ends the program with a message where a wait could
 * otherwise hang forever. RefuseWaitWhileHoldingLocks looks at the thread's own list, then at that
 * of the thread which started the parallel loop it is working for.
 */
#include "base/HeldLocks.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

thread_local HeldLocks t_held;
thread_local const HeldLocks* t_loopStarter;

const char* Access(const HeldLock& held) {
    return held.writing ? "write" : "read";
}

}  // namespace

void HeldLocks::Add(const void* lock, const char* kind, bool writing) {
    // Checked before writing, since entries has no room beyond kMax.
    if (count == kMax)
        EndForANeverEndingWait("a thread holds more than %d locks at once.", kMax);
    entries[count++] = {lock, kind, writing ? 0 : 1, writing};
}

HeldLocks& ThreadHeldLocks() {
    return t_held;
}

const HeldLocks* LoopStarterLocks() {
    return t_loopStarter;
}

// Only the pointer is kept, so the starter's list must outlive this object. The former pointer is
// saved before the body replaces it, which lets loops nest.
RunningItemsOfLoop::RunningItemsOfLoop(const HeldLocks* starterLocks) : m_previous(t_loopStarter) {
    t_loopStarter = starterLocks;
}

RunningItemsOfLoop::~RunningItemsOfLoop() {
    t_loopStarter = m_previous;
}

void RefuseWaitWhileHoldingLocks(const char* waitsFor) {
    if (t_held.count > 0) {
        // One lock is enough to refuse the wait, so the message names just the first entry.
        const HeldLock& held = t_held.entries[0];
        EndForANeverEndingWait(
            "a thread would wait for %s while it holds %s access to the %s %p, which %s may "
            "need; both would wait forever.",
            waitsFor, Access(held), held.kind, held.lock, waitsFor);
    }
    if (t_loopStarter && t_loopStarter->count > 0) {
        const HeldLock& held = t_loopStarter->entries[0];
        EndForANeverEndingWait(
            "an item of a parallel loop would wait for %s while the thread that started the "
            "loop holds %s access to the %s %p, which %s may need; they would wait forever.",
            waitsFor, Access(held), held.kind, held.lock, waitsFor);
    }
}

void EndForANeverEndingWait(const char* format, ...) {
    std::fputs("tallyscope: ", stderr);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    // Flushed explicitly because abort does not promise to write out buffered output.
    std::fflush(stderr);
    std::abort();
}
