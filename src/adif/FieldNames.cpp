#include "adif/FieldNames.h"

#include "adif/AdifText.h"

void FieldNames::Clear() {
    m_names.clear();
    m_index.clear();
    m_previous.clear();
}

void FieldNames::Remember(std::size_t ordinal, int index) {
    if (ordinal >= m_previous.size()) m_previous.resize(ordinal + 1, -1);
    m_previous[ordinal] = index;
}

int FieldNames::FindInTable(std::string_view name, std::size_t ordinal) {
    m_upper.assign(name.data(), name.size());
    for (char& c : m_upper) c = adif::AsciiUpper(c);
    const auto found = m_index.find(m_upper);
    const int index = found == m_index.end() ? -1 : found->second;
    if (index >= 0) Remember(ordinal, index);
    return index;
}

void FieldNames::Add(std::string_view name, std::size_t ordinal) {
    if (Find(name, ordinal) >= 0) return;
    // m_upper holds the upper-cased name after a failed Find.
    if (m_upper == "EOR" || m_upper == "EOH") return;
    const int index = static_cast<int>(m_names.size());
    m_names.push_back(m_upper);
    m_index.emplace(m_upper, index);
    Remember(ordinal, index);
}

void FieldNames::CollectFrom(std::string_view chunk) {
    std::size_t ordinal = 0;
    adif::ForEachByte(chunk, '<', [&](std::size_t open) {
        std::size_t q = open + 1;
        while (q < chunk.size() && chunk[q] != ':' && chunk[q] != '>' && chunk[q] != '<') ++q;
        // A name still being collected when the chunk ends is dropped; a "<" drops it too
        // and starts the next one, which the scan visits next.
        if (q == chunk.size()) return false;
        if (chunk[q] != '<' && q > open + 1) Add(chunk.substr(open + 1, q - open - 1), ordinal++);
        return true;
    });
}
