#include "base/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kMaxThreads = 8;

}  // namespace

unsigned ParallelThreadLimit() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
}

unsigned ParallelThreadCount(std::size_t count, unsigned maxThreads) {
    const std::size_t limit = maxThreads ? maxThreads : ParallelThreadLimit();
    return static_cast<unsigned>(std::max<std::size_t>(1, std::min(count, limit)));
}

void ParallelFor(std::size_t count, const std::function<void(std::size_t, unsigned)>& body,
                 const ParallelOptions& options) {
    if (count == 0) {
        if (options.whileWaiting)
            options.whileWaiting();
        return;
    }
    const unsigned workers = ParallelThreadCount(count, options.maxThreads);
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable ended;
    unsigned running = workers;
    std::exception_ptr failure;

    const auto work = [&](unsigned worker) {
        try {
            for (std::size_t item = next++; item < count; item = next++)
                body(item, worker);
            if (options.workerEnded)
                options.workerEnded(worker);
        } catch (...) {
            next = count;  // hand out nothing more
            std::lock_guard<std::mutex> lock(mutex);
            if (!failure)
                failure = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(mutex);
        --running;
        ended.notify_all();
    };

    // With whileWaiting the calling thread only watches; otherwise it is worker 0.
    const unsigned first = options.whileWaiting ? 0 : 1;
    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (unsigned worker = first; worker < workers; ++worker) {
        try {
            threads.emplace_back(work, worker);
        } catch (const std::system_error&) {
            // No thread to be had (an address-space limit, too many threads): those started,
            // and this one, take the items.
            std::lock_guard<std::mutex> lock(mutex);
            running -= workers - worker;
            break;
        }
    }
    if (options.whileWaiting && threads.empty()) {
        running = 1;
        work(0);
        options.whileWaiting();
    } else if (options.whileWaiting) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (!ended.wait_for(lock, options.interval, [&] { return running == 0; })) {
                lock.unlock();
                options.whileWaiting();
                lock.lock();
            }
        }
        // Once more after the last item, also when every item ended before the first wait.
        options.whileWaiting();
    } else {
        work(0);
    }
    for (std::thread& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}
