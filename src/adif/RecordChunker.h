// Cuts an ADIF file into record chunks, the same way in both passes of the reader:
//  - a chunk is the carry-over from the previous line followed by the next line; lines are
//    joined with nothing in between until the chunk holds "<EOR>";
//  - the chunk ends just after its first "<EOR>"; the rest of the line, trimmed, is carried
//    over, and a carry-over that already holds "<EOR>" is the next chunk by itself;
//  - everything up to and including the first "<EOH>" of a chunk is removed (the header
//    belongs to no record), as often as the chunk holds one;
//  - text left when the file ends is one more chunk, trimmed at its end.
// In the first pass the line that starts a chunk loses its trailing white space first.
#pragma once

#include <string>
#include <string_view>

class AdifFile;

class RecordChunker {
public:
    RecordChunker(AdifFile& file, bool firstPass) : m_file(file), m_firstPass(firstPass) {}

    // The next chunk (possibly empty at the end of the file); false when the file holds no
    // more. The view is valid until the next call.
    bool Next(std::string_view& chunk);

    // Whether a chunk is a record: it holds "<EOR>" or, for the last chunk of a file, at
    // least a field tag. So end markers such as "<APP_LoTW_EOF>" or a closing summary after
    // the last record are not records.
    static bool IsRecord(std::string_view chunk);

private:
    std::string_view Cut(std::size_t endOfRecord);
    void DropHeaders();  // moves m_begin past every "<EOH>" in m_text[m_begin, ...)

    AdifFile& m_file;
    bool m_firstPass;
    std::string m_text;       // the chunk being assembled starts at m_begin; before: consumed
    std::size_t m_begin = 0;
    std::size_t m_eorScanned = 0;  // no "<EOR>" starts in m_text[m_begin, m_eorScanned)
    std::size_t m_eohScanned = 0;  // likewise for "<EOH>"
};
