// Text made in blocks on the pool and written in order: tallyscope-cli dump's table and the
// exports of a log. Each worker formats the blocks it is handed into a buffer of its own and
// writes them when their turn comes. Blocks are handed out in order, so the next block to be
// written is always being formatted, and no worker waits for one that is not. What is held at
// once is one block per worker.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

// A buffer that grows without zeroing: every byte of it is written before it is read.
class TextBuffer {
public:
    char* Data() { return m_data.get(); }
    std::size_t Capacity() const { return m_capacity; }
    // Room for `extra` bytes after the first `used`, which are kept.
    void Reserve(std::size_t used, std::size_t extra);

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_capacity = 0;
};

// Calls format(block, buffer) for blocks 0 to count - 1 on the pool, each returning the length
// of the text it made at the start of `buffer`, and write(data, length) for each text in block
// order, one at a time. Once a write fails (returns false) nothing more is written or
// formatted; false then. `maxThreads` as ParallelFor's (0: the default).
bool WriteBlocksInOrder(std::size_t count,
                        const std::function<std::size_t(std::size_t block, TextBuffer& buffer)>& format,
                        const std::function<bool(const char* data, std::size_t length)>& write,
                        unsigned maxThreads = 0);
