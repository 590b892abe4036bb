// The field names of a log: distinct, upper case (ASCII), in order of first appearance.
//
// Both passes look a name up once per tag, tens of millions of times in a large log, so a
// lookup builds no string: a hash table of its own is keyed on the name's length and three of
// its letters, upper-cased in place, and a candidate is compared case-insensitively.
#pragma once

#include <cstddef>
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
    int Find(std::string_view name) const;
    // Appends the upper-cased name unless it is listed already or is "EOR" or "EOH".
    void Add(std::string_view name);

    // The first-pass scan of a record chunk: a "<" starts a name (dropping one being
    // collected), a ":" or ">" ends it, and every name that ends non-empty is added.
    void CollectFrom(std::string_view chunk);

private:
    bool MatchesAt(std::string_view name, int index) const;
    void Insert(int index);

    std::vector<std::string> m_names;
    std::vector<int> m_table;  // open addressing: a name's index, -1 for a free slot
};
