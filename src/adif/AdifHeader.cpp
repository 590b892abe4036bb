/*
 * Reads a file from its start in blocks until an end marker or the size limit settles whether it
 * has a header, then cuts the header's text into fields. ReadAdifHeader does the file work and
 * passes ParseAdifHeader only the bytes before the end marker. The parser keeps no state between
 * calls and skips whatever does not form a field.
 */
#include "adif/AdifHeader.h"

#include <algorithm>
#include <memory>

#include "adif/AdifFile.h"
#include "adif/AdifText.h"

std::vector<AdifHeaderField> ParseAdifHeader(std::string_view text) {
    std::vector<AdifHeaderField> fields;
    std::string scratch;
    // A rejected "<" advances the search by one byte only, so a tag that starts inside the
    // rejected text is still found.
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const std::size_t nameEnd = adif::FindNameEnd(text, at + 1);
        if (nameEnd >= text.size() || text[nameEnd] != ':' || nameEnd == at + 1) continue;
        AdifHeaderField field;
        field.name = UpperCopy(text.substr(at + 1, nameEnd - at - 1));
        // "<NAME:LENGTH:T>": the type follows the length's digits.
        std::size_t i = nameEnd + 1;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        // The type counts only as a single character closed by ">": "<USERDEF1:3:N>" gives N,
        // while "<USERDEF1:3:NN>" leaves 0.
        if (i + 2 < text.size() && text[i] == ':' && text[i + 2] == '>') field.type = UpperAscii(text[i + 1]);
        std::string_view value;
        if (!adif::ValueAt(text, at, nameEnd + 1 - at, /*stripBrackets=*/false, scratch, value)) continue;
        field.value.assign(value);
        fields.push_back(std::move(field));
        // What the value holds is no tag (without brackets taken out, it views the text).
        if (value.data() >= text.data() && value.data() <= text.data() + text.size())
            at = static_cast<std::size_t>(value.data() - text.data()) + value.size() - (value.empty() ? 0 : 1);
    }
    return fields;
}

AdifHeader ReadAdifHeader(const std::string& path) {
    AdifFile file;
    if (file.Open(path) != AdifFile::OpenResult::Opened) return {};
    // Read in blocks until the header's end, a record's end, or the limit.
    constexpr std::size_t kBlock = 64u << 10;
    std::string text;
    // The marker's size is added so that a marker starting exactly at kMaxHeaderBytes is still
    // read whole.
    const std::uint64_t limit = std::min<std::uint64_t>(file.Length(), kMaxHeaderBytes + adif::kEndOfHeader.size());
    std::size_t searched = 0;
    while (text.size() < limit) {
        const std::size_t old = text.size();
        text.resize(old + static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, limit - old)));
        const std::size_t got = file.ReadAt(old, text.data() + old, text.size() - old);
        text.resize(old + got);
        if (got == 0) break;
        // A marker may straddle two blocks.
        const std::size_t from = searched > 4 ? searched - 4 : 0;
        // Earlier rounds found neither marker, so a hit here is the file's first; after 65536
        // bytes the search resumes at 65532.
        const std::size_t eoh = adif::FindMarker(text, adif::kEndOfHeader, from);
        const std::size_t eor = adif::FindMarker(text, adif::kEndOfRecord, from);
        if (eor != std::string_view::npos && (eoh == std::string_view::npos || eor < eoh)) return {};
        if (eoh != std::string_view::npos) {
            if (eoh > kMaxHeaderBytes) return {};
            return {true, ParseAdifHeader(std::string_view(text).substr(0, eoh))};
        }
        searched = text.size();
    }
    return {};
}
