#include "adif/AdifText.h"

#include <algorithm>
#include <cstring>

#include "adif/TagMarks.h"
#include "base/CellNumbers.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace adif {

std::string_view TrimRight(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && IsWhite(text[end - 1])) --end;
    return text.substr(0, end);
}

std::string_view Trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && IsWhite(text[begin])) ++begin;
    return TrimRight(text.substr(begin));
}

std::size_t FindMarker(std::string_view text, std::string_view marker, std::size_t from) {
    const std::size_t n = marker.size();
    if (n < 2 || from >= text.size() || text.size() - from < n) return std::string_view::npos;
    const std::string_view rest = text.substr(from);
    std::size_t found = std::string_view::npos;
    // Markers end in a character without letter case (">").
    ForEachPair(rest, marker[0], marker[n - 1], n - 1, [&](std::size_t i) {
        std::size_t k = 1;
        while (k < n - 1 && UpperAscii(rest[i + k]) == marker[k]) ++k;
        if (k < n - 1) return true;
        found = from + i;
        return false;
    });
    return found;
}

std::size_t FindRecordEnd(std::string_view text, std::size_t from, bool& headerEndBefore) {
    headerEndBefore = false;
    const std::size_t n = kEndOfRecord.size();
    if (from >= text.size() || text.size() - from < n) return std::string_view::npos;
    const std::string_view rest = text.substr(from);
    std::size_t found = std::string_view::npos;
    // Both markers are "<", "E", "O", a letter and ">".
    ForEachPair(rest, '<', '>', n - 1, [&](std::size_t i) {
        if (UpperAscii(rest[i + 1]) != 'E' || UpperAscii(rest[i + 2]) != 'O') return true;
        const char last = UpperAscii(rest[i + 3]);
        if (last == 'H') headerEndBefore = true;
        if (last != 'R') return true;
        found = from + i;
        return false;
    });
    return found;
}

namespace {

// The markers among the candidates `pairs` (bit k: a "<" at `at` + k with a ">" four bytes
// on) in order: the position of the first record end, or npos; a header end before it is told.
std::size_t FirstRecordEndOf(std::string_view text, std::size_t at, std::uint32_t pairs, bool& headerEndBefore) {
    for (; pairs != 0; pairs &= pairs - 1) {
        const std::size_t candidate = at + static_cast<std::size_t>(__builtin_ctz(pairs));
        const char marker = MarkerLetterAt(text, candidate);
        if (marker == 'R') return candidate;
        if (marker == 'H') headerEndBefore = true;
    }
    return std::string_view::npos;
}

// Only markers that start before the block's first LF count: one that runs across it holds
// it, and so is none. True when the block holds an LF.
bool CutAtLineEnd(std::uint32_t lineEnds, std::uint32_t& pairs) {
    if (lineEnds == 0) return false;
    pairs &= (std::uint32_t{1} << __builtin_ctz(lineEnds)) - 1;
    return true;
}

#if defined(__x86_64__) || defined(__i386__)
// The blocks of 32 bytes from `i` on that the AVX2 scan takes; where it stopped in `i`.
__attribute__((target("avx2"))) std::size_t FindRecordEndInLineAvx2(std::string_view text, std::size_t& i,
                                                                     bool& headerEndBefore, bool& lineEnded) {
    const char* const data = text.data();
    const __m256i open = _mm256_set1_epi8('<'), close = _mm256_set1_epi8('>'), lf = _mm256_set1_epi8('\n');
    for (; i + 32 + kEndOfRecord.size() - 1 <= text.size(); i += 32) {
        const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        const __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + kEndOfRecord.size() - 1));
        std::uint32_t pairs = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(head, open), _mm256_cmpeq_epi8(tail, close))));
        const bool ends = CutAtLineEnd(static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(head, lf))), pairs);
        const std::size_t found = FirstRecordEndOf(text, i, pairs, headerEndBefore);
        if (found != std::string_view::npos || ends) {
            lineEnded = ends;
            return found;
        }
    }
    return std::string_view::npos;
}
#endif

}  // namespace

std::size_t FindRecordEndInLine(std::string_view text, bool& headerEndBefore, bool wide) {
    headerEndBefore = false;
    const char* const data = text.data();
    const std::size_t size = text.size();
    const std::size_t n = kEndOfRecord.size();
    std::size_t i = 0;
    if (wide) {
#if defined(__x86_64__) || defined(__i386__)
        if (TagMarks::Runs(TagMarks::Scan::Avx2)) {
            bool lineEnded = false;
            const std::size_t found = FindRecordEndInLineAvx2(text, i, headerEndBefore, lineEnded);
            if (found != std::string_view::npos || lineEnded) return found;
        }
#endif
#if defined(__SSE2__)
        const __m128i open = _mm_set1_epi8('<'), close = _mm_set1_epi8('>'), lf = _mm_set1_epi8('\n');
        for (; i + 16 + n - 1 <= size; i += 16) {
            const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + n - 1));
            std::uint32_t pairs = static_cast<std::uint32_t>(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(head, open), _mm_cmpeq_epi8(tail, close))));
            const bool ends = CutAtLineEnd(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(head, lf))), pairs);
            const std::size_t found = FirstRecordEndOf(text, i, pairs, headerEndBefore);
            if (found != std::string_view::npos || ends) return found;
        }
#endif
    }
    for (; i < size && data[i] != '\n'; ++i) {
        if (data[i] != '<' || size - i < n || data[i + n - 1] != '>') continue;
        const char marker = MarkerLetterAt(text, i);
        if (marker == 'R') return i;
        if (marker == 'H') headerEndBefore = true;
    }
    return std::string_view::npos;
}

bool HoldsFieldTag(std::string_view text) {
    // The name scan of the first pass: a "<" starts a name, a ":" or ">" ends it.
    bool inName = false;
    bool nameEmpty = true;
    for (char c : text) {
        if (c == '<') {
            inName = true;
            nameEmpty = true;
        } else if (inName && c == ':') {
            if (!nameEmpty) return true;
            inName = false;
        } else if (inName && c == '>') {
            inName = false;
        } else if (inName) {
            nameEmpty = false;
        }
    }
    return false;
}

namespace {

// Removes every "<" and ">" from `text` into `scratch`.
std::string_view WithoutBrackets(std::string_view text, std::string& scratch) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '<' && c != '>') out.push_back(c);
    scratch = std::move(out);
    return scratch;
}

// What a value's bytes hold that needs more than taking them.
enum : unsigned char { kOpens = 1, kBracket = 2, kWide = 4 };
struct ByteMarks {
    unsigned char of[256] = {};
    constexpr ByteMarks() {
        of[static_cast<unsigned char>('<')] = kOpens | kBracket;
        of[static_cast<unsigned char>('>')] = kBracket;
        for (int c = 0x80; c < 0x100; ++c) of[c] = kWide;
    }
};
constexpr ByteMarks kMarks;

constexpr bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// A byte of a field name in a tag that ends a value: printable ASCII other than the tag's own
// punctuation.
constexpr bool IsNameByte(char c) { return c > ' ' && c < 0x7F && c != '<' && c != '>' && c != ':'; }

// Whether text[at] is the "<" of a tag: "<NAME:digits>", "<NAME:digits:T>", "<EOR>" or
// "<EOH>", in any letter case.
bool StartsTag(std::string_view text, std::size_t at) {
    const std::size_t size = text.size();
    std::size_t i = at + 1;
    const std::size_t nameBegin = i;
    while (i < size && IsNameByte(text[i])) ++i;
    if (i == nameBegin || i >= size) return false;
    if (text[i] == '>') {
        if (i - nameBegin != 3) return false;
        const std::string_view marker = text.substr(at, 5);
        return FindMarker(marker, kEndOfRecord) == 0 || FindMarker(marker, kEndOfHeader) == 0;
    }
    if (text[i] != ':') return false;
    const std::size_t digits = ++i;
    while (i < size && IsDigit(text[i])) ++i;
    if (i == digits || i >= size) return false;
    if (text[i] == '>') return true;
    if (text[i] != ':') return false;
    const std::size_t type = ++i;
    while (i < size && IsAsciiLetter(text[i])) ++i;
    return i > type && i < size && text[i] == '>';
}

// The first "<" in chunk[begin, end) that starts a tag; npos when there is none.
std::size_t FirstTagIn(std::string_view chunk, std::size_t begin, std::size_t end) {
    for (std::size_t at = begin; at < end; ++at) {
        at = chunk.find('<', at);
        if (at >= end) break;
        if (StartsTag(chunk, at)) return at;
    }
    return std::string_view::npos;
}

// A value that ends at chunk[end] ends well there when the record ends, or white space or a
// "<" follows.
bool EndsWell(std::string_view chunk, std::size_t end) {
    return end >= chunk.size() || IsWhite(chunk[end]) || chunk[end] == '<';
}

// The end of `count` UTF-8 characters from chunk[begin]; npos when they are not valid UTF-8 or
// the chunk ends first.
std::size_t EndOfCharacters(std::string_view chunk, std::size_t begin, std::size_t count) {
    std::size_t i = begin;
    const std::size_t size = chunk.size();
    for (; count > 0; --count) {
        if (i >= size) return std::string_view::npos;
        const unsigned char lead = static_cast<unsigned char>(chunk[i]);
        std::size_t more;
        std::uint32_t code;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            code = lead & 0x07u;
        } else {
            return std::string_view::npos;
        }
        if (size - i <= more) return std::string_view::npos;
        for (std::size_t k = 1; k <= more; ++k) {
            const unsigned char next = static_cast<unsigned char>(chunk[i + k]);
            if ((next & 0xC0) != 0x80) return std::string_view::npos;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not valid.
        const std::uint32_t least = more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::string_view::npos;
        i += more + 1;
    }
    return i;
}

}  // namespace

bool ValueAt(std::string_view chunk, std::size_t keyPos, std::size_t keyLength, bool stripBrackets,
             std::string& scratch, std::string_view& value, ValueRead* read, const TagMarks* marks) {
    const std::size_t afterKey = std::min(keyPos + keyLength, chunk.size());
    long long declared;
    std::size_t close;
    // Nearly every tag is "<NAME:digits>"; read those directly.
    std::size_t digitsEnd = afterKey;
    unsigned long long digits = 0;
    while (digitsEnd < chunk.size() && digitsEnd - afterKey < 18 && chunk[digitsEnd] >= '0' &&
           chunk[digitsEnd] <= '9')
        digits = digits * 10 + static_cast<unsigned>(chunk[digitsEnd++] - '0');
    if (digitsEnd > afterKey && digitsEnd < chunk.size() && chunk[digitsEnd] == '>') {
        declared = static_cast<long long>(digits);
        close = digitsEnd;
    } else {
        // A length too large for a long long reads as its limit, which runs to the chunk's end.
        declared = ReadInteger(chunk.substr(afterKey));
        // The first ">" at or after the key; the key itself holds none.
        close = chunk.find('>', afterKey);
        if (close == std::string_view::npos) return false;
    }
    const std::size_t start = close + 1;
    const std::size_t available = chunk.size() - start;
    if (read) {
        *read = {};
        read->declared = declared;
        // "<NAME:LENGTH:T>": the type letter just before the ">", after a ":".
        if (close >= afterKey + 3 && chunk[close - 2] == ':' && IsDigit(chunk[close - 3]) && IsAsciiLetter(chunk[close - 1]))
            read->type = chunk[close - 1];
    }
    if (declared <= 0) {
        value = {};
        return true;
    }
    std::size_t end = start + (static_cast<unsigned long long>(declared) > available
                                   ? available
                                   : static_cast<std::size_t>(declared));

    // What the bytes hold decides which checks they need; most values need none. A tag inside
    // them ends the value (the writer's length was too long), and the scan with it: a length
    // far beyond the record costs no more than the bytes up to the next tag.
    unsigned held = 0;
    std::size_t tag = std::string_view::npos;
    if (marks) {
        for (std::size_t at = marks->NextOpen(start); at < end; at = marks->NextOpen(at + 1)) {
            if (StartsTag(chunk, at)) {
                tag = at;
                break;
            }
            held |= kBracket;
        }
        if (tag == std::string_view::npos && marks->AnyWide(start, end)) held |= kWide;
        // A ">" alone matters only to the brackets stripped: looked for when they are.
        if (stripBrackets && std::memchr(chunk.data() + start, '>', (tag == std::string_view::npos ? end : tag) - start))
            held |= kBracket;
    } else {
        for (std::size_t i = start; i < end; ++i) {
            const unsigned mark = kMarks.of[static_cast<unsigned char>(chunk[i])];
            if ((mark & kOpens) && StartsTag(chunk, i)) {
                tag = i;
                break;
            }
            held |= mark;
        }
    }
    bool brackets = held & kBracket;
    if (tag != std::string_view::npos) {
        end = tag;
        while (end > start && IsWhite(chunk[end - 1])) --end;
        if (read) read->mend = ValueRead::Mend::CutAtTag;
    } else if ((held & kWide) && !EndsWell(chunk, end)) {
        // The length may count UTF-8 characters instead of bytes.
        const std::size_t byChars = EndOfCharacters(chunk, start, end - start);
        if (byChars != std::string_view::npos && EndsWell(chunk, byChars) &&
            FirstTagIn(chunk, end, byChars) == std::string_view::npos) {
            for (std::size_t i = end; i < byChars; ++i) brackets |= chunk[i] == '<' || chunk[i] == '>';
            end = byChars;
            if (read) read->mend = ValueRead::Mend::ByCharacters;
        }
    }
    if (read && read->mend == ValueRead::Mend::None && static_cast<unsigned long long>(declared) > available)
        read->mend = ValueRead::Mend::PastEnd;
    // A line end at the end of a value belongs to the layout of the file.
    while (end > start && (chunk[end - 1] == '\r' || chunk[end - 1] == '\n')) --end;
    value = chunk.substr(start, end - start);

    if (stripBrackets && brackets) value = WithoutBrackets(value, scratch);
    return true;
}

}  // namespace adif
