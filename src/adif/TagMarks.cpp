/*
 * Turns text into bit masks, one block for every 64 bytes, where bit k stands for byte k: one mask
 * for "<", one for "<", ":" and ">", one for bytes above 0x7F. Build marks a text whose end is
 * known; BuildToRecordEnd looks for the record end and marks the text up to it, in a single pass
 * where AVX2 runs. The scans differ in how many bytes they take at a time, not in the masks they
 * give. Bits past the end of the marked text are left zero, and the comparison of two objects
 * relies on that.
 */
#include "adif/TagMarks.h"

#include <cstring>

#include "adif/AdifText.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TALLYSCOPE_X86 1
#endif

namespace {

std::uint64_t Bits16(int mask) { return static_cast<std::uint16_t>(mask); }
// The mask of 32 bytes is negative as an int when its last byte is marked; widened directly, its
// sign would fill bits 32 to 63 and mark bytes of the other half.
std::uint64_t Bits32(int mask) { return static_cast<std::uint32_t>(mask); }

}  // namespace

// SSE2 is settled when compiling, but AVX2 is asked of the CPU at run time, since its functions
// are built for that target whatever the rest of the build assumes.
bool TagMarks::Runs(Scan scan) {
    switch (scan) {
        case Scan::Plain: return true;
#if defined(TALLYSCOPE_X86) && defined(__SSE2__)
        case Scan::Sse2: return true;
        case Scan::Avx2: {
            static const bool avx2 = __builtin_cpu_supports("avx2");
            return avx2;
        }
#else
        case Scan::Sse2:
        case Scan::Avx2: return false;
#endif
    }
    return false;
}

TagMarks::Scan TagMarks::Widest() {
    static const Scan widest = Runs(Scan::Avx2) ? Scan::Avx2 : Runs(Scan::Sse2) ? Scan::Sse2 : Scan::Plain;
    return widest;
}

void TagMarks::Build(std::string_view text, Scan scan) {
    m_size = text.size();
    // Rounded up, so 130 bytes take 3 blocks and an empty text none. Blocks left from an earlier
    // text need no clearing, because marking assigns whole blocks.
    m_blocks.resize((m_size + 63) / 64);
    if (!Runs(scan)) scan = Scan::Plain;
    MarkFrom(text.data(), 0, scan);
}

// Needs m_size and m_blocks set beforehand, and `from` a multiple of 64, as it picks both the byte
// and the block to start at. With m_size 150 and `from` 64, block 1 is marked from the text and
// block 2 from a copy of the last 22 bytes.
void TagMarks::MarkFrom(const char* data, std::size_t from, Scan scan) {
    const auto mark = [scan](const char* bytes, std::size_t blocks, Block* out) {
        switch (scan) {
            case Scan::Plain: MarkPlain(bytes, blocks, out); break;
            case Scan::Sse2: MarkSse2(bytes, blocks, out); break;
            case Scan::Avx2: MarkAvx2(bytes, blocks, out); break;
        }
    };
    const std::size_t whole = m_size / 64;
    if (from / 64 < whole) mark(data + from, whole - from / 64, m_blocks.data() + from / 64);
    if (whole == m_blocks.size() || from / 64 > whole) return;
    // The last bytes, padded with zeros (which mark nothing) to a block.
    char last[64] = {};
    // The scans read 64 bytes per block, so running them on the text itself here would read past
    // its end.
    std::memcpy(last, data + whole * 64, m_size - whole * 64);
    mark(last, 1, &m_blocks[whole]);
}

std::size_t TagMarks::BuildToRecordEnd(std::string_view text, bool& headerEndBefore) {
    headerEndBefore = false;
    m_blocks.clear();
    std::size_t marked = 0;
    bool lineEnded = false;
    std::size_t eor = std::string_view::npos;
    if (Widest() == Scan::Avx2) eor = MarkToRecordEndAvx2(text, marked, headerEndBefore, lineEnded);
    // With lineEnded set, the line is known to hold no record end. Otherwise the search goes on at
    // `marked`; no marker is lost across that border, since the scan has tested every "<" before
    // it.
    if (eor == std::string_view::npos && !lineEnded) {
        // The rest, shorter than the scan's blocks (or a CPU without AVX2): found first, then marked.
        bool headerEnd;
        eor = adif::FindRecordEndInLine(text.substr(marked), headerEnd);
        headerEndBefore = headerEndBefore || headerEnd;
        if (eor != std::string_view::npos) eor += marked;
    }
    if (eor == std::string_view::npos) {
        m_size = 0;
        m_blocks.clear();
        return eor;
    }
    m_size = eor + adif::kEndOfRecord.size();
    const std::size_t blocks = (m_size + 63) / 64;
    // True also when the marker starts in the last block scanned and ends in the next: a record
    // end at 62 gives m_size 67, so block 1 is still to be marked.
    if (marked / 64 < blocks) {
        m_blocks.resize(blocks);
        MarkFrom(text.data(), marked, Widest());
    } else {
        // The scan marked whole blocks: the bytes after the record end are no part of it.
        m_blocks.resize(blocks);
        const unsigned tail = static_cast<unsigned>(m_size & 63);
        // A tail of 0 means the last block is full; the mask would then be 0 and wipe it. For a
        // tail of 15, `keep` holds bits 0 to 14.
        if (tail != 0) {
            const std::uint64_t keep = (std::uint64_t{1} << tail) - 1;
            Block& last = m_blocks.back();
            last.opens &= keep;
            last.stops &= keep;
            last.wide &= keep;
        }
    }
    return eor;
}

void TagMarks::MarkPlain(const char* data, std::size_t blocks, Block* out) {
    for (std::size_t b = 0; b < blocks; ++b) {
        Block block;
        for (std::size_t k = 0; k < 64; ++k) {
            const char c = data[64 * b + k];
            const std::uint64_t bit = std::uint64_t{1} << k;
            if (c == '<') block.opens |= bit;
            if (c == '<' || c == ':' || c == '>') block.stops |= bit;
            // Plain char may be signed, and then no value would compare above 0x7F without the
            // cast.
            if (static_cast<unsigned char>(c) > 0x7F) block.wide |= bit;
        }
        out[b] = block;
    }
}

#if defined(TALLYSCOPE_X86) && defined(__SSE2__)

void TagMarks::MarkSse2(const char* data, std::size_t blocks, Block* out) {
    const __m128i open = _mm_set1_epi8('<'), colon = _mm_set1_epi8(':'), close = _mm_set1_epi8('>');
    for (std::size_t b = 0; b < blocks; ++b) {
        Block block;
        for (int k = 0; k < 4; ++k) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 64 * b + 16 * k));
            const __m128i opens = _mm_cmpeq_epi8(bytes, open);
            const __m128i stops =
                _mm_or_si128(opens, _mm_or_si128(_mm_cmpeq_epi8(bytes, colon), _mm_cmpeq_epi8(bytes, close)));
            block.opens |= Bits16(_mm_movemask_epi8(opens)) << (16 * k);
            block.stops |= Bits16(_mm_movemask_epi8(stops)) << (16 * k);
            // The move takes the top bit of each byte, which is set just for bytes above 0x7F, so
            // no compare is needed.
            block.wide |= Bits16(_mm_movemask_epi8(bytes)) << (16 * k);
        }
        out[b] = block;
    }
}

namespace {

// Marks 32 bytes as half k of a block; their compares with "<", which a caller may want too.
__attribute__((target("avx2"))) inline __m256i MarkHalfAvx2(__m256i bytes, int k, std::uint64_t& opens,
                                                             std::uint64_t& stops, std::uint64_t& wide) {
    const __m256i open = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('<'));
    const __m256i stop = _mm256_or_si256(open, _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(':')),
                                                               _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('>'))));
    opens |= Bits32(_mm256_movemask_epi8(open)) << (32 * k);
    stops |= Bits32(_mm256_movemask_epi8(stop)) << (32 * k);
    wide |= Bits32(_mm256_movemask_epi8(bytes)) << (32 * k);
    return open;
}

}  // namespace

__attribute__((target("avx2"))) void TagMarks::MarkAvx2(const char* data, std::size_t blocks, Block* out) {
    for (std::size_t b = 0; b < blocks; ++b) {
        Block block;
        for (int k = 0; k < 2; ++k)
            MarkHalfAvx2(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 64 * b + 32 * k)), k, block.opens,
                         block.stops, block.wide);
        out[b] = block;
    }
}

// Adds a block for each 64 bytes scanned, the one with the record end included, and moves `marked`
// along. When it gives npos, lineEnded tells whether an LF stopped it or the text became too short
// for another block.
__attribute__((target("avx2"))) std::size_t TagMarks::MarkToRecordEndAvx2(std::string_view text, std::size_t& marked,
                                                                           bool& headerEndBefore, bool& lineEnded) {
    const char* const data = text.data();
    const std::size_t reach = adif::kEndOfRecord.size() - 1;  // from a marker's "<" to its ">"
    const __m256i close = _mm256_set1_epi8('>'), lf = _mm256_set1_epi8('\n');
    std::size_t at = 0;
    // The load shifted by `reach` ends at at + 64 + reach, so that many bytes must be there.
    for (; at + 64 + reach <= text.size(); at += 64) {
        // Stored field by field: a block copied in as a whole is read back in wider pieces than
        // it was written, which waits for the stores.
        Block& block = m_blocks.emplace_back();
        std::uint64_t pairs = 0, lineEnds = 0;
        for (int k = 0; k < 2; ++k) {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at + 32 * k));
            const __m256i ahead = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at + 32 * k + reach));
            const __m256i opens = MarkHalfAvx2(bytes, k, block.opens, block.stops, block.wide);
            pairs |= Bits32(_mm256_movemask_epi8(_mm256_and_si256(opens, _mm256_cmpeq_epi8(ahead, close)))) << (32 * k);
            lineEnds |= Bits32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, lf))) << (32 * k);
        }
        marked = at + 64;
        // Only markers that start before the LF: one that runs across it holds it, and so is none.
        if (lineEnds != 0) pairs &= (std::uint64_t{1} << __builtin_ctzll(lineEnds)) - 1;
        // Clearing the lowest bit each time takes candidates in text order, so a header end is
        // noted only if it comes before the record end returned.
        for (; pairs != 0; pairs &= pairs - 1) {
            const std::size_t candidate = at + static_cast<std::size_t>(__builtin_ctzll(pairs));
            // A pair says only that "<" and ">" lie the right distance apart, which "<A:1>"
            // satisfies too; the letter decides.
            const char marker = adif::MarkerLetterAt(text, candidate);
            if (marker == 'R') return candidate;
            if (marker == 'H') headerEndBefore = true;
        }
        if (lineEnds != 0) {
            lineEnded = true;
            return std::string_view::npos;
        }
    }
    return std::string_view::npos;
}

#else

// Leaves `marked` at 0, so BuildToRecordEnd searches the whole text the plain way.
std::size_t TagMarks::MarkToRecordEndAvx2(std::string_view, std::size_t&, bool&, bool&) {
    return std::string_view::npos;
}

void TagMarks::MarkSse2(const char* data, std::size_t blocks, Block* out) { MarkPlain(data, blocks, out); }
void TagMarks::MarkAvx2(const char* data, std::size_t blocks, Block* out) { MarkPlain(data, blocks, out); }

#endif

bool TagMarks::AnyWide(std::size_t begin, std::size_t end) const {
    if (end > m_size) end = m_size;
    // Also keeps end - 1 below from wrapping when `end` is 0.
    if (begin >= end) return false;
    const std::size_t first = begin >> 6, last = (end - 1) >> 6;
    const std::uint64_t head = ~std::uint64_t{0} << (begin & 63);
    // For bytes 70 to 139 (`end` 140), `head` drops bits 0 to 5 of block 1 and `tail` keeps bits 0
    // to 11 of block 2.
    const std::uint64_t tail = ~std::uint64_t{0} >> (63 - ((end - 1) & 63));
    if (first == last) return (m_blocks[first].wide & head & tail) != 0;
    if (m_blocks[first].wide & head) return true;
    for (std::size_t i = first + 1; i < last; ++i)
        if (m_blocks[i].wide) return true;
    return (m_blocks[last].wide & tail) != 0;
}

bool operator==(const TagMarks& a, const TagMarks& b) {
    if (a.m_size != b.m_size) return false;
    // Equal sizes mean equally many blocks, so the index is in range for both.
    for (std::size_t i = 0; i < a.m_blocks.size(); ++i) {
        const TagMarks::Block &x = a.m_blocks[i], &y = b.m_blocks[i];
        if (x.opens != y.opens || x.stops != y.stops || x.wide != y.wide) return false;
    }
    return true;
}
