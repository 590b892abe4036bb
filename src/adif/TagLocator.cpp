#include "adif/TagLocator.h"

const std::vector<TagLocator::Tag>& TagLocator::Locate(std::string_view chunk) {
    // Only the entries the last chunk filled are cleared.
    if (m_found.size() != m_names.Count())
        m_found.assign(m_names.Count(), Tag{});
    else
        for (const std::size_t index : m_present) m_found[index] = Tag{};
    m_present.clear();
    m_repeats.clear();
    m_marks.Build(chunk);
    // A key "<NAME:" can start only at a "<" whose text up to the first ":" holds no "<" or
    // ">" (no field name holds them), and that text is the only name that can match there.
    // The scan goes to the chunk's end, for the fields given again.
    const std::size_t size = chunk.size();
    m_marks.ForEachOpen([&](std::size_t open) {
        const std::size_t q = m_marks.NextNameEnd(open + 1);
        if (q >= size || chunk[q] != ':') return true;
        const std::string_view name = chunk.substr(open + 1, q - open - 1);
        const int index = m_known.Find(m_names, name);
        if (index < 0) return true;
        Tag& tag = m_found[static_cast<std::size_t>(index)];
        const Tag found{open, name.size() + 2};
        if (tag.pos == std::string_view::npos) {
            tag = found;
            m_present.push_back(static_cast<std::size_t>(index));
        } else {
            m_repeats.push_back({static_cast<std::size_t>(index), found});
        }
        return true;
    });
    return m_found;
}
