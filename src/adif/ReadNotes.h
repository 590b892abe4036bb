// What the reader notices about a log's structure while it reads it, beside the table it fills:
// what a validation reports of the file itself (values whose declared length the reader had
// to mend, fields a record gives twice, data type indicators in tags, text after the last
// record, a last record without its end).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ReadNote {
    enum class Kind : unsigned char {
        LengthCut,           // a tag inside the value's declared length ended the value there
        LengthPastRecord,    // the declared length ran past the end of the record
        LengthInCharacters,  // the declared length counts UTF-8 characters, not bytes
        FieldTwice,          // the record gives the field again: `text` holds the later value
        TextAfterRecords,    // text after the last record that is no record: `text` holds it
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

// The most of a value or a text a note keeps.
constexpr std::size_t kMaxNoteText = 256;
