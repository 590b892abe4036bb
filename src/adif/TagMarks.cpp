#include "adif/TagMarks.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TALLYSCOPE_X86 1
#endif

namespace {

std::uint64_t Bits16(int mask) { return static_cast<std::uint16_t>(mask); }
std::uint64_t Bits32(int mask) { return static_cast<std::uint32_t>(mask); }

}  // namespace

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
    m_blocks.resize((m_size + 63) / 64);
    if (!Runs(scan)) scan = Scan::Plain;
    const auto mark = [scan](const char* data, std::size_t blocks, Block* out) {
        switch (scan) {
            case Scan::Plain: MarkPlain(data, blocks, out); break;
            case Scan::Sse2: MarkSse2(data, blocks, out); break;
            case Scan::Avx2: MarkAvx2(data, blocks, out); break;
        }
    };
    const std::size_t whole = m_size / 64;
    mark(text.data(), whole, m_blocks.data());
    if (whole == m_blocks.size()) return;
    // The last bytes, padded with zeros (which mark nothing) to a block.
    char last[64] = {};
    std::memcpy(last, text.data() + whole * 64, m_size - whole * 64);
    mark(last, 1, &m_blocks[whole]);
}

void TagMarks::MarkPlain(const char* data, std::size_t blocks, Block* out) {
    for (std::size_t b = 0; b < blocks; ++b) {
        Block block;
        for (std::size_t k = 0; k < 64; ++k) {
            const char c = data[64 * b + k];
            const std::uint64_t bit = std::uint64_t{1} << k;
            if (c == '<') block.opens |= bit;
            if (c == '<' || c == ':' || c == '>') block.stops |= bit;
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
            block.wide |= Bits16(_mm_movemask_epi8(bytes)) << (16 * k);
        }
        out[b] = block;
    }
}

__attribute__((target("avx2"))) void TagMarks::MarkAvx2(const char* data, std::size_t blocks, Block* out) {
    const __m256i open = _mm256_set1_epi8('<'), colon = _mm256_set1_epi8(':'), close = _mm256_set1_epi8('>');
    for (std::size_t b = 0; b < blocks; ++b) {
        Block block;
        for (int k = 0; k < 2; ++k) {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 64 * b + 32 * k));
            const __m256i opens = _mm256_cmpeq_epi8(bytes, open);
            const __m256i stops = _mm256_or_si256(
                opens, _mm256_or_si256(_mm256_cmpeq_epi8(bytes, colon), _mm256_cmpeq_epi8(bytes, close)));
            block.opens |= Bits32(_mm256_movemask_epi8(opens)) << (32 * k);
            block.stops |= Bits32(_mm256_movemask_epi8(stops)) << (32 * k);
            block.wide |= Bits32(_mm256_movemask_epi8(bytes)) << (32 * k);
        }
        out[b] = block;
    }
}

#else

void TagMarks::MarkSse2(const char* data, std::size_t blocks, Block* out) { MarkPlain(data, blocks, out); }
void TagMarks::MarkAvx2(const char* data, std::size_t blocks, Block* out) { MarkPlain(data, blocks, out); }

#endif

bool TagMarks::AnyWide(std::size_t begin, std::size_t end) const {
    if (end > m_size) end = m_size;
    if (begin >= end) return false;
    const std::size_t first = begin >> 6, last = (end - 1) >> 6;
    const std::uint64_t head = ~std::uint64_t{0} << (begin & 63);
    const std::uint64_t tail = ~std::uint64_t{0} >> (63 - ((end - 1) & 63));
    if (first == last) return (m_blocks[first].wide & head & tail) != 0;
    if (m_blocks[first].wide & head) return true;
    for (std::size_t i = first + 1; i < last; ++i)
        if (m_blocks[i].wide) return true;
    return (m_blocks[last].wide & tail) != 0;
}

bool operator==(const TagMarks& a, const TagMarks& b) {
    if (a.m_size != b.m_size) return false;
    for (std::size_t i = 0; i < a.m_blocks.size(); ++i) {
        const TagMarks::Block &x = a.m_blocks[i], &y = b.m_blocks[i];
        if (x.opens != y.opens || x.stops != y.stops || x.wide != y.wide) return false;
    }
    return true;
}
