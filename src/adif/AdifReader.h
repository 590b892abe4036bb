// CAdifReader turns one ADIF file into a log table: one column per field name that occurs in
// the file (upper case, in order of first occurrence), one row per record, every cell the text
// of that field in that record. It fills the table only; what a screen showing the table does
// meanwhile is LoadLog's.
//
// Reading takes two passes. The first collects the field names and counts the records; the
// table is then shaped (a header row plus a row per record); the second pass fills the cells.
// Both cut the file into record chunks the same way (RecordChunker) and stop at the next
// chunk once the progress object asks for a stop. A large file is read in parts on several
// threads (FileSegments); the table is the same as when it is read in one go.
//
// A field is a tag "<NAME:LENGTH[:TYPE]>" followed by its data. The reader is tolerant:
//  - names are everything between a "<" and the first ":" or ">", so a "<" inside a value
//    that is followed by ":" or ">" makes a column (with empty cells);
//  - only the first occurrence of a field in a record counts;
//  - the value is LENGTH bytes after the tag's ">", or fewer when the record ends first;
//    a length of 0, a negative length or no digits give an empty value;
//  - the line ends between the lines of a record stay in its text as the file has them, so
//    a value that spans lines keeps its line breaks, and its length counts them;
//  - a tag ("<NAME:digits>", "<NAME:digits:T>", "<EOR>", "<EOH>", any case) inside those
//    bytes ends the value there, without the white space before it;
//  - a value holding non-ASCII bytes whose length, taken as bytes, ends badly (inside a
//    UTF-8 character, or before a byte that is neither white space nor "<" nor the end of
//    the record) is taken by characters instead, when LENGTH UTF-8 characters are valid and
//    end well; a length that ends well as bytes is never read again;
//  - trailing CR and LF bytes of a value are dropped;
//  - with stripBrackets every "<" and ">" is removed from values;
//  - a chunk at the end of the file without "<EOR>" is a record only when it holds a field
//    tag, so end markers such as "<APP_LoTW_EOF>" or a trailing summary add no row.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "adif/AdifFile.h"
#include "adif/FieldSpellings.h"
#include "adif/ReadNotes.h"

class CellStore;
class IJobProgress;
class IStatusText;

// How a load ended: with a log in the table (Loaded, ReadError, Changed, StoppedPartway,
// PassesDisagree) or without one, and why. A table that holds a log holds no row that was not
// read: when the second pass ends early, the rows after the first one it did not fill are
// dropped (TableSize says how many were counted and how many read).
enum class LoadOutcome {
    Loaded,          // at least one record was read; the table holds the log
    ReadError,       // as Loaded, but the file could not be read to its end (or it shrank
                     // while it was read): the table holds the records read up to there
    Changed,         // as Loaded, but another program wrote or replaced the file while it
                     // was read: the table may mix the file as it was with the file as it is
    StoppedPartway,  // stopped in the second pass: the table holds the records read before
    PassesDisagree,  // the two passes found different records in an unchanged file (a fault
                     // of the reader): the table holds the records up to the first difference
    CannotOpen,      // the path cannot be opened or is no regular file; the table is untouched
    Empty,           // the file is empty; the table is untouched
    NoRecords,       // the file holds no record; the table is untouched
    Stopped,         // stopped before the table was shaped; the table is untouched
    TooLarge,        // the table would take more memory than the load may use (TableSize),
                     // or memory ran out: the table is untouched, or (memory that ran out
                     // after it was shaped) empty
};

// The table holds a log.
inline bool IsLoaded(LoadOutcome outcome) {
    return outcome == LoadOutcome::Loaded || outcome == LoadOutcome::ReadError ||
           outcome == LoadOutcome::Changed || outcome == LoadOutcome::StoppedPartway ||
           outcome == LoadOutcome::PassesDisagree;
}

// The table a load would make, and the memory it may take.
struct TableSize {
    long long rows = 0;     // the header row included
    long long columns = 0;  // the "Line" column included
    std::uint64_t bytes = 0;  // estimated: the cells, the rows, the texts, the reading
    std::uint64_t limit = 0;
    const char* limitSource = "";  // what sets the limit (MemoryLimit::source)
    bool outOfMemory = false;      // memory ran out although the estimate fitted
    bool recordTooLong = false;    // one record alone would take more than its share (`bytes`)
    bool tableKept = true;         // TooLarge: the table still holds the previous log
    long long records = 0;         // counted by the first pass
    long long recordsRead = 0;     // in the table after the second pass
};

// Finds the first occurrence of the field `name` (upper case) in `chunk` and stores its
// value, with every "<" and ">" removed when `stripBrackets` is set; false, leaving `value`
// untouched, when the field is not there.
bool ExtractField(std::string_view chunk, const std::string& name, bool stripBrackets,
                  std::string& value);

// Which fields a load fills, by the name as the header row holds it (see
// CAdifReader::SetFieldsToFill).
using FieldFilter = std::function<bool(std::string_view name)>;

class CAdifReader {
public:
    // Stores the table to fill and the progress object (may be null: no reports, no stop).
    // Status texts (the QSO count) go to `pStatusText` when given.
    void Attach(CellStore* pCells, IJobProgress* pProgress, IStatusText* pStatusText = nullptr);

    // Reads the file into the table, each batch of rows under one write access. Runs on the
    // calling thread (a job's worker); stops at the next chunk once the progress object asks
    // for a stop.
    LoadOutcome Load(const std::string& path, bool stripBrackets);

    // Reads files of at least two parts of `minimumPartBytes` on up to `maxThreads` threads
    // (0 and 0: the defaults, ParallelThreadLimit() threads and parts of 1 MB).
    void SetParallelism(unsigned maxThreads, std::uint64_t minimumPartBytes);

    // Sends "   QSOs: %i" to the status text; a load does so whenever it has shaped the table.
    void ReportQsoCount(int count);

    // Only the cells of the fields `fills` takes (given the name as the header row holds it)
    // are filled; the other columns are there with empty cells. For a caller that reads a few
    // fields of a large log and nothing else (tallyscope-cli check): the table then shows less
    // than the file. Empty: every field (the default).
    void SetFieldsToFill(FieldFilter fills) { m_fills = std::move(fills); }

    // The memory a table may take (0: the default, MemoryLimitForTables()). A log whose
    // table would take more is refused before the table changes.
    void SetMemoryLimit(std::uint64_t bytes) { m_memoryLimit = bytes; }
    // The read buffer of each part, which is also the longest piece of a line held at once
    // (0: the default, 256 KB); small ones let tests cut lines anywhere.
    void SetReadBufferBytes(std::size_t bytes) { m_readBufferBytes = bytes; }

    // Why the last load gave CannotOpen, as AdifFile::OpenError() tells it.
    int OpenError() const { return m_openError; }
    // The table of the last load once its first pass has ended (what TooLarge refused).
    const TableSize& Table() const { return m_table; }
    // The file the last load opened, as it was when it was opened.
    const FileIdentity& File() const { return m_file; }
    // How the last load's file wrote its field names, once its first pass has ended.
    const FieldSpellings& Spellings() const { return m_spellings; }
    // What the last load's second pass noticed of the file's structure, by the rows and
    // columns of the table it filled; taken, it is gone from the reader.
    ReadNotes TakeNotes() { return std::move(m_notes); }

private:
    CellStore* m_pCells = nullptr;
    IJobProgress* m_pProgress = nullptr;
    bool m_bStripBrackets = false;
    IStatusText* m_pStatusText = nullptr;
    int m_openError = 0;
    unsigned m_maxThreads = 0;
    std::uint64_t m_minimumPartBytes = 0;
    std::uint64_t m_memoryLimit = 0;
    std::size_t m_readBufferBytes = 0;
    FieldFilter m_fills;
    TableSize m_table;
    FileIdentity m_file;
    FieldSpellings m_spellings;
    ReadNotes m_notes;
};
