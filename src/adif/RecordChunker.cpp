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
        if (eor != std::string_view::npos) return Deliver(Cut(eor), chunk);
    }

    m_text.erase(0, m_begin);
    m_begin = 0;
    m_breaks.clear();  // the carry-over is the rest of one line
    m_eorScanned = ResumePoint(m_text.size(), 0);  // the carry-over holds no record end...
    m_eohScanned = 0;                              // ...but it may hold a header end
    const std::string_view carriedLineEnd = m_text.empty() ? std::string_view() : m_file.LastLineEnd();
    const std::size_t carried = m_text.size();
    bool more = m_file.AppendLine(m_text);
    if (more && !m_firstPass && !carriedLineEnd.empty()) m_breaks.push_back({carried, carriedLineEnd});
    if (!more && m_text.empty()) return false;
    if (more && m_firstPass) m_text.resize(adif::TrimRight(m_text).size());

    while (more) {
        const std::size_t eor = FindMarker(m_text, kEndOfRecord, std::max(m_eorScanned, m_begin));
        if (eor != std::string_view::npos) return Deliver(Cut(eor), chunk);
        m_eorScanned = ResumePoint(m_text.size(), m_begin);
        DropHeaders();
        const std::string_view lineEnd = m_file.LastLineEnd();
        const std::size_t joint = m_text.size();
        more = m_file.AppendLine(m_text);
        if (more && !m_firstPass && !lineEnd.empty()) m_breaks.push_back({joint, lineEnd});
    }

    // The file ended without a record end: the rest is the last chunk.
    DropHeaders();
    const std::string_view rest = adif::TrimRight(std::string_view(m_text).substr(m_begin));
    m_begin = m_text.size();
    return Deliver(rest, chunk);
}

bool RecordChunker::Deliver(std::string_view joined, std::string_view& chunk) {
    m_isRecord = IsRecordText(joined);
    chunk = joined;
    const std::size_t begin = static_cast<std::size_t>(joined.data() - m_text.data());
    const std::size_t end = begin + joined.size();
    auto inside = std::upper_bound(m_breaks.begin(), m_breaks.end(), begin,
                                   [](std::size_t at, const LineBreak& b) { return at < b.position; });
    if (inside == m_breaks.end() || inside->position >= end) return true;
    m_withLineEnds.clear();
    std::size_t copied = begin;
    for (; inside != m_breaks.end() && inside->position < end; ++inside) {
        m_withLineEnds.append(m_text, copied, inside->position - copied);
        m_withLineEnds.append(inside->bytes);
        copied = inside->position;
    }
    m_withLineEnds.append(m_text, copied, end - copied);
    chunk = m_withLineEnds;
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

bool RecordChunker::IsRecordText(std::string_view chunk) {
    // Chunks are cut just after their "<EOR>"; only the last chunk of a file can lack it.
    const std::size_t marker = kEndOfRecord.size();
    const bool endsRecord =
        chunk.size() >= marker && FindMarker(chunk, kEndOfRecord, chunk.size() - marker) != std::string_view::npos;
    return endsRecord || adif::HoldsFieldTag(chunk);
}
