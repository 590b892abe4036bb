#include "table/TextArena.h"

#include <cstring>

#include "base/LargeAllocator.h"

void TextArena::FreeBlock::operator()(char* block) const { FreeLarge(block); }

TextArena::Block TextArena::NewBlock() { return Block(static_cast<char*>(AllocateLarge(kBlockSize))); }

CellRef TextArena::Store(std::string_view text) {
    if (text.empty()) return {};
    m_liveBytes += text.size();
    m_heldBytes += text.size();
    if (text.size() > kMaxInlineText) {
        std::uint64_t slot;
        if (!m_freeLongSlots.empty()) {
            slot = m_freeLongSlots.back();
            m_freeLongSlots.pop_back();
            m_longTexts[slot].assign(text);
        } else {
            slot = m_longTexts.size();
            m_longTexts.emplace_back(text);
        }
        return CellRef{(kLongMarker << kPlaceBits) | slot};
    }
    if (kBlockSize - m_blockUsed < text.size()) {
        m_blocks.push_back(NewBlock());
        m_blockUsed = 0;
    }
    const std::uint64_t place = ((m_blocks.size() - 1) << kBlockShift) | m_blockUsed;
    std::memcpy(m_blocks.back().get() + m_blockUsed, text.data(), text.size());
    m_blockUsed += text.size();
    return CellRef{(static_cast<std::uint64_t>(text.size()) << kPlaceBits) | place};
}

void TextArena::Release(CellRef ref) {
    if (ref.bits == 0) return;
    const std::uint64_t length = ref.bits >> kPlaceBits;
    if (length == kLongMarker) {
        const std::uint64_t slot = ref.bits & kPlaceMask;
        std::string& text = m_longTexts[slot];
        m_liveBytes -= text.size();
        m_heldBytes -= text.size();
        std::string().swap(text);
        m_freeLongSlots.push_back(static_cast<std::uint32_t>(slot));
        return;
    }
    m_liveBytes -= length;
}

void TextArena::StoreMany(const std::string_view* texts, std::size_t count, CellRef* refs) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i) total += texts[i].size();
    if (total > kMaxInlineText) {
        for (std::size_t i = 0; i < count; ++i) refs[i] = Store(texts[i]);
        return;
    }
    if (kBlockSize - m_blockUsed < total) {
        m_blocks.push_back(NewBlock());
        m_blockUsed = 0;
    }
    char* const block = m_blocks.back().get();
    const std::uint64_t blockBase = (m_blocks.size() - 1) << kBlockShift;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view text = texts[i];
        if (text.empty()) {
            refs[i] = CellRef{};
            continue;
        }
        std::memcpy(block + m_blockUsed, text.data(), text.size());
        refs[i] = CellRef{(static_cast<std::uint64_t>(text.size()) << kPlaceBits) | blockBase | m_blockUsed};
        m_blockUsed += text.size();
    }
    m_liveBytes += total;
    m_heldBytes += total;
}
