// Cell texts in large shared blocks instead of one heap string per cell.
//
// A cell holds a CellRef of 8 bytes: the text's length (24 bits) and its place (40 bits).
// Texts up to kMaxInlineText bytes are copied into 4 MB blocks; longer ones get a string of
// their own. Replacing a text leaves its old bytes behind as garbage, which the owner
// reclaims by copying the live texts into a fresh arena (see CellTable).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct CellRef {
    std::uint64_t bits = 0;  // 0: the empty text
    bool IsEmpty() const { return bits == 0; }
};

class TextArena {
public:
    static constexpr std::size_t kBlockShift = 22;  // 4 MB blocks
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockShift;
    static constexpr std::size_t kMaxInlineText = 64 * 1024;

    TextArena() = default;
    TextArena(TextArena&&) = default;
    TextArena& operator=(TextArena&&) = default;

    CellRef Store(std::string_view text);
    // Stores `count` texts, as Store would one by one, with one copy when they fit in a block.
    void StoreMany(const std::string_view* texts, std::size_t count, CellRef* refs);
    std::string_view View(CellRef ref) const {
        if (ref.bits == 0) return {};
        const std::uint64_t length = ref.bits >> kPlaceBits;
        const std::uint64_t place = ref.bits & kPlaceMask;
        if (length == kLongMarker) return m_longTexts[place];
        return {m_blocks[place >> kBlockShift].get() + (place & (kBlockSize - 1)),
                static_cast<std::size_t>(length)};
    }
    // Marks a text as no longer referenced (its bytes become garbage).
    void Release(CellRef ref);

    std::size_t LiveBytes() const { return m_liveBytes; }
    std::size_t HeldBytes() const { return m_heldBytes; }
    std::size_t GarbageBytes() const { return m_heldBytes - m_liveBytes; }

private:
    static constexpr unsigned kPlaceBits = 40;
    static constexpr std::uint64_t kPlaceMask = (std::uint64_t{1} << kPlaceBits) - 1;
    static constexpr std::uint64_t kLongMarker = (std::uint64_t{1} << (64 - kPlaceBits)) - 1;

    struct FreeBlock {
        void operator()(char* block) const;
    };
    using Block = std::unique_ptr<char, FreeBlock>;
    static Block NewBlock();

    std::vector<Block> m_blocks;
    std::size_t m_blockUsed = kBlockSize;  // bytes used in the last block
    std::vector<std::string> m_longTexts;
    std::vector<std::uint32_t> m_freeLongSlots;
    std::size_t m_liveBytes = 0;
    std::size_t m_heldBytes = 0;
};
