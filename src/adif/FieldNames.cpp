#include "adif/FieldNames.h"

#include <cstdint>

#include "adif/AdifText.h"

namespace {

// Field names differ in their length or their first, middle or last letter nearly always;
// the few that do not share a slot chain.
std::size_t HashOf(std::string_view name) {
    if (name.empty()) return 0;
    const auto letter = [&](std::size_t i) {
        return static_cast<std::size_t>(static_cast<unsigned char>(adif::AsciiUpper(name[i])));
    };
    std::uint32_t hash = static_cast<std::uint32_t>(name.size() | letter(0) << 8 |
                                                    letter(name.size() / 2) << 16 | letter(name.size() - 1) << 24);
    hash = (hash ^ (hash >> 15)) * 0x2C1B3C6Du;
    return hash ^ (hash >> 12);
}

bool IsMarkerName(std::string_view name) {
    if (name.size() != 3 || adif::AsciiUpper(name[0]) != 'E' || adif::AsciiUpper(name[1]) != 'O')
        return false;
    const char last = adif::AsciiUpper(name[2]);
    return last == 'R' || last == 'H';
}

}  // namespace

void FieldNames::Clear() {
    m_names.clear();
    m_table.clear();
}

bool FieldNames::MatchesAt(std::string_view name, int index) const {
    if (index < 0) return false;
    const std::string& listed = m_names[static_cast<std::size_t>(index)];
    if (listed.size() != name.size()) return false;
    if (listed.compare(name) == 0) return true;  // most tags are written in upper case
    for (std::size_t i = 0; i < name.size(); ++i)
        if (name[i] != listed[i] && adif::AsciiUpper(name[i]) != listed[i]) return false;
    return true;
}

int FieldNames::Find(std::string_view name) const {
    if (m_table.empty()) return -1;
    const std::size_t mask = m_table.size() - 1;
    for (std::size_t slot = HashOf(name) & mask;; slot = (slot + 1) & mask) {
        const int index = m_table[slot];
        if (index < 0 || MatchesAt(name, index)) return index;
    }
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
    m_names.push_back(adif::AsciiUpperCopy(name));
    Insert(index);
}

void FieldNames::CollectFrom(std::string_view chunk) {
    adif::ForEachByte(chunk, '<', [&](std::size_t open) {
        std::size_t q = open + 1;
        while (q < chunk.size() && chunk[q] != ':' && chunk[q] != '>' && chunk[q] != '<') ++q;
        // A name still being collected when the chunk ends is dropped; a "<" drops it too
        // and starts the next one, which the scan visits next.
        if (q == chunk.size()) return false;
        if (chunk[q] != '<' && q > open + 1) Add(chunk.substr(open + 1, q - open - 1));
        return true;
    });
}
