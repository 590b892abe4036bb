// What a validation finds: one finding per broken rule and cell (or record, or file), 24 bytes,
// so that a list of a million of them stays small beside the log's table. A finding holds no text: the value is
// the cell's (or the note's) and the message is made when it is wanted, by the rule set that
// found it (Validator::Describe).
#pragma once

#include <cstdint>
#include <string_view>

enum class Severity : std::uint8_t {
    Error,    // the value breaks ADIF
    Warning,  // allowed, but suspect
    Note,     // right, but worth knowing (how a service takes it)
};

// "error", "warning", "note".
std::string_view SeverityName(Severity severity);

// One rule of a rule set: its stable id (what scripts and profiles refer to), its severity,
// and how the README's rule table describes it.
struct RuleInfo {
    std::string_view id;  // "submode-mode"
    Severity severity;
    std::string_view checks;   // what it checks, one line
    std::string_view example;  // a value or record that breaks it
};

struct Finding {
    int row = 0;      // the table's row, 0 for the header or the file as a whole
    int column = -1;  // the table's column, -1 when the finding has no cell
    const RuleInfo* rule = nullptr;
    // For the rule set's own use: which of its notes (a header field, a reader's note) the
    // finding is about.
    std::uint32_t note = 0;
    // The record's "Line" number, its place in the file (0 with row 0): it stays the record's
    // when the rows are sorted, so a view that keeps findings finds their rows again by it.
    // The validation sets it.
    int line = 0;
};
