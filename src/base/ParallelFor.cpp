#include "base/ParallelFor.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/HeldLocks.h"

namespace {

constexpr unsigned kMaxThreads = 8;
// The most pool threads there ever are, however many workers loops ask for.
constexpr unsigned kMaxPoolThreads = 64;
constexpr char kPoolThreadName[] = "tallyscope-pool";  // at most 15 characters

using Body = std::function<void(std::size_t, unsigned)>;

// One call of ParallelFor, on its caller's stack while the call lasts.
struct Loop {
    Loop(std::size_t items, const Body& itemBody, const ParallelOptions& loopOptions)
        : count(items), body(itemBody), options(loopOptions), starterLocks(ThreadHeldLocks()) {}

    const std::size_t count;
    const Body& body;
    const ParallelOptions& options;
    const HeldLocks starterLocks;  // the caller's, as the loop started: kept until it ends
    std::atomic<std::size_t> next{0};
    // Guarded by the pool's mutex:
    unsigned nextWorker = 0;  // the worker index the next pool thread to join takes
    unsigned workers = 0;     // the indices end here
    unsigned running = 0;     // pool threads inside the loop
    std::exception_ptr failure;
    std::condition_variable ended;  // running has fallen to 0

    // Items are handed out while there are any; then the loop ends once `running` is 0.
    bool HandedOut() const { return next.load() >= count; }
};

// Runs items of `loop` as `worker` until none is left; returns what an item threw.
std::exception_ptr RunWorker(Loop& loop, unsigned worker) {
    try {
        for (std::size_t item = loop.next++; item < loop.count; item = loop.next++)
            loop.body(item, worker);
        if (loop.options.workerEnded)
            loop.options.workerEnded(worker);
        return nullptr;
    } catch (...) {
        loop.next = loop.count;  // hand out nothing more
        return std::current_exception();
    }
}

thread_local bool t_poolThread = false;

// The threads every ParallelFor runs on, made when a loop first needs them and kept for the
// life of the program. They serve the loops in the order they started; a loop's caller, when
// it takes part, runs items too, so a loop ends even while every pool thread serves others.
class WorkerPool {
public:
    // Queues `loop` for pool workers [first, workers). False when the pool has no thread and
    // cannot make one.
    bool Start(Loop& loop, unsigned first, unsigned workers) {
        std::lock_guard<std::mutex> lock(m_mutex);
        Grow(std::min(workers - first, kMaxPoolThreads));
        if (m_threads == 0) return false;
        loop.nextWorker = first;
        loop.workers = workers;
        if (first < workers) {
            m_loops.push_back(&loop);
            m_queued.notify_all();
        }
        return true;
    }

    // Waits until `loop` has ended, calling `whileWaiting` every `interval` meanwhile when
    // given; the loop is then no longer queued.
    void Finish(Loop& loop, const std::function<void()>* whileWaiting,
                std::chrono::milliseconds interval) {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto ended = [&] { return loop.HandedOut() && loop.running == 0; };
        std::exception_ptr watchFailure;
        while (whileWaiting && !watchFailure && !loop.ended.wait_for(lock, interval, ended)) {
            lock.unlock();
            try {
                (*whileWaiting)();
            } catch (...) {
                loop.next = loop.count;  // the items must end before the loop leaves the stack
                watchFailure = std::current_exception();
            }
            lock.lock();
        }
        loop.ended.wait(lock, ended);
        m_loops.erase(std::remove(m_loops.begin(), m_loops.end(), &loop), m_loops.end());
        if (watchFailure) std::rethrow_exception(watchFailure);
    }

    void Fail(Loop& loop, std::exception_ptr failure) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!loop.failure) loop.failure = failure;
    }

private:
    void Grow(unsigned wanted) {
        for (; m_threads < wanted; ++m_threads) {
            try {
                std::thread thread([this] { Serve(); });
                // Named before ParallelFor returns, so that no one sees it unnamed after.
                pthread_setname_np(thread.native_handle(), kPoolThreadName);
                thread.detach();
            } catch (const std::system_error&) {
                return;  // the loops share the threads there are
            }
        }
    }

    void Serve() {
        t_poolThread = true;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_queued.wait(lock, [&] { return !m_loops.empty(); });
            Loop& loop = *m_loops.front();
            if (loop.HandedOut()) {  // nothing left for a worker to take
                m_loops.pop_front();
                continue;
            }
            const unsigned worker = loop.nextWorker++;
            if (loop.nextWorker == loop.workers) m_loops.pop_front();
            ++loop.running;
            lock.unlock();
            std::exception_ptr failure;
            {
                RunningItemsOfLoop items(&loop.starterLocks);
                failure = RunWorker(loop, worker);
            }
            lock.lock();
            if (failure && !loop.failure) loop.failure = failure;
            // Under the lock: once the caller sees 0, the loop is gone.
            if (--loop.running == 0) loop.ended.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::deque<Loop*> m_loops;  // loops with worker indices left to take
    unsigned m_threads = 0;
};

// Never destroyed: its threads wait for work until the process ends.
WorkerPool& Pool() {
    static WorkerPool* const pool = new WorkerPool;
    return *pool;
}

// Every item on the calling thread, as worker 0.
void RunOnCaller(std::size_t count, const Body& body, const ParallelOptions& options) {
    for (std::size_t item = 0; item < count; ++item) body(item, 0);
    if (options.workerEnded) options.workerEnded(0);
    if (options.whileWaiting) options.whileWaiting();
}

}  // namespace

unsigned ParallelThreadLimit() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
}

unsigned ParallelThreadCount(std::size_t count, unsigned maxThreads) {
    const std::size_t limit = maxThreads ? maxThreads : ParallelThreadLimit();
    return static_cast<unsigned>(std::max<std::size_t>(1, std::min(count, limit)));
}

void ParallelFor(std::size_t count, const Body& body, const ParallelOptions& options) {
    if (count == 0) {
        if (options.whileWaiting) options.whileWaiting();
        return;
    }
    const unsigned workers = ParallelThreadCount(count, options.maxThreads);
    // A loop inside an item runs on its item's thread: the pool may be busy with the items of
    // the loops around it.
    if ((workers == 1 && !options.whileWaiting) || t_poolThread) {
        RunOnCaller(count, body, options);
        return;
    }
    Loop loop(count, body, options);
    // With whileWaiting the calling thread only watches; otherwise it is worker 0.
    const unsigned first = options.whileWaiting ? 0 : 1;
    WorkerPool& pool = Pool();
    if (!pool.Start(loop, first, workers)) {
        RunOnCaller(count, body, options);
        return;
    }
    if (first == 1) {
        if (std::exception_ptr failure = RunWorker(loop, 0)) pool.Fail(loop, failure);
    }
    pool.Finish(loop, options.whileWaiting ? &options.whileWaiting : nullptr, options.interval);
    // Once more after the last item, also when every item ended before the first wait.
    if (options.whileWaiting) options.whileWaiting();
    if (loop.failure) std::rethrow_exception(loop.failure);
}
