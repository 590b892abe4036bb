// The field names of a log as it wrote them. The table's row 0 holds them in upper case (a
// field is the same field in any letter case); an export writes them as the log did, in the
// spelling of each field's first occurrence.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

class FieldSpellings {
public:
    // `written` is how the log first wrote the field whose upper-case name is `upper`.
    void Add(const std::string& upper, const std::string& written) {
        if (written != upper) m_written.emplace(upper, written);
    }
    // As the log wrote the field `upper`; `upper` itself when the log wrote it so, or not at all.
    std::string_view Of(std::string_view upper) const {
        const auto found = m_written.find(std::string(upper));
        return found == m_written.end() ? upper : std::string_view(found->second);
    }
    void Clear() { m_written.clear(); }

private:
    std::unordered_map<std::string, std::string> m_written;  // only those not in upper case
};
