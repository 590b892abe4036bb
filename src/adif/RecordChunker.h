// Cuts an ADIF file into record chunks, the same way in both passes of the reader:
//  - a chunk is the carry-over from the previous line followed by the next line; lines are
//    joined with nothing in between until the chunk holds "<EOR>";
//  - the line that starts a chunk (after the carry-over) loses its trailing white space, so a
//    record end written "<EO \nR>" is one;
//  - the chunk ends just after its first "<EOR>"; the rest of the line, without white space at
//    either end, is carried over, and a carry-over that already holds "<EOR>" is the next
//    chunk by itself;
//  - everything up to and including the first "<EOH>" of a chunk is removed (the header
//    belongs to no record), as often as the chunk holds one;
//  - text left when the file ends is one more chunk, trimmed at its end.
// Where chunks begin and end, and whether a chunk is a record, is decided on the lines joined
// that way in both passes alike, so both passes see the same records. The second pass then
// puts back what the joining took out (the line ends as the file has them, LF or CR LF, and
// the white space before them), so that its chunks are the file's bytes and a value spanning
// lines keeps its line breaks.
//
// A record that lies whole in one line of the file's buffer, alone on its line but for white
// space, is handed out as it lies there, without being copied: it is the chunk the joining
// would give.
//
// A line longer than the file's buffer comes in pieces (AdifFile::AppendLine), which are
// joined as they stand: a log whose records are separated by CR alone is cut into records
// without ever holding the whole file.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

class AdifFile;
class TagMarks;

class RecordChunker {
public:
    // `stopRequested`, when given, is asked every few thousand lines while a chunk is put
    // together, so that a stop is seen inside a chunk of millions of lines too. A chunk that
    // grows past `maxChunkBytes` of the file ends the cutting (TooLong).
    RecordChunker(AdifFile& file, bool firstPass, std::function<bool()> stopRequested = {},
                  std::size_t maxChunkBytes = std::numeric_limits<std::size_t>::max())
        : m_file(file),
          m_firstPass(firstPass),
          m_stopRequested(std::move(stopRequested)),
          m_maxChunkBytes(maxChunkBytes) {}

    // The file (a part of one) begins inside a line, after the record end that ends a chunk:
    // its first line is the rest of that record's line. Before the first Next().
    void StartInsideALine() { m_lineOpen = true; }

    // The next chunk (possibly empty at the end of the file); false when the file holds no
    // more, or when the cutting was halted (Halted()). The view is valid until the next call.
    // `marks`, when given, are built on the chunk (TagMarks::Build); a record taken from the
    // buffer is marked in the scan that finds its end.
    bool Next(std::string_view& chunk, TagMarks* marks = nullptr);

    // Every line goes through the joining, also one that holds a record whole: the reference
    // the chunks handed out from the buffer are tested against. Before the first Next().
    void JoinEveryLine() { m_joinEveryLine = true; }

    // Whether the chunk Next gave is a record: it holds "<EOR>" or, for the last chunk of a
    // file, at least a field tag. So end markers such as "<APP_LoTW_EOF>" or a closing
    // summary after the last record are not records.
    bool IsRecord() const { return m_isRecord; }

    // The bytes of the file behind the text the last chunk was cut from, line ends included:
    // what the chunk may take in the second pass, where they are put back.
    std::size_t ChunkFileBytes() const { return m_textFileBytes; }

    // Why Next gave false before the end of the file.
    enum class Halt { None, Stopped, TooLong };
    Halt Halted() const { return m_halt; }

private:
    static bool IsRecordText(std::string_view joined);
    // A chunk that lies whole in the next line of the file's buffer, that line handed out;
    // false, with nothing handed out, when the next line holds no record end, or more than
    // white space after it.
    bool NextInLine(std::string_view& chunk);
    // Counts a piece of a line; true (halted) when the stop asked for every so many is due.
    bool StopDue();
    // The chunk up to the record end at `endOfRecord`, where no "<EOH>" starts in m_text
    // [m_begin, headersFrom): the search for headers to drop starts there.
    std::string_view Cut(std::size_t endOfRecord, std::size_t headersFrom);
    // The first record end at or after `from`, and where Cut may look for headers from.
    std::size_t FindRecordEnd(std::size_t from, std::size_t& headersFrom) const;
    void DropHeaders();  // moves m_begin past every "<EOH>" in m_text[m_begin, ...)
    // Appends the next piece of a line to m_text; false at the end of the file or on a halt.
    bool AppendPiece();
    // Removes the white space at the end of m_text (not before `from`); the second pass puts
    // it back with the line end that follows.
    void TrimEnd(std::size_t from);
    // Second pass: `bytes` were taken out of m_text before its byte at `position`.
    void PutBack(std::size_t position, std::string_view bytes);
    void ClosePutBack();
    // Ends Next with the chunk `joined` (a view of m_text).
    bool Deliver(std::string_view joined, std::string_view& chunk);
    bool DeliverText(std::string_view joined, std::string_view& chunk);  // Deliver without the marks

    AdifFile& m_file;
    bool m_firstPass;
    bool m_joinEveryLine = false;
    TagMarks* m_marks = nullptr;  // of the Next() running
    std::function<bool()> m_stopRequested;
    std::size_t m_maxChunkBytes;
    Halt m_halt = Halt::None;
    unsigned m_piecesSinceStopCheck = 0;
    std::string m_text;       // the chunk being assembled starts at m_begin; before: consumed
    std::size_t m_begin = 0;
    std::size_t m_textFileBytes = 0;  // the file's bytes in m_text, line ends included
    std::size_t m_eorScanned = 0;  // no "<EOR>" starts in m_text[m_begin, m_eorScanned)
    std::size_t m_eohScanned = 0;  // likewise for "<EOH>"
    bool m_lineOpen = false;  // the last piece appended did not end its line
    int m_linesToTrim = 0;    // line ends still to come whose line loses its trailing blanks
    bool m_isRecord = false;
    // What was taken out at the end of m_text (the white space trimmed, the line end), to be
    // put back before the next piece; empty after a piece of a longer line.
    std::string m_endTaken;
    // Second pass: what m_text lacks, in order of position: for each place, the distance from
    // the place before (a varint), the byte count (a varint) and the bytes. Bytes taken out at
    // one place are gathered first (m_open...), so a million empty lines take a million
    // bytes. Deliver reads on from m_putBackRead.
    std::string m_putBack;
    std::size_t m_putBackRead = 0;     // the next entry Deliver reads
    std::size_t m_putBackReadAt = 0;   // the position of the entry before it
    std::size_t m_putBackLastAt = 0;   // the position of the last entry written
    bool m_open = false;
    std::size_t m_openAt = 0;
    std::string m_openBytes;
    std::string m_withLineEnds;  // second pass: a chunk of several lines, line ends put back
};
