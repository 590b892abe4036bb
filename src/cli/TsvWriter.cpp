#include "cli/TsvWriter.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/OrderedOutput.h"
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
    const bool written = WriteBlocksInOrder(
        blocks,
        [&](std::size_t block, TextBuffer& text) {
            const int begin = static_cast<int>(block) * kRowsPerBlock;
            return FormatRows(table, begin, std::min(rows, begin + kRowsPerBlock), text);
        },
        [&](const char* data, std::size_t length) {
            return std::fwrite(data, 1, length, out) == length;
        });
    return written && std::fflush(out) == 0;
}
