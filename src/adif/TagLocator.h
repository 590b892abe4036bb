// Finds where each listed field's tag "<NAME:" first occurs in a record chunk, with one scan
// of the chunk, and where a field occurs again. The second pass of the reader uses it instead
// of searching the chunk once per field; the result is the same.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "adif/FieldNames.h"

class TagLocator {
public:
    struct Tag {
        std::size_t pos = std::string_view::npos;  // the tag's "<"; npos when absent
        std::size_t keyLength = 0;                 // the "<", the name and the ":"
    };

    explicit TagLocator(const FieldNames& names) : m_names(names) {}

    // One entry per listed name, in list order. Valid until the next call.
    const std::vector<Tag>& Locate(std::string_view chunk);

    // A field that the last chunk gives again, after its first occurrence.
    struct Repeat {
        std::size_t index;  // of the name in the list
        Tag tag;
    };
    // Of the last Locate, in the chunk's order. Valid until the next call.
    const std::vector<Repeat>& Repeats() const { return m_repeats; }

private:
    const FieldNames& m_names;
    std::vector<Tag> m_found;
    std::vector<Repeat> m_repeats;
};
