#include "adif/TagLocator.h"

#include "adif/AdifText.h"

const std::vector<TagLocator::Tag>& TagLocator::Locate(std::string_view chunk) {
    m_found.assign(m_names.Count(), Tag{});
    m_repeats.clear();
    // A key "<NAME:" can start only at a "<" whose text up to the first ":" holds no "<" or
    // ">" (no field name holds them), and that text is the only name that can match there.
    // The scan goes to the chunk's end, for the fields given again.
    adif::ForEachByte(chunk, '<', [&](std::size_t open) {
        const std::size_t q = adif::FindNameEnd(chunk, open + 1);
        if (q < chunk.size() && chunk[q] == ':') {
            const std::string_view name = chunk.substr(open + 1, q - open - 1);
            const int index = m_names.Find(name);
            if (index >= 0) {
                Tag& tag = m_found[static_cast<std::size_t>(index)];
                const Tag found{open, name.size() + 2};
                if (tag.pos == std::string_view::npos)
                    tag = found;
                else
                    m_repeats.push_back({static_cast<std::size_t>(index), found});
            }
        }
        return true;
    });
    return m_found;
}
