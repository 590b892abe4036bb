/*
 * Keeps one copy of each distinct text in a hash table and counts them. Add queues a text and
 * prefetches its slot, Flush hands the queue to Insert, and Insert grows the table if needed
 * before Find locates the slot. Size omits texts still queued.
 */
#include "check/DistinctTexts.h"

#include <cstring>
#include <functional>

namespace {

constexpr std::size_t kFirstSlots = 1024;

std::uint32_t TagOf(std::uint64_t hash) {
    // The low bits pick the slot, so the tag takes the high ones; the set bit keeps it nonzero.
    return static_cast<std::uint32_t>(hash >> 32) | 1u;
}

}  // namespace

DistinctTexts::DistinctTexts() : m_slots(kFirstSlots) {}

std::uint64_t DistinctTexts::Hash(std::string_view text) {
    return std::hash<std::string_view>()(text);
}

std::string_view DistinctTexts::TextOf(const Slot& slot) const {
    if (slot.length <= kInline)
        return {slot.bytes, slot.length};
    return std::string_view(m_bytes).substr(slot.offset, slot.length);
}

DistinctTexts::Slot& DistinctTexts::Find(std::string_view text, std::uint64_t hash) {
    const std::size_t mask = m_slots.size() - 1;
    const std::uint32_t tag = TagOf(hash);
    // The probe ends because at least half the slots are empty.
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.tag == 0)
            return slot;
        if (slot.tag == tag && slot.length == text.size() && TextOf(slot) == text)
            return slot;
    }
}

void DistinctTexts::Add(std::string_view text, std::uint64_t hash) {
    __builtin_prefetch(&m_slots[static_cast<std::size_t>(hash) & (m_slots.size() - 1)]);
    m_batch[m_batched++] = {text, hash};
    if (m_batched == kBatch)
        Flush();
}

void DistinctTexts::Flush() {
    for (std::size_t i = 0; i < m_batched; ++i)
        Insert(m_batch[i].text, m_batch[i].hash);
    m_batched = 0;
}

void DistinctTexts::Insert(std::string_view text, std::uint64_t hash) {
    // Growing comes before Find, as it replaces the slots Find refers into. With 1024 slots, the
    // insertion after 512 texts doubles them, even for a duplicate.
    if (2 * (m_size + 1) > m_slots.size())
        Grow();
    Slot& slot = Find(text, hash);
    if (slot.tag != 0)
        return;
    slot.tag = TagOf(hash);
    slot.length = static_cast<std::uint32_t>(text.size());
    if (text.size() <= kInline) {
        std::memcpy(slot.bytes, text.data(), text.size());
    } else {
        slot.offset = m_bytes.size();
        m_bytes.append(text);
    }
    ++m_size;
}

void DistinctTexts::Grow() {
    std::vector<Slot> old(2 * m_slots.size());
    old.swap(m_slots);
    // Long texts stay put in m_bytes; only their slots move.
    for (const Slot& slot : old)
        if (slot.tag != 0)
            Find(TextOf(slot), Hash(TextOf(slot))) = slot;
}
