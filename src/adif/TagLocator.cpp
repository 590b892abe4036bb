#include "adif/TagLocator.h"

#include "adif/AdifText.h"

const std::vector<TagLocator::Tag>& TagLocator::Locate(std::string_view chunk) {
    m_found.assign(m_names.Count(), Tag{});
    std::size_t missing = m_found.size();
    // A key "<NAME:" can start only at a "<" whose text up to the first ":" holds no "<" or
    // ">" (no field name holds them), and that text is the only name that can match there.
    adif::ForEachByte(chunk, '<', [&](std::size_t open) {
        const std::size_t q = adif::FindNameEnd(chunk, open + 1);
        if (q < chunk.size() && chunk[q] == ':') {
            const std::string_view name = chunk.substr(open + 1, q - open - 1);
            const int index = m_names.Find(name);
            if (index >= 0) {
                Tag& tag = m_found[static_cast<std::size_t>(index)];
                if (tag.pos == std::string_view::npos) {
                    tag = Tag{open, name.size() + 2};
                    --missing;
                }
            }
        }
        return missing > 0;
    });
    return m_found;
}
