// Cuts an ADIF file into record chunks, the same way in both passes of the reader:
//  - a chunk is the carry-over from the previous line followed by the next line; lines are
//    joined with nothing in between until the chunk holds "<EOR>";
//  - the chunk ends just after its first "<EOR>"; the rest of the line, trimmed, is carried
//    over, and a carry-over that already holds "<EOR>" is the next chunk by itself;
//  - everything up to and including the first "<EOH>" of a chunk is removed (the header
//    belongs to no record), as often as the chunk holds one;
//  - text left when the file ends is one more chunk, trimmed at its end.
// In the first pass the line that starts a chunk loses its trailing white space first.
//
// The second pass keeps the line ends between the lines of a chunk as the file has them (LF
// or CR LF), so that a value spanning lines keeps its line breaks. Where chunks begin and end,
// and whether a chunk is a record, is decided on the lines joined without them, in both
// passes alike, so both passes see the same records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class AdifFile;

class RecordChunker {
public:
    RecordChunker(AdifFile& file, bool firstPass) : m_file(file), m_firstPass(firstPass) {}

    // The next chunk (possibly empty at the end of the file); false when the file holds no
    // more. The view is valid until the next call.
    bool Next(std::string_view& chunk);

    // Whether the chunk Next gave is a record: it holds "<EOR>" or, for the last chunk of a
    // file, at least a field tag. So end markers such as "<APP_LoTW_EOF>" or a closing
    // summary after the last record are not records.
    bool IsRecord() const { return m_isRecord; }

private:
    // A line end removed from m_text before the line that starts at `position`.
    struct LineBreak {
        std::size_t position;
        std::string_view bytes;
    };

    static bool IsRecordText(std::string_view joined);
    std::string_view Cut(std::size_t endOfRecord);
    void DropHeaders();  // moves m_begin past every "<EOH>" in m_text[m_begin, ...)
    // Ends Next with the chunk `joined` (a view of m_text).
    bool Deliver(std::string_view joined, std::string_view& chunk);

    AdifFile& m_file;
    bool m_firstPass;
    std::string m_text;       // the chunk being assembled starts at m_begin; before: consumed
    std::size_t m_begin = 0;
    std::size_t m_eorScanned = 0;  // no "<EOR>" starts in m_text[m_begin, m_eorScanned)
    std::size_t m_eohScanned = 0;  // likewise for "<EOH>"
    bool m_isRecord = false;
    std::vector<LineBreak> m_breaks;  // second pass: where m_text joined lines, in order
    std::string m_withLineEnds;       // second pass: a chunk of several lines, line ends put back
};
