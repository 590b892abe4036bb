// Finds where each listed field's tag "<NAME:" first occurs in a record chunk, with one scan
// of the chunk. The second pass of the reader uses it instead of searching the chunk once per
// field; the result is the same.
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

private:
    const FieldNames& m_names;
    std::vector<Tag> m_found;
};
