#include "cli/TsvWriter.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/ParallelFor.h"
#include "table/CellTable.h"

namespace {

// Rows formatted by one thread at a time; a million-row table is formatted on several
// threads and written in order.
constexpr int kRowsPerBlock = 4096;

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

// Formats rows [firstRow, endRow) into `out` and returns the length of the text. The text is
// written through a pointer into a buffer sized for the worst case of each cell (every byte
// escaped), which keeps the byte loop free of capacity checks; the buffer keeps its size from
// block to block, so it is zeroed only when it grows.
std::size_t FormatRows(const CellTable& table, int firstRow, int endRow, std::string& out) {
    const int columns = table.GetColumnCount();
    std::vector<std::string_view> texts(static_cast<std::size_t>(columns));
    std::size_t used = 0;
    for (int row = firstRow; row < endRow; ++row) {
        table.GetRowTextViews(row, texts.data());
        for (int column = 0; column < columns; ++column) {
            const std::string_view text = texts[static_cast<std::size_t>(column)];
            const std::size_t worst = used + 2 * text.size() + 2;
            if (worst > out.size()) out.resize(std::max(worst, 2 * out.size() + 4096));
            char* const begin = out.data();
            char* at = begin + used;
            if (column > 0) *at++ = '\t';
            for (const char c : text) {
                const char letter = kEscapes.letter[static_cast<unsigned char>(c)];
                if (letter) {
                    *at++ = '\\';
                    *at++ = letter;
                } else {
                    *at++ = c;
                }
            }
            used = static_cast<std::size_t>(at - begin);
        }
        if (used + 1 > out.size()) out.resize(2 * out.size() + 4096);
        out[used++] = '\n';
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
    std::vector<std::string> buffers(ParallelThreadCount(blocks));
    std::mutex mutex;
    std::condition_variable turn;
    std::size_t next = 0;
    bool written = true;
    ParallelFor(blocks, [&](std::size_t block, unsigned worker) {
        std::string& text = buffers[worker];
        const int begin = static_cast<int>(block) * kRowsPerBlock;
        const std::size_t length = FormatRows(table, begin, std::min(rows, begin + kRowsPerBlock), text);
        std::unique_lock<std::mutex> lock(mutex);
        turn.wait(lock, [&] { return next == block; });
        if (written) written = std::fwrite(text.data(), 1, length, out) == length;
        ++next;
        turn.notify_all();
    });
    return written && std::fflush(out) == 0;
}
