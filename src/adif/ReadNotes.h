// What the reader notices about a log's structure while it reads it, beside the table it fills:
// what a validation reports of the file itself (values whose declared length the reader had
// to mend, fields a record gives twice, data type indicators in tags, text after the last
// record, a last record without its end).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct ReadNote {
    enum class Kind : unsigned char {
        LengthCut,           // a tag inside the value's declared length ended the value there
        LengthPastRecord,    // the declared length ran past the end of the record
        LengthInCharacters,  // the declared length counts UTF-8 characters, not bytes
        FieldTwice,          // the record gives the field again: `text` holds the later value
        TextAfterRecords,    // text after the last record that is no record: `text` holds it,
                             // without the white space around it
        RecordWithoutEnd,    // the file ends inside its last record, which has no <EOR>
    };
    Kind kind;
    int row = 0;      // the record's row in the table as the load made it; 0: after the records
    int column = -1;  // the field's column; -1: none
    long long declared = 0;  // the declared length (the Length kinds)
    std::string text;        // at most kMaxNoteText bytes of it
};

// A data type indicator written in the tags of a field ("<QSO_DATE:8:D>").
struct TypeIndicatorUse {
    int column = -1;
    char indicator = 0;  // upper case
    int firstRow = 0;    // the first record whose tag carries it
    int records = 0;     // how many do
};

struct ReadNotes {
    std::vector<ReadNote> notes;                  // in row order
    std::vector<TypeIndicatorUse> typeIndicators;  // by column, then indicator
};

// The most of a value or a text a note keeps, and the most notes a load keeps (a file that
// gives every field twice would otherwise make notes of half its size).
constexpr std::size_t kMaxNoteText = 256;
constexpr std::size_t kMaxNotes = std::size_t{1} << 22;

namespace adif {
struct ValueRead;
}

// What the reader notes while it reads one part of a file, on that part's thread; the parts'
// notes are then joined in file order.
class NoteKeeper {
public:
    // The field in `column` of the record in `row`, as ValueAt read it.
    void Field(int row, int column, const adif::ValueRead& read);
    // The field in `column` given again with `value`.
    void Twice(int row, int column, std::string_view value);
    void RecordWithoutEnd(int row);
    void TextAfterRecords(std::string_view text);

    // The notes of every part, in the parts' order.
    static ReadNotes Join(const std::vector<NoteKeeper>& parts);

private:
    void Add(ReadNote note);

    std::vector<ReadNote> m_notes;
    std::vector<TypeIndicatorUse> m_indicators;  // in the order first seen
    std::unordered_map<std::uint64_t, std::size_t> m_indicatorOf;  // (column, letter) -> index
};
