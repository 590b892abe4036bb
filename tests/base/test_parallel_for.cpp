// ParallelFor: every item once, one worker's items one after the other, the calling thread's
// two roles, per-worker clean-up on the worker's thread, exceptions, and the pool: threads
// that outlive the loops, loops inside items, loops of several threads at once.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/ParallelFor.h"

namespace {

TEST(ParallelFor, ThreadCountKeepsToTheLimitAndTheItems) {
    const unsigned limit = ParallelThreadLimit();
    EXPECT_GE(limit, 1u);
    EXPECT_LE(limit, 8u);
    const struct {
        std::size_t count;
        unsigned maxThreads;
        unsigned expected;
    } cases[] = {
        {0, 0, 1}, {1, 0, 1}, {1000, 0, limit}, {2, 5, 2}, {100, 3, 3}, {100, 20, 20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParallelThreadCount(c.count, c.maxThreads), c.expected)
            << c.count << " items, " << c.maxThreads << " threads";
}

TEST(ParallelFor, RunsEveryItemOnceAndEachWorkersItemsInTurn) {
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{7},
                                    std::size_t{1000}}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(count);
        const unsigned workers = ParallelThreadCount(count, 4);
        // Per-worker state without a lock: ThreadSanitizer reports a worker index that two
        // threads use at once.
        std::vector<long long> perWorker(workers, 0);
        std::mutex mutex;
        std::set<std::thread::id> threads;
        ParallelOptions options;
        options.maxThreads = 4;
        ParallelFor(
            count,
            [&](std::size_t item, unsigned worker) {
                ASSERT_LT(worker, workers);
                ++runs[item];
                perWorker[worker] += static_cast<long long>(item);
                std::lock_guard<std::mutex> lock(mutex);
                threads.insert(std::this_thread::get_id());
            },
            options);
        long long sum = 0;
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << i;
        for (long long part : perWorker) sum += part;
        EXPECT_EQ(sum, static_cast<long long>(count * (count ? count - 1 : 0) / 2));
        EXPECT_LE(threads.size(), workers);
        if (count == 1) {
            EXPECT_EQ(*threads.begin(), std::this_thread::get_id());  // no thread for one item
        }
    }
}

TEST(ParallelFor, WhileWaitingTheCallerWatchesAndHearsTheEnd) {
    std::atomic<int> done{0};
    std::atomic<bool> onCaller{false};
    int calls = 0;
    int doneAtLastCall = -1;
    ParallelOptions options;
    options.maxThreads = 3;
    options.interval = std::chrono::milliseconds(1);
    options.whileWaiting = [&] {
        ++calls;
        doneAtLastCall = done.load();
    };
    const std::thread::id caller = std::this_thread::get_id();
    ParallelFor(
        6,
        [&](std::size_t, unsigned) {
            if (std::this_thread::get_id() == caller) onCaller = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ++done;
        },
        options);
    EXPECT_FALSE(onCaller);
    EXPECT_GE(calls, 1);
    EXPECT_EQ(doneAtLastCall, 6);  // the last call comes after every item
}

TEST(ParallelFor, WorkerEndedRunsOnEachWorkersOwnThread) {
    std::mutex mutex;
    std::vector<std::thread::id> itemThread(4), endedThread(4);
    std::vector<int> ended(4, 0);
    ParallelOptions options;
    options.maxThreads = 4;
    options.workerEnded = [&](unsigned worker) {
        std::lock_guard<std::mutex> lock(mutex);
        ++ended[worker];
        endedThread[worker] = std::this_thread::get_id();
    };
    ParallelFor(
        400,
        [&](std::size_t, unsigned worker) {
            std::lock_guard<std::mutex> lock(mutex);
            itemThread[worker] = std::this_thread::get_id();
        },
        options);
    // A worker index that no thread took before the items ran out has nothing to free.
    for (unsigned w = 0; w < 4; ++w) {
        EXPECT_LE(ended[w], 1) << w;
        if (itemThread[w] != std::thread::id()) {
            EXPECT_EQ(ended[w], 1) << w;
            EXPECT_EQ(endedThread[w], itemThread[w]) << w;
        }
    }
    EXPECT_EQ(ended[0], 1);  // the caller's
}

// The first exception, thrown by an item or by the watching caller, stops the handing out and
// reaches the caller once no item runs any more: the loop's state lives on the caller's stack.
TEST(ParallelFor, AnExceptionReachesTheCallerAfterEveryWorkerEnded) {
    for (const bool byWatcher : {false, true}) {
        SCOPED_TRACE(byWatcher ? "thrown while watching" : "thrown by an item");
        std::atomic<int> running{0};
        std::atomic<int> started{0};
        ParallelOptions options;
        options.maxThreads = 4;
        if (byWatcher) {
            options.interval = std::chrono::milliseconds(1);
            options.whileWaiting = [&] {
                if (started > 0) throw std::runtime_error("watcher");
            };
        }
        EXPECT_THROW(ParallelFor(
                         10000,
                         [&](std::size_t item, unsigned) {
                             ++running;
                             ++started;
                             if (item == 3 && !byWatcher) {
                                 --running;
                                 throw std::runtime_error("item 3");
                             }
                             std::this_thread::sleep_for(std::chrono::microseconds(50));
                             --running;
                         },
                         options),
                     std::runtime_error);
        EXPECT_EQ(running.load(), 0);
        EXPECT_LT(started.load(), 10000);  // the handing out stopped
    }
}

// The kernel's id of the calling thread: unlike std::thread::id, not reused at once for a
// thread that starts after one has ended.
pid_t ThreadId() {
    return static_cast<pid_t>(syscall(SYS_gettid));
}

// Loop after loop runs on the same few threads: none is started per loop.
TEST(ParallelFor, LoopsRunOnThreadsThatOutliveThem) {
    std::mutex mutex;
    std::set<pid_t> threads;
    ParallelOptions options;
    options.maxThreads = 4;
    for (int loop = 0; loop < 200; ++loop) {
        ParallelFor(
            8,
            [&](std::size_t, unsigned) {
                std::this_thread::sleep_for(std::chrono::microseconds(20));
                std::lock_guard<std::mutex> lock(mutex);
                threads.insert(ThreadId());
            },
            options);
    }
    EXPECT_LE(threads.size(), 4u);  // the caller and three pool threads
}

// Loops inside items whose callers only watch (whileWaiting), as many as the pool has threads
// and more: each inner loop ends, although every pool thread may be waiting for one.
TEST(ParallelFor, LoopsInsideItemsEndWhileEveryPoolThreadWaitsForOne) {
    const unsigned outer = 2 * ParallelThreadLimit() + 2;
    std::vector<std::atomic<int>> runs(outer * 16);
    ParallelOptions outerOptions;
    outerOptions.maxThreads = outer;
    ParallelFor(
        outer,
        [&](std::size_t item, unsigned) {
            ParallelOptions inner;
            inner.maxThreads = 4;
            inner.whileWaiting = [] {};
            ParallelFor(16, [&](std::size_t i, unsigned) { ++runs[item * 16 + i]; }, inner);
        },
        outerOptions);
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].load(), 1) << i;
}

// Loops that several threads start at the same time share the pool; each gets all its items.
TEST(ParallelFor, LoopsOfSeveralThreadsAtOnceEachRunEveryItem) {
    constexpr int kCallers = 4;
    constexpr int kLoops = 50;
    std::vector<long long> sums(kCallers, 0);
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&, c] {
            for (int loop = 0; loop < kLoops; ++loop) {
                std::vector<long long> perWorker(4, 0);
                ParallelOptions options;
                options.maxThreads = 4;
                if (c % 2) options.whileWaiting = [] {};
                ParallelFor(
                    100, [&](std::size_t item, unsigned worker) { perWorker[worker] += item; },
                    options);
                for (long long part : perWorker) sums[c] += part;
            }
        });
    for (std::thread& caller : callers) caller.join();
    for (int c = 0; c < kCallers; ++c) EXPECT_EQ(sums[c], kLoops * 4950LL) << c;
}

}  // namespace
