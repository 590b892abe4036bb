#include "adif/RecordChunker.h"

#include <algorithm>

#include "adif/AdifFile.h"
#include "adif/AdifText.h"

using adif::FindMarker;
using adif::IsWhite;
using adif::kEndOfHeader;
using adif::kEndOfRecord;

namespace {

// A marker may start in the last few bytes of text already searched and end in text appended
// later, so a search resumes that far back.
std::size_t ResumePoint(std::size_t size, std::size_t begin) {
    const std::size_t overlap = kEndOfRecord.size() - 1;
    return size > begin + overlap ? size - overlap : begin;
}

}  // namespace

bool RecordChunker::Next(std::string_view& chunk) {
    // A carry-over that already holds a record end is the next chunk by itself.
    if (m_begin < m_text.size()) {
        const std::size_t eor = FindMarker(m_text, kEndOfRecord, m_begin);
        if (eor != std::string_view::npos) {
            chunk = Cut(eor);
            return true;
        }
    }

    m_text.erase(0, m_begin);
    m_begin = 0;
    m_eorScanned = ResumePoint(m_text.size(), 0);  // the carry-over holds no record end...
    m_eohScanned = 0;                              // ...but it may hold a header end
    bool more = m_file.AppendLine(m_text);
    if (!more && m_text.empty()) return false;
    if (more && m_firstPass) m_text.resize(adif::TrimRight(m_text).size());

    while (more) {
        const std::size_t eor = FindMarker(m_text, kEndOfRecord, std::max(m_eorScanned, m_begin));
        if (eor != std::string_view::npos) {
            chunk = Cut(eor);
            return true;
        }
        m_eorScanned = ResumePoint(m_text.size(), m_begin);
        DropHeaders();
        more = m_file.AppendLine(m_text);
    }

    // The file ended without a record end: the rest is the last chunk.
    DropHeaders();
    chunk = adif::TrimRight(std::string_view(m_text).substr(m_begin));
    m_begin = m_text.size();
    return true;
}

std::string_view RecordChunker::Cut(std::size_t endOfRecord) {
    const std::size_t end = endOfRecord + kEndOfRecord.size();
    std::string_view chunk = std::string_view(m_text).substr(m_begin, end - m_begin);
    while (true) {
        const std::size_t eoh = FindMarker(chunk, kEndOfHeader);
        if (eoh == std::string_view::npos) break;
        chunk.remove_prefix(eoh + kEndOfHeader.size());
    }

    // The carry-over: the rest of the text, without white space at either end. The chunk
    // ends with ">", so trimming the text's end never reaches into the chunk.
    std::size_t size = m_text.size();
    while (size > end && IsWhite(m_text[size - 1])) --size;
    std::size_t next = end;
    while (next < size && IsWhite(m_text[next])) ++next;
    m_text.resize(size);  // never reallocates, so `chunk` stays valid
    m_begin = next;
    m_eorScanned = m_eohScanned = next;
    return chunk;
}

void RecordChunker::DropHeaders() {
    for (;;) {
        const std::size_t eoh = FindMarker(m_text, kEndOfHeader, std::max(m_eohScanned, m_begin));
        if (eoh == std::string_view::npos) break;
        m_begin = eoh + kEndOfHeader.size();
    }
    m_eohScanned = ResumePoint(m_text.size(), m_begin);
}

bool RecordChunker::IsRecord(std::string_view chunk) {
    // Chunks are cut just after their "<EOR>"; only the last chunk of a file can lack it.
    const std::size_t marker = kEndOfRecord.size();
    const bool endsRecord =
        chunk.size() >= marker && FindMarker(chunk, kEndOfRecord, chunk.size() - marker) != std::string_view::npos;
    return endsRecord || adif::HoldsFieldTag(chunk);
}
