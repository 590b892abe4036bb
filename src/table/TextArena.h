// Cell texts in large shared blocks instead of one heap string per cell.
//
// A cell holds a CellRef of 4 bytes, which a million-row log with fifty columns keeps two
// hundred million of:
//  - texts of up to 3 bytes (bands, modes, reports, flags) live in the reference itself;
//  - texts up to kMaxInlineText bytes are copied into 4 MB blocks, each behind a length of one
//    to three bytes and starting on a multiple of 4, which the reference gives;
//  - longer texts get a string of their own.
// Replacing a text leaves its old bytes behind as garbage, which the owner reclaims by copying
// the live texts into a fresh arena (see CellTable).
//
// Several threads may store texts at once, each through a Writer of its own, without the
// table's lock: a writer fills blocks of its own, which join the arena as it starts them.
// The references it gives are placed in cells under the lock (CellTable::SetItemRefs), which
// also publishes the bytes behind them to the readers.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Short texts are read from the bytes of the reference that follow its lowest byte.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "CellRef keeps short texts in its upper bytes");

struct CellRef {
    std::uint32_t bits = 0;  // 0: the empty text
    bool IsEmpty() const { return bits == 0; }
};

class TextArena {
public:
    static constexpr std::size_t kBlockShift = 22;  // 4 MB blocks
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockShift;
    static constexpr std::size_t kMaxBlocks = std::size_t{1} << (32 - kBlockShift);
    static constexpr std::size_t kMaxInlineText = 64 * 1024;
    static constexpr std::size_t kMaxRefText = 3;

    class Writer;

    TextArena();
    ~TextArena();
    TextArena(TextArena&&) noexcept;
    TextArena& operator=(TextArena&&) noexcept;

    CellRef Store(std::string_view text);
    // The text of a reference that lies in a cell (a short text is read from the reference
    // itself, so the view is valid as long as the cell keeps it).
    std::string_view View(const CellRef& ref) const {
        const std::uint32_t bits = ref.bits;
        if (bits & 1u)
            return {reinterpret_cast<const char*>(&ref.bits) + 1, (bits >> 1) & 3u};
        if (bits == 0) return {};
        if (bits & 2u) return m_longTexts[bits >> 2];
        const unsigned char* entry = m_shared->blocks[bits >> kBlockShift] + (bits & (kBlockSize - 1));
        std::size_t length = entry[0];
        if (length < 0x80) return {reinterpret_cast<const char*>(entry + 1), length};
        length = (length & 0x7Fu) | std::size_t{entry[1] & 0x7Fu} << 7;
        if (entry[1] < 0x80) return {reinterpret_cast<const char*>(entry + 2), length};
        return {reinterpret_cast<const char*>(entry + 3), length | std::size_t{entry[2]} << 14};
    }
    // Whether a reference holds its text itself: the empty text, or one of up to kMaxRefText
    // bytes. ShortBytes then gives its bytes, the first in the lowest byte and zeros above the
    // last, and ShortLength their number; a writer of many texts stores them in one go.
    static bool IsShort(CellRef ref) { return (ref.bits & 1u) || ref.bits == 0; }
    static std::uint32_t ShortBytes(CellRef ref) { return ref.bits >> 8; }
    static std::size_t ShortLength(CellRef ref) { return (ref.bits >> 1) & 3u; }
    // Marks a text as no longer referenced (its bytes become garbage).
    void Release(CellRef ref);
    // Whether a text holds space in the arena (so that releasing it counts).
    static bool TakesSpace(CellRef ref) { return ref.bits != 0 && !(ref.bits & 1u); }

    // Takes over the long texts among `refs` that `writer` stored (references it gave with a
    // mark of its own) and counts the bytes it stored since; then `refs` are references of this
    // arena. Called for every reference the writer gave, then Writer::Placed.
    void Adopt(Writer& writer, CellRef* refs, std::size_t count);

    // The bytes of the live texts, and those the arena holds: its blocks, whole, and its long
    // texts. The rest is garbage, released texts and the unused ends of blocks.
    std::size_t LiveBytes() const { return m_liveBytes; }
    std::size_t HeldBytes() const { return m_heldBytes; }
    std::size_t GarbageBytes() const { return m_heldBytes - m_liveBytes; }
    // While a writer is open the arena must keep its blocks: the owner does not compact it.
    bool HasWriters() const { return m_shared->writers.load() > 0; }

private:
    friend class Writer;
    // The blocks, shared with the writers. A fixed table of them, so a writer can start a block
    // while readers look texts up in others.
    struct Shared {
        std::atomic<std::size_t> blockCount{0};
        std::atomic<int> writers{0};
        unsigned char* blocks[kMaxBlocks] = {};
        ~Shared();
    };
    // Where a run of texts is stored: a block and the next free offset in it.
    struct Cursor {
        std::size_t block = 0;
        std::size_t used = kBlockSize;
        bool started = false;  // a first block was taken
    };

    static CellRef InRef(std::string_view text) {
        std::uint32_t bits = 1u | static_cast<std::uint32_t>(text.size()) << 1;
        for (std::size_t i = 0; i < text.size(); ++i)
            bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * (i + 1));
        return CellRef{bits};
    }
    static std::size_t EntrySize(std::size_t length);
    // Stores a text of at most kMaxInlineText bytes at the cursor, starting a block when it
    // does not fit (and adding its size to `claimed`); an empty reference when the arena has
    // no more blocks to give.
    static CellRef StoreInBlock(Shared& shared, Cursor& cursor, std::string_view text, std::size_t& claimed);
    CellRef StoreLong(std::string_view text);
    std::size_t SizeOf(CellRef ref) const;  // the bytes a text holds in the arena

    std::unique_ptr<Shared> m_shared;
    Cursor m_cursor;
    std::vector<std::string> m_longTexts;
    std::vector<std::uint32_t> m_freeLongSlots;
    std::size_t m_liveBytes = 0;
    std::size_t m_heldBytes = 0;
};

// Stores texts into an arena from a thread of its own (see above). Opened under the table's
// lock (CellTable::NewTextWriter), as it joins the arena's writers; Store needs no lock; closed
// (destroyed) on its own thread without the lock, once every reference it gave has been
// placed: closing only tells the arena that it may be compacted again. A text it cannot place
// in a block (a long one, or when the arena has no blocks left) it keeps until Adopt.
class TextArena::Writer {
public:
    explicit Writer(TextArena& arena);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    CellRef Store(std::string_view text) {
        const std::size_t length = text.size();
        if (length <= kMaxRefText) return length == 0 ? CellRef{} : InRef(text);
        // Most texts fit in the block being filled behind a length of one byte, as StoreInBlock
        // would store them.
        const std::size_t size = (length + 4) & ~std::size_t{3};
        if (length >= 0x80 || kBlockSize - m_cursor.used < size) return StoreInArena(text);
        unsigned char* const entry = m_shared.blocks[m_cursor.block] + m_cursor.used;
        entry[0] = static_cast<unsigned char>(length);
        std::memcpy(entry + 1, text.data(), length);
        const CellRef ref{static_cast<std::uint32_t>(m_cursor.block << kBlockShift | m_cursor.used)};
        m_cursor.used += size;
        m_storedBytes += size;
        return ref;
    }
    // The references given so far were adopted: the long texts kept for them can go.
    void Placed() { m_longTexts.clear(); }

private:
    friend class TextArena;
    CellRef StoreInArena(std::string_view text);

    Shared& m_shared;
    Cursor m_cursor;
    std::vector<std::string> m_longTexts;  // given as references marked 2, by index
    std::size_t m_storedBytes = 0;         // text bytes in blocks, not yet counted by the arena
    std::size_t m_claimedBytes = 0;        // bytes of the blocks it started, likewise
};
