// Where the bytes that shape a record chunk lie, one bit per byte, found in one scan of the
// chunk: every "<" (where a tag may begin), every ":", "<" or ">" (where a name ends) and every
// byte above 0x7F (a value that may count its length in characters). Both passes of the reader
// ask these bits instead of reading the chunk byte by byte for each tag and each value.
//
// The scan compares 16 bytes at a time (SSE2, always there on x86-64) or 32 (AVX2, where the
// CPU has it, chosen when the program starts); the plain scan, a byte at a time, is the
// reference that the wide ones must match bit for bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class TagMarks {
public:
    enum class Scan { Plain, Sse2, Avx2 };
    // Whether this CPU runs `scan`; the widest one it runs.
    static bool Runs(Scan scan);
    static Scan Widest();

    // Marks the bytes of `text` (which must stay as it is while the marks are asked).
    void Build(std::string_view text) { Build(text, Widest()); }
    void Build(std::string_view text, Scan scan);

    // Marks `text` up to the end of its first "<EOR>" (in any letter case) that starts before
    // its first LF, as Build(text.substr(0, end)) would, and returns where that "<EOR>" starts,
    // telling whether an "<EOH>" starts before it; npos, with no text marked, when an LF or
    // the text's end comes first. Where the CPU has AVX2, one scan finds the record end and
    // marks the bytes before it.
    std::size_t BuildToRecordEnd(std::string_view text, bool& headerEndBefore);

    std::size_t Size() const { return m_size; }
    // The memory the marks of a text of `bytes` take.
    static std::uint64_t BytesFor(std::uint64_t bytes) { return (bytes / 64 + 1) * sizeof(Block); }
    // Calls visit(position) for every "<", in order, until visit returns false.
    template <class Visit>
    void ForEachOpen(Visit visit) const {
        for (std::size_t i = 0; i < m_blocks.size(); ++i)
            for (std::uint64_t bits = m_blocks[i].opens; bits != 0; bits &= bits - 1)
                if (!visit((i << 6) + static_cast<std::size_t>(__builtin_ctzll(bits)))) return;
    }
    // Calls visit(open, nameEnd) for every "<", in order, with the first ":", "<" or ">" after
    // it (Size() when there is none), until visit returns false. Most names end in the block
    // of their "<", which is looked at first.
    template <class Visit>
    void ForEachOpenAndNameEnd(Visit visit) const {
        for (std::size_t i = 0; i < m_blocks.size(); ++i)
            for (std::uint64_t bits = m_blocks[i].opens; bits != 0; bits &= bits - 1) {
                const unsigned k = static_cast<unsigned>(__builtin_ctzll(bits));
                // The stops after bit k (none when k is 63).
                const std::uint64_t after = m_blocks[i].stops & ~((std::uint64_t{2} << k) - 1);
                const std::size_t end = after != 0 ? (i << 6) + static_cast<std::size_t>(__builtin_ctzll(after))
                                                   : NextNameEnd((i + 1) << 6);
                if (!visit((i << 6) + k, end)) return;
            }
    }
    // The first "<" at or after `from`; Size() when there is none.
    std::size_t NextOpen(std::size_t from) const { return Next(&Block::opens, from); }
    // The first ":", "<" or ">" at or after `from` (where a field name ends); Size() when none.
    std::size_t NextNameEnd(std::size_t from) const { return Next(&Block::stops, from); }
    // Whether a byte above 0x7F lies in [begin, end).
    bool AnyWide(std::size_t begin, std::size_t end) const;
    // The first ":", "<", ">" or byte above 0x7F at or after `from`; Size() when there is none.
    // A value without any is read as its bytes stand, and where the next "<" lies is then
    // known too. Asked of every value, so it is kept here to be inlined.
    std::size_t NextStopOrWide(std::size_t from) const {
        if (from >= m_size) return m_size;
        std::size_t i = from >> 6;
        std::uint64_t bits = (m_blocks[i].stops | m_blocks[i].wide) & (~std::uint64_t{0} << (from & 63));
        while (bits == 0) {
            if (++i == m_blocks.size()) return m_size;
            bits = m_blocks[i].stops | m_blocks[i].wide;
        }
        return (i << 6) + static_cast<std::size_t>(__builtin_ctzll(bits));
    }

    friend bool operator==(const TagMarks& a, const TagMarks& b);

private:
    struct Block {  // the marks of 64 bytes, bit k for byte k
        std::uint64_t opens = 0;
        std::uint64_t stops = 0;
        std::uint64_t wide = 0;
    };

    std::size_t Next(std::uint64_t Block::*kind, std::size_t from) const {
        if (from >= m_size) return m_size;
        std::size_t i = from >> 6;
        std::uint64_t bits = m_blocks[i].*kind & (~std::uint64_t{0} << (from & 63));
        while (bits == 0) {
            if (++i == m_blocks.size()) return m_size;
            bits = m_blocks[i].*kind;
        }
        return (i << 6) + static_cast<std::size_t>(__builtin_ctzll(bits));
    }
    // Mark the bytes of whole blocks of 64, one at a time (the reference) or 16 or 32 at a
    // time; a wide scan gives the last, partial block of the text a block of its own.
    static void MarkPlain(const char* data, std::size_t blocks, Block* out);
    static void MarkSse2(const char* data, std::size_t blocks, Block* out);
    static void MarkAvx2(const char* data, std::size_t blocks, Block* out);
    // The whole blocks that BuildToRecordEnd marks in its scan, appended to m_blocks until the
    // record end or an LF: where the record end starts (npos: none), how many bytes were
    // marked, and whether an LF ended the scan.
    std::size_t MarkToRecordEndAvx2(std::string_view text, std::size_t& marked, bool& headerEndBefore,
                                    bool& lineEnded);
    // Marks text[from, m_size) into m_blocks, from is a multiple of 64.
    void MarkFrom(const char* data, std::size_t from, Scan scan);

    std::vector<Block> m_blocks;
    std::size_t m_size = 0;
};
