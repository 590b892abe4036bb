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

class SpellingCache;
class TagMarks;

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
    // The same through the chunk's marks (built on `chunk`), with the spellings met before.
    void CollectFrom(std::string_view chunk, const TagMarks& marks, SpellingCache& known);

private:
    friend class SpellingCache;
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
        const std::size_t n = name.size();
        if (listed.size() != n) return false;
        // Most tags are written in upper case: the bytes are compared as words first, with
        // loads that overlap at the end instead of a loop over the last bytes.
        const char* a = name.data();
        const char* b = listed.data();
        bool same;
        if (n >= 8) {
            same = Load<std::uint64_t>(a + n - 8) == Load<std::uint64_t>(b + n - 8);
            for (std::size_t i = 0; same && i + 8 < n; i += 8) same = Load<std::uint64_t>(a + i) == Load<std::uint64_t>(b + i);
        } else if (n >= 4) {
            same = Load<std::uint32_t>(a) == Load<std::uint32_t>(b) && Load<std::uint32_t>(a + n - 4) == Load<std::uint32_t>(b + n - 4);
        } else {
            same = std::memcmp(a, b, n) == 0;
        }
        if (same) return true;
        for (std::size_t i = 0; i < n; ++i) {
            const char c = a[i];
            if (c != b[i] && !(c >= 'a' && c <= 'z' && c - 32 == b[i])) return false;
        }
        return true;
    }
    void Insert(int index);

    std::vector<std::string> m_names;
    std::vector<std::string> m_spellings;
    std::vector<int> m_table;  // open addressing: a name's index, -1 for a free slot
};

// The names of a log as its tags spell them, each resolved once: a log spells a field the same
// way in record after record, so most lookups find the spelling itself, compared as two words
// and its length, without folding letter case or comparing the bytes. One per thread: the
// list may be shared by several, a cache is not.
class SpellingCache {
public:
    // As names.Find(name), for a list that only grows while the cache is used with it.
    int Find(const FieldNames& names, std::string_view name) {
        const Key key = KeyOf(name);
        Entry& entry = m_entries[Slot(key)];
        if (entry.key.low == key.low && entry.key.high == key.high && entry.length == name.size() &&
            (name.size() <= kExactLength || names.MatchesAt(name, entry.index)))
            return entry.index;
        return FindMissed(names, name, key, entry);
    }

private:
    // Names of up to this many bytes are told apart by their key and length alone.
    static constexpr std::size_t kExactLength = 16;
    struct Key {
        std::uint64_t low = 0, high = 0;
    };
    // Loads that overlap cover every byte of a name of up to 16 bytes: the first and last
    // eight, the first and last four, or the first, middle and last byte.
    static Key KeyOf(std::string_view name) {
        const char* p = name.data();
        const std::size_t n = name.size();
        if (n >= 8) return {FieldNames::Load<std::uint64_t>(p), FieldNames::Load<std::uint64_t>(p + n - 8)};
        if (n >= 4)
            return {std::uint64_t{FieldNames::Load<std::uint32_t>(p)} << 32 | FieldNames::Load<std::uint32_t>(p + n - 4), 0};
        if (n == 0) return {};
        return {static_cast<std::uint64_t>(static_cast<unsigned char>(p[0])) |
                    static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
                    static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16,
                0};
    }
    static constexpr unsigned kSlotBits = 10;
    static constexpr unsigned kConflictsBeforeRehash = 256;
    std::size_t Slot(const Key& key) const {
        return static_cast<std::size_t>(((key.low ^ (key.high * 0xC2B2AE3D27D4EB4Fu)) * m_mix) >> (64 - kSlotBits));
    }
    struct Entry {
        Key key;
        std::uint32_t length = ~std::uint32_t{0};  // matches no name
        int index = -1;
    };
    int FindMissed(const FieldNames& names, std::string_view name, const Key& key, Entry& entry);

    Entry m_entries[std::size_t{1} << kSlotBits];
    std::uint64_t m_mix = 0x9E3779B97F4A7C15u;  // odd: the slots' hash multiplies by it
    unsigned m_conflicts = 0;  // misses that pushed another spelling out
};
