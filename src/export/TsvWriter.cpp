#include "export/TsvWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/OrderedOutput.h"
#include "table/CellTable.h"

namespace {

// Rows formatted by one thread at a time; a million-row table is formatted on several
// threads and written in order. A block of this many rows keeps each thread's buffer small
// (fresh pages are a good share of formatting a short table) without handing over too often.
constexpr int kRowsPerBlock = 1024;
// Rows whose cell references are gathered before they are formatted: the references of a
// row lie in as many arrays as the table has columns, more than a processor fetches ahead
// at once, while those of one column for a few rows lie side by side.
constexpr int kRowsPerChunk = 16;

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
    const auto escaped = [](char c) { return kEscapes.letter[static_cast<unsigned char>(c)] != 0; };
    if (std::none_of(text.begin(), text.end(), escaped)) {
        out.append(text);  // the usual text, in one go
        return;
    }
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
template <class Word>
bool MayNeedEscape(Word word) {
    constexpr Word kOnes = static_cast<Word>(0x0101010101010101u);
    constexpr Word kHigh = static_cast<Word>(0x8080808080808080u);
    const Word backslash = word ^ (kOnes * '\\');
    return (((word - kOnes * 0x0E) & ~word) | ((backslash - kOnes) & ~backslash)) & kHigh;
}

char* WriteEscaped(std::string_view text, char* at) {
    for (const char c : text) {
        const char letter = kEscapes.letter[static_cast<unsigned char>(c)];
        if (letter) {
            *at++ = '\\';
            *at++ = letter;
        } else {
            *at++ = c;
        }
    }
    return at;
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

#if defined(__SSE2__)
// Whether a vector may hold a byte that needs an escape, as MayNeedEscape: one bit per byte.
unsigned MayNeedEscapeMask(__m128i bytes) {
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x0D)), bytes);
    const __m128i backslash = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(control, backslash)));
}

// The 16 bytes from `p` when they lie in one page, which the first of them, a text's, is in:
// a text shorter than that is read with the bytes after it, which are never written out.
__attribute__((no_sanitize("address", "thread"))) bool LoadInPage(const char* p, __m128i& bytes) {
    constexpr std::uintptr_t kPage = 4096;
    if ((reinterpret_cast<std::uintptr_t>(p) & (kPage - 1)) > kPage - 16) return false;
    bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return true;
}

// Copies `text` to `at` as vectors (and may write up to 16 bytes past its end), as CopyPlain.
char* CopyPlainWide(std::string_view text, char* at) {
    const char* p = text.data();
    const std::size_t n = text.size();
    __m128i bytes;
    if (n <= 16) {
        if (!LoadInPage(p, bytes)) return CopyPlain(text, at);
        if (MayNeedEscapeMask(bytes) & ((1u << n) - 1)) return nullptr;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes);
        return at + n;
    }
    for (std::size_t i = 0; i + 16 < n; i += 16) {
        bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (MayNeedEscapeMask(bytes)) return nullptr;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i), bytes);
    }
    bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16));
    if (MayNeedEscapeMask(bytes)) return nullptr;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + n - 16), bytes);
    return at + n;
}
#else
char* CopyPlainWide(std::string_view text, char* at) { return CopyPlain(text, at); }
#endif

// The most a cell writes besides twice the bytes of a text in the arena: a short text
// escaped (six bytes) and its tab, the word that writes a short text, or the vector that
// writes a text of up to 16 bytes or the tabs of up to 16 empty cells.
constexpr std::size_t kCellRoom = 16;

// Writes a text that lies in its reference, and the tab after it, with one store of its bytes
// and the tab; the bytes above the text count as blanks in the escape test.
char* WriteShort(CellRef ref, char* at) {
    const std::uint32_t bytes = TextArena::ShortBytes(ref);
    const unsigned shift = 8 * static_cast<unsigned>(TextArena::ShortLength(ref));
    const std::uint32_t word = bytes | std::uint32_t{'\t'} << shift;
    std::memcpy(at, &word, sizeof word);
    if (!MayNeedEscape(bytes | 0x20202020u << shift)) return at + shift / 8 + 1;
    char text[sizeof bytes];
    std::memcpy(text, &bytes, sizeof bytes);
    at = WriteEscaped(std::string_view(text, shift / 8), at);
    *at++ = '\t';
    return at;
}

// Writes the tabs of `count` empty cells, 16 at a time (and up to 16 more bytes after them).
char* WriteTabs(char* at, std::size_t count) {
    static constexpr char kTabs[16] = {'\t', '\t', '\t', '\t', '\t', '\t', '\t', '\t',
                                       '\t', '\t', '\t', '\t', '\t', '\t', '\t', '\t'};
    for (std::size_t i = 0;; i += 16) {
        std::memcpy(at + i, kTabs, 16);
        if (i + 16 >= count) return at + count;
    }
}

// Which of `count` cells (up to 64) hold a text, one bit each from the lowest. Empty cells
// are the most common of all (a log's fields are the union of its records'), and cost only
// their tab.
std::uint64_t FilledCells(const CellRef* refs, std::size_t count) {
    std::uint64_t filled = 0;
    for (std::size_t i = 0; i < count; ++i) filled |= std::uint64_t{!refs[i].IsEmpty()} << i;
    return filled;
}

// Copies the references of rows [firstRow, endRow) into `refs`, row after row.
void GatherRows(const CellTable::CellRefs& cells, std::size_t columns, int firstRow, int endRow, CellRef* refs) {
    for (std::size_t column = 0; column < columns; ++column) {
        const CellRef* const from = cells.Column(static_cast<int>(column));
        CellRef* to = refs + column;
        for (int row = firstRow; row < endRow; ++row, to += columns) *to = from[cells.StorageRow(row)];
    }
}

// Writes the row of the `columns` cells `refs` at the end of the first `used` bytes of `out`
// and returns the length of the text then. Each cell is written with the tab after it, and the
// row's last tab becomes its LF. The row is given room for what its short and empty cells can
// take (`rowRoom`), and a text from the arena room for its worst case (every byte escaped) and
// the rest of the row.
std::size_t WriteRow(const CellRef* refs, std::size_t columns, const TextArena& texts, std::size_t rowRoom,
                     TextBuffer& out, std::size_t used) {
    out.Reserve(used, rowRoom);
    char* at = out.Data() + used;
    char* end = out.Data() + out.Capacity();
    std::size_t next = 0;  // the first cell not written
    for (std::size_t group = 0; group < columns; group += 64) {
        for (std::uint64_t filled = FilledCells(refs + group, std::min<std::size_t>(64, columns - group)); filled;
             filled &= filled - 1) {
            const std::size_t column = group + static_cast<std::size_t>(__builtin_ctzll(filled));
            at = WriteTabs(at, column - next);
            next = column + 1;
            const CellRef ref = refs[column];
            if (TextArena::IsShort(ref)) {
                at = WriteShort(ref, at);
                continue;
            }
            const std::string_view text = texts.View(ref);
            const std::size_t room = 2 * text.size() + rowRoom;
            if (static_cast<std::size_t>(end - at) < room) {
                used = static_cast<std::size_t>(at - out.Data());
                out.Reserve(used, room);
                at = out.Data() + used;
                end = out.Data() + out.Capacity();
            }
            char* const copied = CopyPlainWide(text, at);
            at = copied ? copied : WriteEscaped(text, at);
            *at++ = '\t';
        }
    }
    at = WriteTabs(at, columns - next);
    if (columns > 0)
        at[-1] = '\n';
    else
        *at++ = '\n';
    return static_cast<std::size_t>(at - out.Data());
}

// Formats rows [firstRow, endRow) into `out` and returns the length of the text; the buffer
// keeps its size from block to block.
std::size_t FormatRows(const CellTable& table, int firstRow, int endRow, TextBuffer& out) {
    const std::size_t columns = static_cast<std::size_t>(table.GetColumnCount());
    const CellTable::CellRefs cells = table.GetCellRefs();
    const std::size_t rowRoom = kCellRoom * (columns + 1);
    std::vector<CellRef> chunk(columns * kRowsPerChunk);
    std::size_t used = 0;
    for (int chunkRow = firstRow; chunkRow < endRow; chunkRow += kRowsPerChunk) {
        const int chunkEnd = std::min(endRow, chunkRow + kRowsPerChunk);
        GatherRows(cells, columns, chunkRow, chunkEnd, chunk.data());
        for (int row = chunkRow; row < chunkEnd; ++row)
            used = WriteRow(chunk.data() + static_cast<std::size_t>(row - chunkRow) * columns, columns,
                            cells.Texts(), rowRoom, out, used);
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
