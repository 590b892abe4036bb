#include "base/ParallelFor.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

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
    // Under the pool's mutex: the worker indices not taken yet, [nextWorker, workers).
    unsigned nextWorker = 0;
    unsigned workers = 0;
    // Pool threads inside the loop: counted up under the pool's mutex, down under `mutex`.
    std::atomic<unsigned> running{0};
    std::mutex mutex;  // guards `failure`; `ended` waits on it
    std::exception_ptr failure;
    std::condition_variable ended;  // running has fallen to 0

    // Items are handed out while there are any; then the loop ends once `running` is 0.
    bool HandedOut() const { return next.load() >= count; }

    void Fail(std::exception_ptr thrown) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!failure) failure = thrown;
    }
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
// life of the program. A loop hands its worker indices to the idle threads itself, waking
// each on a lock of its own, so that no woken thread waits for another's; the indices left over
// wait in a queue for threads that end their work elsewhere, the oldest loop first. A loop's
// caller, when it takes part, runs items too, so a loop ends even while every pool thread
// serves others.
class WorkerPool {
public:
    // Hands out the worker indices [first, workers) of `loop`. False when the pool has no
    // thread and cannot make one.
    bool Start(Loop& loop, unsigned first, unsigned workers) {
        std::lock_guard<std::mutex> lock(m_mutex);
        loop.nextWorker = first;
        loop.workers = workers;
        while (loop.nextWorker < loop.workers && !m_idle.empty()) {
            Thread* idle = m_idle.back();
            m_idle.pop_back();
            idle->Hand(loop, TakeWorker(loop));
        }
        // The pool grows to the widest loop; loops at the same time share it.
        const unsigned wanted = std::min(workers - first, kMaxPoolThreads);
        while (loop.nextWorker < loop.workers && m_threads < wanted) {
            if (!StartThread(loop)) break;  // the loops share the threads there are
        }
        if (m_threads == 0) return false;
        if (loop.nextWorker < loop.workers) m_loops.push_back(&loop);
        return true;
    }

    // Waits until `loop` has ended, calling `whileWaiting` every `interval` meanwhile when
    // given; the loop is then no longer queued.
    void Finish(Loop& loop, const std::function<void()>* whileWaiting,
                std::chrono::milliseconds interval) {
        std::exception_ptr watchFailure;
        {
            std::unique_lock<std::mutex> lock(loop.mutex);
            const auto ended = [&] { return loop.HandedOut() && loop.running == 0; };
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
        }
        {
            // From here no thread joins the loop; one that joined just before is counted.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_loops.erase(std::remove(m_loops.begin(), m_loops.end(), &loop), m_loops.end());
        }
        std::unique_lock<std::mutex> lock(loop.mutex);
        loop.ended.wait(lock, [&] { return loop.running == 0; });
        if (watchFailure) std::rethrow_exception(watchFailure);
    }

private:
    // A pool thread, waiting for its next worker index on a lock of its own.
    struct Thread {
        std::mutex mutex;
        std::condition_variable handed;
        Loop* loop = nullptr;  // under `mutex`: the loop handed to the thread
        unsigned worker = 0;

        void Hand(Loop& to, unsigned index) {
            std::lock_guard<std::mutex> lock(mutex);
            loop = &to;
            worker = index;
            handed.notify_one();
        }
    };

    // Under m_mutex: the next worker index of `loop`, counted as running.
    static unsigned TakeWorker(Loop& loop) {
        ++loop.running;
        return loop.nextWorker++;
    }

    // Under m_mutex: a new thread that starts as the next worker of `loop`.
    bool StartThread(Loop& loop) {
        auto* thread = new Thread;
        try {
            std::thread made([this, thread] { Serve(*thread); });
            // Named before ParallelFor returns, so that no one sees it unnamed after.
            pthread_setname_np(made.native_handle(), kPoolThreadName);
            made.detach();
        } catch (const std::system_error&) {
            delete thread;
            return false;
        }
        ++m_threads;
        thread->Hand(loop, TakeWorker(loop));
        return true;
    }

    void Serve(Thread& self) {
        t_poolThread = true;
        for (;;) {
            Loop* loop = nullptr;
            unsigned worker = 0;
            {
                std::unique_lock<std::mutex> lock(self.mutex);
                self.handed.wait(lock, [&] { return self.loop != nullptr; });
                loop = std::exchange(self.loop, nullptr);
                worker = self.worker;
            }
            while (loop) {
                std::exception_ptr failure;
                {
                    RunningItemsOfLoop items(&loop->starterLocks);
                    failure = RunWorker(*loop, worker);
                }
                {
                    std::lock_guard<std::mutex> lock(loop->mutex);
                    if (failure && !loop->failure) loop->failure = failure;
                    // Under the lock: once the caller sees 0, the loop is gone.
                    if (--loop->running == 0) loop->ended.notify_all();
                }
                loop = NextQueued(self, worker);
            }
        }
    }

    // A worker index of the oldest queued loop with items left, else the thread goes idle.
    Loop* NextQueued(Thread& self, unsigned& worker) {
        std::lock_guard<std::mutex> lock(m_mutex);
        while (!m_loops.empty()) {
            Loop& loop = *m_loops.front();
            if (loop.HandedOut()) {  // nothing left for a worker to take
                m_loops.pop_front();
                continue;
            }
            worker = TakeWorker(loop);
            if (loop.nextWorker == loop.workers) m_loops.pop_front();
            return &loop;
        }
        m_idle.push_back(&self);
        return nullptr;
    }

    std::mutex m_mutex;
    std::vector<Thread*> m_idle;  // under m_mutex
    std::deque<Loop*> m_loops;    // under m_mutex: loops with worker indices left to take
    unsigned m_threads = 0;       // under m_mutex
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
    // The processors this process may run on (taskset, a container's cpuset), not the
    // machine's: more threads than those only wait for each other's turns.
    static const unsigned processors = [] {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
            return static_cast<unsigned>(CPU_COUNT(&allowed));
        return std::thread::hardware_concurrency();
    }();
    return std::clamp(processors, 1u, kMaxThreads);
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
        if (std::exception_ptr failure = RunWorker(loop, 0)) loop.Fail(failure);
    }
    pool.Finish(loop, options.whileWaiting ? &options.whileWaiting : nullptr, options.interval);
    // Once more after the last item, also when every item ended before the first wait.
    if (options.whileWaiting) options.whileWaiting();
    if (loop.failure) std::rethrow_exception(loop.failure);
}
