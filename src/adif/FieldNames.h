// The field names of a log: distinct, upper case (ASCII), in order of first appearance.
//
// Records of a log mostly repeat the same fields in the same order, so a lookup first tries
// the name found at the same place in the previous record, then a hash table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class FieldNames {
public:
    std::size_t Count() const { return m_names.size(); }
    const std::string& Name(std::size_t index) const { return m_names[index]; }
    const std::vector<std::string>& Names() const { return m_names; }
    void Clear();

    // Index of the name (compared after ASCII upper-casing `name`), -1 when not listed.
    // `ordinal` is the place of the name within its record (0 for the first tag), used as
    // the hint.
    int Find(std::string_view name, std::size_t ordinal) {
        if (ordinal < m_previous.size() && MatchesAt(name, m_previous[ordinal]))
            return m_previous[ordinal];
        return FindInTable(name, ordinal);
    }
    // Appends the upper-cased name unless it is listed already or is "EOR" or "EOH".
    void Add(std::string_view name, std::size_t ordinal);

    // The first-pass scan of a record chunk: a "<" starts a name (dropping one being
    // collected), a ":" or ">" ends it, and every name that ends non-empty is added.
    void CollectFrom(std::string_view chunk);

private:
    bool MatchesAt(std::string_view name, int index) const {
        if (index < 0) return false;
        const std::string& listed = m_names[static_cast<std::size_t>(index)];
        if (listed.size() != name.size()) return false;
        for (std::size_t i = 0; i < name.size(); ++i)
            if (name[i] != listed[i] && AsciiUpperOf(name[i]) != listed[i]) return false;
        return true;
    }
    static char AsciiUpperOf(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
    int FindInTable(std::string_view name, std::size_t ordinal);
    void Remember(std::size_t ordinal, int index);

    std::vector<std::string> m_names;
    std::unordered_map<std::string, int> m_index;
    std::vector<int> m_previous;  // by ordinal: the index found there in the previous record
    std::string m_upper;          // scratch for hash lookups
};
