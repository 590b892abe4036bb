// The field names of a log: distinct, upper case (ASCII), in order of first appearance.
//
// Both passes look a name up once per tag, tens of millions of times in a large log, so a
// lookup builds no string: a hash table of its own is keyed on the name's length and three of
// its letters, upper-cased in place, and a candidate is compared case-insensitively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class FieldNames {
public:
    std::size_t Count() const { return m_names.size(); }
    const std::string& Name(std::size_t index) const { return m_names[index]; }
    const std::vector<std::string>& Names() const { return m_names; }
    void Clear();

    // Index of the name (compared after ASCII upper-casing `name`), -1 when not listed.
    int Find(std::string_view name) const {
        if (m_table.empty()) return -1;
        const std::size_t mask = m_table.size() - 1;
        for (std::size_t slot = HashOf(name) & mask;; slot = (slot + 1) & mask) {
            const int index = m_table[slot];
            if (index < 0 || MatchesAt(name, index)) return index;
        }
    }
    // Appends the upper-cased name unless it is listed already or is "EOR" or "EOH".
    void Add(std::string_view name);

    // The first-pass scan of a record chunk: a "<" starts a name (dropping one being
    // collected), a ":" or ">" ends it, and every name that ends non-empty is added.
    void CollectFrom(std::string_view chunk);

private:
    // Field names differ in their length or their first, middle or last letter nearly
    // always; the few that do not share a slot chain.
    static std::size_t HashOf(std::string_view name) {
        if (name.empty()) return 0;
        // Clearing bit 5 makes a letter upper case (and changes other bytes alike, which a
        // hash may do).
        const auto letter = [&](std::size_t i) { return static_cast<std::uint32_t>(name[i] & 0xDF); };
        std::uint32_t hash = static_cast<std::uint32_t>(name.size()) | letter(0) << 8 |
                             letter(name.size() / 2) << 16 | letter(name.size() - 1) << 24;
        hash = (hash ^ (hash >> 15)) * 0x2C1B3C6Du;
        return hash ^ (hash >> 12);
    }
    bool MatchesAt(std::string_view name, int index) const {
        const std::string& listed = m_names[static_cast<std::size_t>(index)];
        if (listed.size() != name.size()) return false;
        // Most tags are written in upper case: compare eight bytes at a time until they differ.
        std::size_t i = 0;
        for (; i + 8 <= name.size(); i += 8) {
            std::uint64_t a, b;
            std::memcpy(&a, name.data() + i, 8);
            std::memcpy(&b, listed.data() + i, 8);
            if (a != b) break;
        }
        for (; i < name.size(); ++i) {
            const char c = name[i];
            if (c != listed[i] && !(c >= 'a' && c <= 'z' && c - 32 == listed[i])) return false;
        }
        return true;
    }
    void Insert(int index);

    std::vector<std::string> m_names;
    std::vector<int> m_table;  // open addressing: a name's index, -1 for a free slot
};
