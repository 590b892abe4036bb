// Small text operations of the ADIF reader. All letter-case work is ASCII-only, so that a
// position in an upper-cased copy is the same position in the original bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "adif/TagMarks.h"
#include "base/AsciiCase.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace adif {

// Blank, tab, CR, LF, vertical tab, form feed.
constexpr bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Calls visit(position) for every occurrence of `byte` in `text`, in order, until visit
// returns false. Records hold a "<" every few bytes, so this scans 16 bytes at a time
// instead of calling memchr once per tag.
template <class Visit>
void ForEachByte(std::string_view text, char byte, Visit visit) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(byte);
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted)));
        while (mask != 0) {
            if (!visit(i + static_cast<std::size_t>(__builtin_ctz(mask)))) return;
            mask &= mask - 1;
        }
    }
#endif
    for (; i < size; ++i)
        if (data[i] == byte && !visit(i)) return;
}

// Calls visit(position) for every position p where text[p] == first and
// text[p + distance] == last, in order, until visit returns false. Looking for both ends of
// a marker such as "<EOR>" at once skips the tags, which have their ">" elsewhere.
template <class Visit>
void ForEachPair(std::string_view text, char first, char last, std::size_t distance, Visit visit) {
    if (text.size() <= distance) return;
    const char* const data = text.data();
    const std::size_t starts = text.size() - distance;  // positions that can hold a pair
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i wantFirst = _mm_set1_epi8(first);
    const __m128i wantLast = _mm_set1_epi8(last);
    for (; i + 16 <= starts; i += 16) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + distance));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(head, wantFirst), _mm_cmpeq_epi8(tail, wantLast))));
        while (mask != 0) {
            if (!visit(i + static_cast<std::size_t>(__builtin_ctz(mask)))) return;
            mask &= mask - 1;
        }
    }
#endif
    for (; i < starts; ++i)
        if (data[i] == first && data[i + distance] == last && !visit(i)) return;
}

// Position of the first ":", "<" or ">" at or after `from` (where a field name ends, or
// another begins); text.size() when there is none.
inline std::size_t FindNameEnd(std::string_view text, std::size_t from) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i colon = _mm_set1_epi8(':'), open = _mm_set1_epi8('<'), close = _mm_set1_epi8('>');
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(block, colon), _mm_cmpeq_epi8(block, open)), _mm_cmpeq_epi8(block, close))));
        if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#endif
    for (; i < size; ++i)
        if (data[i] == ':' || data[i] == '<' || data[i] == '>') return i;
    return size;
}

std::string_view TrimRight(std::string_view text);
// The text without the white space at either end.
std::string_view Trim(std::string_view text);

// Position of the first occurrence of `marker` (upper case, from "<" to ">", such as
// "<EOR>") at or after `from`, in any letter case; npos when there is none.
std::size_t FindMarker(std::string_view text, std::string_view marker, std::size_t from = 0);

constexpr std::string_view kEndOfRecord = "<EOR>";
constexpr std::string_view kEndOfHeader = "<EOH>";

// As FindMarker(text, kEndOfRecord, from), telling in the same scan whether an "<EOH>" (in
// any letter case) starts between `from` and the record end found (or the text's end).
std::size_t FindRecordEnd(std::string_view text, std::size_t from, bool& headerEndBefore);

// Where text[at] is a "<" with a ">" four bytes on: 'R' when it starts "<EOR>", 'H' when it
// starts "<EOH>" (in any letter case), else 0.
inline char MarkerLetterAt(std::string_view text, std::size_t at) {
    if (UpperAscii(text[at + 1]) != 'E' || UpperAscii(text[at + 2]) != 'O') return 0;
    const char last = UpperAscii(text[at + 3]);
    return last == 'R' || last == 'H' ? last : 0;
}

// As FindRecordEnd(text, 0, headerEndBefore), for a record end that lies before the text's
// first LF: npos when an LF comes first. One scan looks for both, 16 bytes at a time (SSE2)
// or 32 (AVX2, where the CPU has it); `wide` false: a byte at a time, the reference.
std::size_t FindRecordEndInLine(std::string_view text, bool& headerEndBefore, bool wide = true);

// Whether the text ends with "<EOR>" (in any letter case), as every record but a last one
// cut short does.
inline bool EndsWithRecordEnd(std::string_view text) {
    const std::size_t n = text.size();
    return n >= kEndOfRecord.size() && text[n - 5] == '<' && UpperAscii(text[n - 4]) == 'E' &&
           UpperAscii(text[n - 3]) == 'O' && UpperAscii(text[n - 2]) == 'R' && text[n - 1] == '>';
}

// Whether the text holds a field tag: a "<", a non-empty name, and the ":" that ends it.
bool HoldsFieldTag(std::string_view text);

// What ValueAt found besides the value: the tag's data type indicator, and whether the
// declared length had to be mended.
struct ValueRead {
    enum class Mend : unsigned char {
        None,
        CutAtTag,      // a tag inside the declared length ended the value there
        PastEnd,       // the declared length ran past the end of the chunk
        ByCharacters,  // the declared length was taken as UTF-8 characters, not bytes
    };
    char type = 0;  // "<NAME:8:D>": 'D' as the tag writes it; 0 when it has none
    Mend mend = Mend::None;
    long long declared = 0;
};

// The value of the field whose tag "<NAME:" starts at `keyPos` and is `keyLength` bytes long
// (the "<", the name and the ":"). Returns false when no ">" follows the key. On true, `value`
// views either the chunk itself or `scratch` (when the value had to be changed), so it is
// valid as long as both are; `read`, when given, tells the tag's type and how the length was
// taken. See AdifReader.h for the rules. With `marks` (built on `chunk`), the value's bytes
// are looked at through them instead of one by one; the value is the same.
bool ValueAt(std::string_view chunk, std::size_t keyPos, std::size_t keyLength, bool stripBrackets,
             std::string& scratch, std::string_view& value, ValueRead* read = nullptr,
             const TagMarks* marks = nullptr);

// ValueAt's common case, small enough to be inlined into a walk over every tag of a record: a
// tag "<NAME:digits>" whose value holds no ":", "<", ">" or byte above 0x7F within its length,
// which it then is as its bytes stand (less the line ends at its end). `afterKey` is the
// position after the key's ":", `marks` built on `chunk`. Returns false, leaving the rest
// untouched, where the value needs ValueAt; else sets `value` and `read` as ValueAt would,
// and `next` to the first stop or wide byte after the value (TagMarks::NextStopOrWide): no
// "<" lies between the key and it.
[[gnu::always_inline]] inline bool PlainValueAt(std::string_view chunk, std::size_t afterKey, const TagMarks& marks,
                                             std::string_view& value, ValueRead& read, std::size_t& next) {
    const char* const data = chunk.data();
    const std::size_t size = chunk.size();
    std::size_t close = afterKey;
    unsigned long long declared = 0;
    while (close < size && close - afterKey < 18 && static_cast<unsigned char>(data[close] - '0') <= 9)
        declared = declared * 10 + static_cast<unsigned>(data[close++] - '0');
    if (close == afterKey || close >= size || data[close] != '>') return false;
    const std::size_t start = close + 1;
    const std::size_t available = size - start;
    std::size_t stop = start + (declared > available ? available : static_cast<std::size_t>(declared));
    const std::size_t after = marks.NextStopOrWide(start);
    if (after < stop) return false;
    read = {};
    read.declared = static_cast<long long>(declared);
    if (declared > available) read.mend = ValueRead::Mend::PastEnd;
    next = after;
    while (stop > start && (data[stop - 1] == '\r' || data[stop - 1] == '\n')) --stop;
    value = chunk.substr(start, stop - start);
    return true;
}

}  // namespace adif
