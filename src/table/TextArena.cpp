/*
 * Packs texts into blocks and hands out 32-bit references whose low bits tell where a text lies:
 * bit 0 set means in the reference, 2 a long text by index, 0 a block offset. The arena and its
 * writers share one block table, but each fills blocks through its own cursor, claimed by an
 * atomic counter. A writer's long texts and byte counts stay private until Adopt moves them into
 * the arena's totals.
 */
#include "table/TextArena.h"

#include <algorithm>
#include <cstring>

#include "base/LargeAllocator.h"

namespace {

constexpr std::uint32_t kLongMark = 2;  // (bits & 3) == 2: a long text, by slot (or writer index)

std::size_t HeaderSize(std::size_t length) { return length < 0x80 ? 1 : length < 0x4000 ? 2 : 3; }

}  // namespace

TextArena::Shared::~Shared() {
    // Failed claims raise blockCount too, so it can exceed the table's size.
    const std::size_t count = std::min(blockCount.load(), kMaxBlocks);
    for (std::size_t i = 0; i < count; ++i)
        if (blocks[i]) FreeZeroed(blocks[i], kBlockSize);
}

TextArena::TextArena() : m_shared(std::make_unique<Shared>()) {}
TextArena::~TextArena() = default;
TextArena::TextArena(TextArena&&) noexcept = default;
TextArena& TextArena::operator=(TextArena&&) noexcept = default;

// Rounding up to 4 keeps the low two bits of every offset free for the marks: 5 bytes take 8, 200
// bytes take 204.
std::size_t TextArena::EntrySize(std::size_t length) { return (HeaderSize(length) + length + 3) & ~std::size_t{3}; }

CellRef TextArena::StoreInBlock(Shared& shared, Cursor& cursor, std::string_view text, std::size_t& claimed) {
    const std::size_t size = EntrySize(text.size());
    // A new cursor has used == kBlockSize, so its first text always claims a block.
    if (kBlockSize - cursor.used < size) {
        const std::size_t block = shared.blockCount.fetch_add(1);
        // The cursor stays as it was, so a smaller text may still fit in its current block.
        if (block >= kMaxBlocks) return {};
        // A first block on small pages: a small log fills only its beginning.
        shared.blocks[block] = static_cast<unsigned char*>(AllocateZeroed(kBlockSize, cursor.started));
        cursor.block = block;
        cursor.used = block == 0 ? 4 : 0;  // the reference 0 is the empty text
        cursor.started = true;
        claimed += kBlockSize;
    }
    unsigned char* entry = shared.blocks[cursor.block] + cursor.used;
    const std::size_t length = text.size();
    const std::size_t header = HeaderSize(length);
    // Seven bits per byte, lowest first, the high bit meaning more follow: length 300 is stored as
    // 172, 2, read back as 44 + 2 * 128.
    entry[0] = static_cast<unsigned char>((length & 0x7Fu) | (header > 1 ? 0x80u : 0u));
    if (header > 1) entry[1] = static_cast<unsigned char>(((length >> 7) & 0x7Fu) | (header > 2 ? 0x80u : 0u));
    if (header > 2) entry[2] = static_cast<unsigned char>(length >> 14);
    std::memcpy(entry + header, text.data(), length);
    const CellRef ref{static_cast<std::uint32_t>(cursor.block << kBlockShift | cursor.used)};
    cursor.used += size;
    return ref;
}

CellRef TextArena::StoreLong(std::string_view text) {
    std::uint32_t slot;
    if (!m_freeLongSlots.empty()) {
        slot = m_freeLongSlots.back();
        m_freeLongSlots.pop_back();
        m_longTexts[slot].assign(text);
    } else {
        slot = static_cast<std::uint32_t>(m_longTexts.size());
        m_longTexts.emplace_back(text);
    }
    m_liveBytes += text.size();
    m_heldBytes += text.size();
    // Slot 5 gives 5 * 4 + 2 = 22.
    return CellRef{slot << 2 | kLongMark};
}

CellRef TextArena::Store(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() <= kMaxRefText) return InRef(text);
    if (text.size() <= kMaxInlineText) {
        const CellRef ref = StoreInBlock(*m_shared, m_cursor, text, m_heldBytes);
        if (!ref.IsEmpty()) {
            m_liveBytes += EntrySize(text.size());
            return ref;
        }
    }
    return StoreLong(text);
}

std::size_t TextArena::SizeOf(CellRef ref) const {
    if (ref.bits == 0 || (ref.bits & 1u)) return 0;
    if ((ref.bits & 3u) == kLongMark) return m_longTexts[ref.bits >> 2].size();
    return EntrySize(View(ref).size());
}

void TextArena::Release(CellRef ref) {
    if (ref.bits == 0 || (ref.bits & 1u)) return;
    if ((ref.bits & 3u) == kLongMark) {
        const std::uint32_t slot = ref.bits >> 2;
        std::string& text = m_longTexts[slot];
        m_liveBytes -= text.size();
        m_heldBytes -= text.size();
        // Swapping frees the string's memory, while the emptied slot stays so that other
        // references keep their index.
        std::string().swap(text);
        m_freeLongSlots.push_back(slot);
        return;
    }
    // Held bytes stay unchanged, so the entry now counts as garbage.
    m_liveBytes -= SizeOf(ref);
}

void TextArena::Adopt(Writer& writer, CellRef* refs, std::size_t count) {
    // Each marked reference goes from the writer's index to an arena slot, so the same references
    // must not pass through here twice.
    for (std::size_t i = 0; i < count && !writer.m_longTexts.empty(); ++i)
        if ((refs[i].bits & 3u) == kLongMark) refs[i] = StoreLong(writer.m_longTexts[refs[i].bits >> 2]);
    m_liveBytes += writer.m_storedBytes;
    m_heldBytes += writer.m_claimedBytes;
    writer.m_storedBytes = writer.m_claimedBytes = 0;
}

// Holds the heap-allocated Shared rather than the arena, and so must not outlive it.
TextArena::Writer::Writer(TextArena& arena) : m_shared(*arena.m_shared) { m_shared.writers.fetch_add(1); }

TextArena::Writer::~Writer() { m_shared.writers.fetch_sub(1); }

CellRef TextArena::Writer::StoreInArena(std::string_view text) {
    if (text.size() <= kMaxInlineText) {
        const CellRef ref = StoreInBlock(m_shared, m_cursor, text, m_claimedBytes);
        if (!ref.IsEmpty()) {
            m_storedBytes += EntrySize(text.size());
            return ref;
        }
    }
    // Left out of m_storedBytes, because StoreLong counts the text on adoption.
    const std::uint32_t index = static_cast<std::uint32_t>(m_longTexts.size());
    m_longTexts.emplace_back(text);
    return CellRef{index << 2 | kLongMark};
}
