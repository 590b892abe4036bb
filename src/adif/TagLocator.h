// Finds where each listed field's tag "<NAME:" first occurs in a record chunk, with one scan
// of the chunk, and where a field occurs again. The second pass of the reader uses it instead
// of searching the chunk once per field; the result is the same.
//
// ReadFields reads each value in the same walk, as it meets the tag; Locate only finds the
// tags, whose values adif::ValueAt then reads one by one. Locate is the reference that
// ReadFields must match.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "adif/AdifText.h"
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

    // Calls visit(index, value, read) for the first occurrence of each listed name in
    // `chunk`, in the chunk's order, with the value and what adif::ValueAt tells of it (an
    // empty value where no ">" follows the key); `marks` are those of `chunk`. The value may
    // view `scratch`: it is valid until visit returns. Repeats() then tells the fields given
    // again (Present(), the tags and Marks() stay those of the last Locate).
    template <class Visit>
    void ReadFields(std::string_view chunk, const TagMarks& marks, bool stripBrackets, std::string& scratch,
                    Visit visit);

    // A field that the last chunk gives again, after its first occurrence.
    struct Repeat {
        std::size_t index;  // of the name in the list
        Tag tag;
    };
    // Of the last Locate or ReadFields, in the chunk's order. Valid until the next call.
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
    // ReadFields: the number of the chunk in which each name was last met, so that nothing
    // needs clearing between chunks.
    std::vector<std::uint32_t> m_metIn;
    std::uint32_t m_chunks = 0;
};

template <class Visit>
void TagLocator::ReadFields(std::string_view chunk, const TagMarks& marks, bool stripBrackets, std::string& scratch,
                            Visit visit) {
    if (m_metIn.size() != m_names.Count() || ++m_chunks == 0) {
        m_metIn.assign(m_names.Count(), 0);
        m_chunks = 1;
    }
    m_repeats.clear();
    // Kept apart from the members, which the stores of each value could change for all the
    // compiler knows.
    std::uint32_t* const metIn = m_metIn.data();
    const std::uint32_t thisChunk = m_chunks;
    // As Locate: every "<" may start a key, also inside a value.
    const std::size_t size = chunk.size();
    for (std::size_t open = marks.NextOpen(0); open < size;) {
        std::size_t next = open + 1;
        const std::size_t q = marks.NextNameEnd(open + 1);
        if (q < size && chunk[q] == ':') {
            const std::string_view name = chunk.substr(open + 1, q - open - 1);
            const int index = m_known.Find(m_names, name);
            if (index >= 0) {
                const std::size_t i = static_cast<std::size_t>(index);
                if (metIn[i] == thisChunk) {
                    m_repeats.push_back({i, {open, name.size() + 2}});
                } else {
                    metIn[i] = thisChunk;
                    std::string_view value;
                    adif::ValueRead read;
                    // A plain value holds no "<": the next one lies after it, most often
                    // just where the walk goes on.
                    if (!adif::PlainValueAt(chunk, q + 1, marks, value, read, next))
                        adif::ValueAt(chunk, open, name.size() + 2, stripBrackets, scratch, value, &read, &marks);
                    visit(i, value, read);
                }
            }
        }
        open = next < size && chunk[next] == '<' ? next : marks.NextOpen(next);
    }
}
