// Finds where each listed field's tag "<NAME:" first occurs in a record chunk, with one scan
// of the chunk, and where a field occurs again. The second pass of the reader uses it instead
// of searching the chunk once per field; the result is the same.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "adif/FieldNames.h"
#include "adif/TagMarks.h"

class TagLocator {
public:
    struct Tag {
        std::size_t pos = std::string_view::npos;  // the tag's "<"; npos when absent
        std::size_t keyLength = 0;                 // the "<", the name and the ":"
    };

    explicit TagLocator(const FieldNames& names) : m_names(names) {}

    // One entry per listed name, in list order. Valid until the next call.
    const std::vector<Tag>& Locate(std::string_view chunk);

    // The indexes of the names the last chunk gives, in the chunk's order of their first
    // occurrences. Valid until the next call.
    const std::vector<std::size_t>& Present() const { return m_present; }

    // A field that the last chunk gives again, after its first occurrence.
    struct Repeat {
        std::size_t index;  // of the name in the list
        Tag tag;
    };
    // Of the last Locate, in the chunk's order. Valid until the next call.
    const std::vector<Repeat>& Repeats() const { return m_repeats; }
    // The marks of the last chunk located (for adif::ValueAt), while it is unchanged.
    const TagMarks& Marks() const { return m_marks; }

private:
    const FieldNames& m_names;
    TagMarks m_marks;
    SpellingCache m_known;
    std::vector<Tag> m_found;
    std::vector<std::size_t> m_present;
    std::vector<Repeat> m_repeats;
};
