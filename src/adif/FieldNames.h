// The field names of a log: distinct, upper case (ASCII), in order of first appearance, each
// also as it was first written.
//
// Both passes look a name up once per tag, tens of millions of times in a large log, so a
// lookup builds no string: a hash table of its own is keyed on every byte of the name with
// the letters' case folded in place, and a candidate is compared case-insensitively.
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
    // As the name was written where it first appeared.
    const std::string& Spelling(std::size_t index) const { return m_spellings[index]; }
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
    // Every byte counts, eight at a time: names that share their length and most letters
    // (F1 to F500000, written by a program or by someone who means harm) would otherwise
    // share a few slot chains, and collecting them would take the square of their number.
    static std::size_t HashOf(std::string_view name) {
        // Clearing bit 5 makes a letter upper case (and changes other bytes alike, which a
        // hash may do). Loads that overlap cover a name's end without a loop over its bytes.
        constexpr std::uint64_t kFold = ~std::uint64_t{0x2020202020202020u};
        constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15u;
        const char* p = name.data();
        const std::size_t n = name.size();
        std::uint64_t hash = n * kMix;
        const auto mix = [&](std::uint64_t word) { hash = (hash ^ (word & kFold)) * kMix; };
        if (n >= 8) {
            for (std::size_t i = 0; i + 8 < n; i += 8) mix(Load<std::uint64_t>(p + i));
            mix(Load<std::uint64_t>(p + n - 8));
        } else if (n >= 4) {
            mix(std::uint64_t{Load<std::uint32_t>(p)} << 32 | Load<std::uint32_t>(p + n - 4));
        } else if (n > 0) {
            mix(static_cast<std::uint64_t>(static_cast<unsigned char>(p[0])) |
                static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
                static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16);
        }
        return static_cast<std::size_t>(hash ^ (hash >> 29));
    }
    template <class Word>
    static Word Load(const char* p) {
        Word word;
        std::memcpy(&word, p, sizeof word);
        return word;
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
    std::vector<std::string> m_spellings;
    std::vector<int> m_table;  // open addressing: a name's index, -1 for a free slot
};
