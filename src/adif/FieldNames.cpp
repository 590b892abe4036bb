#include "adif/FieldNames.h"

#include <algorithm>
#include <iterator>

#include "adif/AdifText.h"
#include "adif/TagMarks.h"

namespace {

bool IsMarkerName(std::string_view name) {
    if (name.size() != 3 || UpperAscii(name[0]) != 'E' || UpperAscii(name[1]) != 'O')
        return false;
    const char last = UpperAscii(name[2]);
    return last == 'R' || last == 'H';
}

}  // namespace

void FieldNames::Clear() {
    m_names.clear();
    m_spellings.clear();
    m_table.clear();
}

void FieldNames::Insert(int index) {
    // At most half full, so a search always meets a free slot.
    if (2 * m_names.size() > m_table.size()) {
        m_table.assign(m_table.empty() ? 64 : 2 * m_table.size(), -1);
        for (int i = 0; i < index; ++i) Insert(i);
    }
    const std::size_t mask = m_table.size() - 1;
    std::size_t slot = HashOf(m_names[static_cast<std::size_t>(index)]) & mask;
    while (m_table[slot] >= 0) slot = (slot + 1) & mask;
    m_table[slot] = index;
}

void FieldNames::Add(std::string_view name) {
    if (IsMarkerName(name) || Find(name) >= 0) return;
    const int index = static_cast<int>(m_names.size());
    m_names.push_back(UpperCopy(name));
    m_spellings.emplace_back(name);
    Insert(index);
}

void FieldNames::CollectFrom(std::string_view chunk) {
    adif::ForEachByte(chunk, '<', [&](std::size_t open) {
        const std::size_t q = adif::FindNameEnd(chunk, open + 1);
        // A name still being collected when the chunk ends is dropped; a "<" drops it too
        // and starts the next one, which the scan visits next.
        if (q == chunk.size()) return false;
        if (chunk[q] != '<' && q > open + 1) Add(chunk.substr(open + 1, q - open - 1));
        return true;
    });
}

void FieldNames::CollectFrom(std::string_view chunk, const TagMarks& marks, SpellingCache& known) {
    const std::size_t size = chunk.size();
    marks.ForEachOpenAndNameEnd([&](std::size_t open, std::size_t q) {
        if (q == size) return false;
        if (chunk[q] == '<' || q == open + 1) return true;
        const std::string_view name = chunk.substr(open + 1, q - open - 1);
        // The "<EOR>" that ends every record is never listed, so the cache cannot know it.
        if (chunk[q] == '>' && IsMarkerName(name)) return true;
        if (known.Find(*this, name) < 0) Add(name);
        return true;
    });
}

int SpellingCache::FindMissed(const FieldNames& names, std::string_view name, const Key& key, Entry& entry) {
    const int index = names.Find(name);
    // Only names found are kept: a name not listed yet may be added later.
    if (index < 0) return index;
    // Two spellings that a record gives both may share a slot and push each other out record
    // after record. When spellings have been pushed out this often, the slots are drawn anew
    // by another hash; with a few dozen names in a thousand slots one soon keeps them apart.
    if (entry.index >= 0 && ++m_conflicts == kConflictsBeforeRehash) {
        m_conflicts = 0;
        m_mix = m_mix * 0xD6E8FEB86659FD93u | 1;
        std::fill(std::begin(m_entries), std::end(m_entries), Entry{});
        m_entries[Slot(key)] = {key, static_cast<std::uint32_t>(name.size()), index};
        return index;
    }
    entry = {key, static_cast<std::uint32_t>(name.size()), index};
    return index;
}
