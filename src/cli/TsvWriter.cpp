#include "cli/TsvWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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

std::uint64_t Word(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}
std::uint32_t HalfWord(const char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Whether a word may hold a byte that needs an escape: a backslash, or a byte below 0x0E (a
// tab, CR or LF, and a few other control bytes, which the byte loop then writes as they are).
bool MayNeedEscape(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    const std::uint64_t backslash = word ^ (kOnes * '\\');
    return (((word - kOnes * 0x0E) & ~word) | ((backslash - kOnes) & ~backslash)) & kHigh;
}

// Copies `text` to `at` as words (loads and stores that overlap cover its end) and returns
// the end, when no byte of it needs an escape; else null, having written some of it.
char* CopyPlain(std::string_view text, char* at) {
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            const std::uint64_t word = Word(p + i);
            if (MayNeedEscape(word)) return nullptr;
            std::memcpy(at + i, &word, 8);
        }
        const std::uint64_t last = Word(p + n - 8);
        if (MayNeedEscape(last)) return nullptr;
        std::memcpy(at + n - 8, &last, 8);
    } else if (n >= 4) {
        const std::uint32_t first = HalfWord(p), last = HalfWord(p + n - 4);
        if (MayNeedEscape(std::uint64_t{first} << 32 | last)) return nullptr;
        std::memcpy(at, &first, 4);
        std::memcpy(at + n - 4, &last, 4);
    } else if (n > 0) {
        // The first, middle and last byte are every byte of a text of one to three.
        const char a = p[0], b = p[n / 2], c = p[n - 1];
        if (kEscapes.letter[static_cast<unsigned char>(a)] | kEscapes.letter[static_cast<unsigned char>(b)] |
            kEscapes.letter[static_cast<unsigned char>(c)])
            return nullptr;
        at[0] = a;
        at[n / 2] = b;
        at[n - 1] = c;
    }
    return at + n;
}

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
            const std::string_view text = texts[static_cast<std::size_t>(column)];
            if (char* const end = CopyPlain(text, at)) {
                at = end;
                continue;
            }
            for (const char c : text) {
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
