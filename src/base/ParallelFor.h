// The one way the program spreads work over threads: the reader's file parts, the widths of
// columns measured in blocks of rows, the rows of a batch of the content check, the rows of
// tallyscope-cli dump formatted in blocks.
//
//   ParallelFor(blocks, [&](std::size_t block, unsigned worker) { ... });
//
// The items run on a pool of threads (named "tallyscope-pool") that are made when a loop first
// needs them and live as long as the program, shared by every loop. Items are handed out one
// at a time, in order, to the workers (at most ParallelThreadCount() of them; fewer while
// other loops keep the pool busy); a worker runs its items one after the
// other, so state kept per worker index (a buffer, a set of fonts) needs no lock. A worker
// that has taken part calls `workerEnded`, when given, on its own thread after its last item,
// to free what must die on the thread that made it (Qt's fonts); a worker index that no thread
// took before the items ran out is not called.
//
// The calling thread is worker 0 and takes items too, unless `whileWaiting` is given: it
// then takes none, and calls `whileWaiting` every `interval` while the items run and once
// more after the last has ended (the reader reports the joint progress of its parts so).
// ParallelFor returns when every item has ended. An exception thrown by an item stops the
// handing out; the first one is thrown again on the calling thread once every worker has
// ended. A ParallelFor inside an item runs its items on the item's own thread.
//
// An item may not wait for what the calling thread holds until the loop ends: asking for a
// cell store that the caller writes, or writing one that it reads, ends the program with a
// message instead of hanging (base/HeldLocks.h), as does an item that would wait for the GUI
// thread while the caller holds a store.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

// The most threads any parallel loop of the program uses: one per processor the process may
// run on, at most 8.
unsigned ParallelThreadLimit();

// The number of workers ParallelFor uses for `count` items when at most `maxThreads` may
// run (0: ParallelThreadLimit()); at least 1.
unsigned ParallelThreadCount(std::size_t count, unsigned maxThreads = 0);

struct ParallelOptions {
    unsigned maxThreads = 0;  // 0: ParallelThreadLimit()
    std::function<void()> whileWaiting;
    std::chrono::milliseconds interval{10};
    std::function<void(unsigned worker)> workerEnded;
};

void ParallelFor(std::size_t count,
                 const std::function<void(std::size_t item, unsigned worker)>& body,
                 const ParallelOptions& options = {});
