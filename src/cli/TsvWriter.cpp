#include "cli/TsvWriter.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/ParallelFor.h"
#include "table/CellTable.h"

namespace {

// Rows formatted by one thread at a time; a million-row table is formatted on several
// threads and written in order. A block of this many rows keeps each thread's buffer small
// (fresh pages are a good share of formatting a short table) without handing over too often.
constexpr int kRowsPerBlock = 1024;

// The letter after the backslash of each byte that needs an escape, else 0.
struct EscapeTable {
    char letter[256] = {};
    constexpr EscapeTable() {
        letter[static_cast<unsigned char>('\\')] = '\\';
        letter[static_cast<unsigned char>('\t')] = 't';
        letter[static_cast<unsigned char>('\r')] = 'r';
        letter[static_cast<unsigned char>('\n')] = 'n';
    }
};
constexpr EscapeTable kEscapes;

}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        const char letter = kEscapes.letter[static_cast<unsigned char>(c)];
        if (letter) {
            out.push_back('\\');
            out.push_back(letter);
        } else {
            out.push_back(c);
        }
    }
}

namespace {

// A buffer that grows without zeroing: every byte of it is written before it is read.
class TextBuffer {
public:
    char* Data() { return m_data.get(); }
    // Room for `extra` bytes after the first `used`, which are kept.
    void Reserve(std::size_t used, std::size_t extra) {
        if (used + extra <= m_capacity) return;
        const std::size_t capacity = std::max(used + extra, 2 * m_capacity + 4096);
        std::unique_ptr<char[]> grown(new char[capacity]);
        if (used) std::memcpy(grown.get(), m_data.get(), used);
        m_data = std::move(grown);
        m_capacity = capacity;
    }

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_capacity = 0;
};

// Formats rows [firstRow, endRow) into `out` and returns the length of the text. Each row is
// given room for its worst case (every byte escaped) before it is written, which keeps the
// byte loop free of capacity checks; the buffer keeps its size from block to block.
std::size_t FormatRows(const CellTable& table, int firstRow, int endRow, TextBuffer& out) {
    const int columns = table.GetColumnCount();
    std::vector<std::string_view> texts(static_cast<std::size_t>(columns));
    std::size_t used = 0;
    for (int row = firstRow; row < endRow; ++row) {
        table.GetRowTextViews(row, texts.data());
        std::size_t worst = static_cast<std::size_t>(columns) + 1;  // the tabs and the LF
        for (const std::string_view text : texts) worst += 2 * text.size();
        out.Reserve(used, worst);
        char* at = out.Data() + used;
        for (int column = 0; column < columns; ++column) {
            if (column > 0) *at++ = '\t';
            for (const char c : texts[static_cast<std::size_t>(column)]) {
                const char letter = kEscapes.letter[static_cast<unsigned char>(c)];
                if (letter) {
                    *at++ = '\\';
                    *at++ = letter;
                } else {
                    *at++ = c;
                }
            }
        }
        *at++ = '\n';
        used = static_cast<std::size_t>(at - out.Data());
    }
    return used;
}

}  // namespace

bool WriteTsv(const CellTable& table, std::FILE* out) {
    const int rows = table.GetRowCount();
    const std::size_t blocks = static_cast<std::size_t>((rows + kRowsPerBlock - 1) / kRowsPerBlock);
    // Each worker formats the blocks it is handed into a buffer of its own and writes them when
    // their turn comes. Blocks are handed out in order, so the next block to be written is
    // always being formatted, and no worker waits for one that is not.
    std::vector<TextBuffer> buffers(ParallelThreadCount(blocks));
    std::mutex mutex;
    std::condition_variable turn;
    std::size_t next = 0;
    bool written = true;
    ParallelFor(blocks, [&](std::size_t block, unsigned worker) {
        TextBuffer& text = buffers[worker];
        const int begin = static_cast<int>(block) * kRowsPerBlock;
        const std::size_t length = FormatRows(table, begin, std::min(rows, begin + kRowsPerBlock), text);
        std::unique_lock<std::mutex> lock(mutex);
        turn.wait(lock, [&] { return next == block; });
        if (written) written = std::fwrite(text.Data(), 1, length, out) == length;
        ++next;
        turn.notify_all();
    });
    return written && std::fflush(out) == 0;
}
