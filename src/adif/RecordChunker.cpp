#include "adif/RecordChunker.h"

#include <algorithm>

#include "adif/AdifFile.h"
#include "adif/AdifText.h"
#include "adif/TagMarks.h"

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

// How many pieces of lines are appended between two questions whether to stop: empty lines
// cost next to nothing each, and a piece is at most one buffer.
constexpr unsigned kPiecesPerStopCheck = 4096;

void AppendVarint(std::string& out, std::size_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

std::size_t ReadVarint(std::string_view in, std::size_t& at) {
    std::size_t value = 0;
    for (unsigned shift = 0;; shift += 7) {
        const unsigned char byte = static_cast<unsigned char>(in[at++]);
        value |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (byte < 0x80) return value;
    }
}

}  // namespace

bool RecordChunker::Next(std::string_view& chunk, TagMarks* marks) {
    m_marks = marks;
    if (m_halt != Halt::None) return false;
    // Nothing carried over: the next line may hold a record whole.
    if (m_begin == m_text.size() && !m_joinEveryLine && NextInLine(chunk)) return m_halt == Halt::None;
    // A carry-over that already holds a record end is the next chunk by itself.
    if (m_begin < m_text.size()) {
        std::size_t headersFrom;
        const std::size_t eor = FindRecordEnd(m_begin, headersFrom);
        if (eor != std::string_view::npos) return Deliver(Cut(eor, headersFrom), chunk);
    }

    // A new text: the carry-over (the rest of one line), then the lines that follow.
    m_text.erase(0, m_begin);
    m_begin = 0;
    m_textFileBytes = m_text.size();
    m_putBack.clear();
    m_putBackRead = m_putBackReadAt = m_putBackLastAt = 0;
    m_open = false;
    if (m_text.empty()) m_endTaken.clear();  // the line end of a line with nothing carried
    m_eorScanned = ResumePoint(m_text.size(), 0);  // the carry-over holds no record end...
    m_eohScanned = 0;                              // ...but it may hold a header end
    // The line that a record end left (when it goes on in the next piece) and the line after
    // it lose their trailing white space, as they do when lines come whole: the rest of a line
    // after "<EOR>" is trimmed, and so is the line that starts the next chunk.
    m_linesToTrim = m_lineOpen ? 2 : 1;
    bool more = AppendPiece();
    if (m_halt != Halt::None) return false;
    if (!more && m_text.empty()) return false;

    while (more) {
        std::size_t headersFrom;
        const std::size_t eor = FindRecordEnd(std::max(m_eorScanned, m_begin), headersFrom);
        if (eor != std::string_view::npos) return Deliver(Cut(eor, headersFrom), chunk);
        m_eorScanned = ResumePoint(m_text.size(), m_begin);
        DropHeaders();
        more = AppendPiece();
        if (m_halt != Halt::None) return false;
    }

    // The file ended without a record end: the rest is the last chunk.
    DropHeaders();
    const std::string_view rest = adif::TrimRight(std::string_view(m_text).substr(m_begin));
    m_begin = m_text.size();
    return Deliver(rest, chunk);
}

bool RecordChunker::NextInLine(std::string_view& chunk) {
    const std::string_view buffered = m_file.Buffered();
    bool headerEnd;
    const std::size_t eor =
        m_marks ? m_marks->BuildToRecordEnd(buffered, headerEnd) : adif::FindRecordEndInLine(buffered, headerEnd);
    if (eor == std::string_view::npos) return false;
    // Only white space up to the LF (a CR before it is white space too).
    const std::size_t end = eor + kEndOfRecord.size();
    std::size_t lf = end;
    while (lf < buffered.size() && buffered[lf] != '\n' && IsWhite(buffered[lf])) ++lf;
    if (lf == buffered.size() || buffered[lf] != '\n') return false;
    // As AppendPiece would have appended the line.
    if (StopDue()) return true;
    m_file.SkipLine(lf + 1);
    m_text.clear();
    m_begin = 0;
    m_endTaken.clear();
    m_lineOpen = false;
    m_textFileBytes = lf + 1;
    chunk = buffered.substr(0, end);
    if (headerEnd) {
        for (;;) {
            const std::size_t eoh = FindMarker(chunk, kEndOfHeader);
            if (eoh == std::string_view::npos) break;
            chunk.remove_prefix(eoh + kEndOfHeader.size());
        }
        if (m_marks && chunk.data() != buffered.data()) m_marks->Build(chunk);
    }
    m_isRecord = true;
    return true;
}

bool RecordChunker::StopDue() {
    if (!m_stopRequested || ++m_piecesSinceStopCheck < kPiecesPerStopCheck) return false;
    m_piecesSinceStopCheck = 0;
    if (!m_stopRequested()) return false;
    m_halt = Halt::Stopped;
    return true;
}

bool RecordChunker::AppendPiece() {
    if (StopDue()) return false;
    if (m_textFileBytes > m_maxChunkBytes) {
        m_halt = Halt::TooLong;
        return false;
    }
    const std::size_t joint = m_text.size();
    if (!m_file.AppendLine(m_text)) return false;
    m_textFileBytes += m_text.size() - joint + m_file.LastLineEnd().size();
    if (!m_endTaken.empty()) {
        if (joint > 0 && !m_firstPass) PutBack(joint, m_endTaken);
        m_endTaken.clear();
    }
    const std::string_view lineEnd = m_file.LastLineEnd();
    m_lineOpen = lineEnd.empty();
    if (m_lineOpen) return true;  // a piece of a longer line, or the file's last line
    if (m_linesToTrim > 0) {
        --m_linesToTrim;
        TrimEnd(0);
        // The trim may have brought a marker's first bytes to the end, where the next line
        // can complete it.
        m_eorScanned = std::min(m_eorScanned, ResumePoint(m_text.size(), m_begin));
        m_eohScanned = std::min(m_eohScanned, ResumePoint(m_text.size(), m_begin));
    }
    m_endTaken.append(lineEnd);
    return true;
}

void RecordChunker::TrimEnd(std::size_t from) {
    std::size_t size = m_text.size();
    while (size > from && IsWhite(m_text[size - 1])) --size;
    if (size == m_text.size()) return;
    // Taken out before the line end that is still to come (or already taken).
    if (!m_firstPass) m_endTaken.insert(0, m_text, size, m_text.size() - size);
    m_text.resize(size);  // never reallocates, so views into m_text stay valid
}

void RecordChunker::PutBack(std::size_t position, std::string_view bytes) {
    if (m_open && position == m_openAt) {
        m_openBytes.append(bytes);
        return;
    }
    ClosePutBack();
    m_open = true;
    m_openAt = position;
    m_openBytes.assign(bytes);
}

void RecordChunker::ClosePutBack() {
    if (!m_open) return;
    AppendVarint(m_putBack, m_openAt - m_putBackLastAt);
    AppendVarint(m_putBack, m_openBytes.size());
    m_putBack.append(m_openBytes);
    m_putBackLastAt = m_openAt;
    m_open = false;
    m_openBytes.clear();
}

bool RecordChunker::Deliver(std::string_view joined, std::string_view& chunk) {
    const bool delivered = DeliverText(joined, chunk);
    if (m_marks) m_marks->Build(chunk);
    return delivered;
}

bool RecordChunker::DeliverText(std::string_view joined, std::string_view& chunk) {
    m_isRecord = IsRecordText(joined);
    chunk = joined;
    ClosePutBack();
    const std::size_t begin = static_cast<std::size_t>(joined.data() - m_text.data());
    const std::size_t end = begin + joined.size();
    // Entries before the chunk belong to text consumed already; those after it to the
    // carry-over. Each is read once.
    bool copiedAny = false;
    std::size_t copied = begin;
    while (m_putBackRead < m_putBack.size()) {
        std::size_t at = m_putBackRead;
        const std::size_t position = m_putBackReadAt + ReadVarint(m_putBack, at);
        if (position >= end) break;
        const std::size_t length = ReadVarint(m_putBack, at);
        m_putBackRead = at + length;
        m_putBackReadAt = position;
        if (position <= begin) continue;
        if (!copiedAny) {
            m_withLineEnds.clear();
            copiedAny = true;
        }
        m_withLineEnds.append(m_text, copied, position - copied);
        m_withLineEnds.append(m_putBack, at, length);
        copied = position;
    }
    if (!copiedAny) return true;
    m_withLineEnds.append(m_text, copied, end - copied);
    chunk = m_withLineEnds;
    return true;
}

std::size_t RecordChunker::FindRecordEnd(std::size_t from, std::size_t& headersFrom) const {
    bool headerEnd = false;
    const std::size_t eor = adif::FindRecordEnd(m_text, from, headerEnd);
    // No header end starts in [m_begin, max(m_eohScanned, m_begin)) (DropHeaders), nor, when
    // the scan saw none, in [from, eor).
    const std::size_t clean = std::max(m_eohScanned, m_begin);
    headersFrom = !headerEnd && from <= clean ? eor : headerEnd ? m_begin : clean;
    return eor;
}

std::string_view RecordChunker::Cut(std::size_t endOfRecord, std::size_t headersFrom) {
    const std::size_t end = endOfRecord + kEndOfRecord.size();
    std::string_view chunk = std::string_view(m_text).substr(m_begin, end - m_begin);
    for (std::size_t from = headersFrom - m_begin;; from = 0) {
        const std::size_t eoh = FindMarker(chunk, kEndOfHeader, from);
        if (eoh == std::string_view::npos) break;
        chunk.remove_prefix(eoh + kEndOfHeader.size());
    }

    // The carry-over: the rest of the text, without white space at either end. Its end is
    // trimmed only where its line has ended: a piece of a longer line goes on with the next.
    // The chunk ends with ">", so trimming never reaches into the chunk.
    if (!m_lineOpen) TrimEnd(end);
    std::size_t next = end;
    while (next < m_text.size() && IsWhite(m_text[next])) ++next;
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
