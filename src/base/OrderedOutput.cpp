/*
 * Formats blocks in parallel and writes them one at a time in block order. Each worker formats
 * into its own buffer without the lock, then waits under the mutex until `next` reaches its block,
 * writes the text and wakes the others. A failed write or an exception from `format` clears
 * `written`; later blocks then write nothing but still advance `next`.
 */
#include "base/OrderedOutput.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <vector>

#include "base/ParallelFor.h"

void TextBuffer::Reserve(std::size_t used, std::size_t extra) {
    if (used + extra <= m_capacity) return;
    // At least doubling keeps repeated growth cheap: a full buffer of 4096 bytes asked for one
    // more grows to 12288.
    const std::size_t capacity = std::max(used + extra, 2 * m_capacity + 4096);
    std::unique_ptr<char[]> grown(new char[capacity]);
    if (used) std::memcpy(grown.get(), m_data.get(), used);
    m_data = std::move(grown);
    m_capacity = capacity;
}

bool WriteBlocksInOrder(std::size_t count,
                        const std::function<std::size_t(std::size_t block, TextBuffer& buffer)>& format,
                        const std::function<bool(const char* data, std::size_t length)>& write,
                        unsigned maxThreads) {
    ParallelOptions options;
    options.maxThreads = maxThreads;
    // Sized from the same count and limit as the loop, so each worker index has its buffer.
    std::vector<TextBuffer> buffers(ParallelThreadCount(count, maxThreads));
    std::mutex mutex;
    std::condition_variable turn;
    std::size_t next = 0;
    std::atomic<bool> written{true};
    std::exception_ptr failure;
    ParallelFor(
        count,
        [&](std::size_t block, unsigned worker) {
            TextBuffer& text = buffers[worker];
            std::size_t length = 0;
            // A block that fails still takes its turn, or the blocks after it would wait for
            // ever; its exception is thrown again once every block has ended.
            try {
                if (written.load(std::memory_order_relaxed)) length = format(block, text);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex);
                if (!failure) failure = std::current_exception();
                written.store(false, std::memory_order_relaxed);
            }
            std::unique_lock<std::mutex> lock(mutex);
            turn.wait(lock, [&] { return next == block; });
            if (written.load(std::memory_order_relaxed) && !write(text.Data(), length))
                written.store(false, std::memory_order_relaxed);
            ++next;
            // Only the worker holding block `next` can go on, and waking just one might pick
            // another.
            turn.notify_all();
        },
        options);
    if (failure) std::rethrow_exception(failure);
    return written.load();
}
