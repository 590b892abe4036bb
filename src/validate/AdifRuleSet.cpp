/*
 * Judges a table of ADIF records, whose row 0 holds the field names, and words a finding only when
 * asked. Prepare must run first: it ties columns to ADIF fields or header declarations, settles
 * which checks their values need, and turns the reader's notes into findings. CheckFile and
 * CheckRows then read that state and append findings that carry a row, column, rule and index but
 * no text. Describe words a note's finding from the note, and a cell's by running the same judges
 * again with Verdicts keeping the wanted message, so a judge must decide alike both times.
 */
#include "validate/AdifRuleSet.h"

#include <algorithm>
#include <cstdio>

#include "table/CellTable.h"

namespace {

// The length test comes first, so a text shorter than the prefix is turned down without a
// comparison; whether case counts is left to AdifSame.
bool StartsFolded(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && AdifSame(text.substr(0, prefix.size()), prefix);
}

// "USERDEF" and a number: a declaration of the header.
bool IsUserDefName(std::string_view name) {
    // More than seven characters means at least one digit after the word: "USERDEF" alone fails,
    // "USERDEF12" passes and "USERDEF1A" fails at the A.
    return name.size() > 7 && StartsFolded(name, "USERDEF") && name.find_first_not_of("0123456789", 7) == std::string_view::npos;
}

// A DXCC entity code as a record writes it: digits only, leading zeros allowed; -1 otherwise.
int EntityCode(std::string_view text) {
    // The limit of six digits keeps the result at 999999 or less, so the sum below cannot overflow
    // an int and a code used as an index into listedScopes stays bounded.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string_view::npos) return -1;
    int code = 0;
    // Leading zeros add nothing: "0291" gives 291, the same code as "291".
    for (char c : text) code = code * 10 + (c - '0');
    return code;
}

// The start shared by the messages about a value: the field's name, a blank, then the value as
// Quoted shows it.
std::string Subject(std::string_view field, std::string_view value) {
    return std::string(field) + " " + Quoted(value);
}

std::string Decimal(double mhz) {
    char text[32];
    // Ten significant digits without trailing zeros: 14.350 is written as 14.35 and 7.0 as 7.
    // Sign, point and exponent fit in the buffer beside them.
    std::snprintf(text, sizeof text, "%.10g", mhz);
    return text;
}

// The name comes with its own leading blank and brackets, and an unknown code gives an empty text,
// so callers can append the result without testing it.
std::string EntityName(int code) {
    const AdifEntity* entity = FindAdifEntity(code);
    return entity ? " (" + std::string(entity->name) + ")" : std::string();
}

// "Y, N, R, I" for a short list of the values a writer may use, else "ADIF's Band list".
std::string ListedValues(const AdifEnumeration& e) {
    std::string list;
    int count = 0;
    // Import-only and deleted values are left out, because the list tells a writer what to use
    // instead.
    for (const AdifEnumValue& v : e.values)
        if (!v.importOnly && !v.deleted) {
            // The thirteenth usable value ends the listing: up to twelve are spelled out, a longer
            // list is only named, which keeps the message short.
            if (++count > 12) return "a value of ADIF's " + std::string(e.name) + " list";
            list += (list.empty() ? "" : ", ") + std::string(v.value);
        }
    return "one of " + list;
}

// A mode that names a family of modes as different as FT4, JS8 and Q65: the submode names the
// mode.
bool IsModeFamily(std::string_view mode) { return AdifSame(mode, "MFSK"); }

bool IsIntl(AdifType type) {
    return type == AdifType::IntlCharacter || type == AdifType::IntlString || type == AdifType::IntlMultilineString;
}

// The values of a column found right (with the text of the other column they depend on), so
// that a value a log repeats is judged once: views into the table, which does not change
// meanwhile, in slots by their hash, a later one taking an earlier one's slot.
class RightValues {
public:
    // The slot number kSlots itself lies past the array and stands for "not remembered": SlotOf
    // gives it for long texts, Knows answers false to it and Learn ignores it.
    static constexpr std::size_t kSlots = 128;
    static constexpr std::size_t kLongest = 32;  // longer values are seldom repeated

    // Two different pairs may get the same slot. That costs no more than a repeated judgement,
    // since Knows compares the whole texts and not the hash.
    static std::size_t SlotOf(std::string_view value, std::string_view beside) {
        if (value.size() + beside.size() > kLongest) return kSlots;
        std::size_t hash = value.size() * 0x9E3779B1u;
        for (char c : value) hash = hash * 31 + static_cast<unsigned char>(c);
        for (char c : beside) hash = hash * 37 + static_cast<unsigned char>(c);
        return (hash ^ (hash >> 7)) % kSlots;
    }
    // The stamp is tested first: a slot filled for an earlier column holds an old stamp and counts
    // as empty, even if its texts are the same.
    bool Knows(std::size_t slot, std::string_view value, std::string_view beside) const {
        if (slot == kSlots) return false;
        const Slot& s = m_slots[slot];
        return s.stamp == m_stamp && s.value == value && s.beside == beside;
    }
    void Learn(std::size_t slot, std::string_view value, std::string_view beside) {
        if (slot < kSlots) m_slots[slot] = {value, beside, m_stamp};
    }
    // For the next column: every slot empty.
    void Forget() { ++m_stamp; }

private:
    // A fresh slot has stamp 0 and empty texts, so it would match an empty pair while m_stamp is
    // still 0. Forget therefore has to run before the first column too, as CheckRows does.
    struct Slot {
        std::string_view value, beside;
        unsigned stamp = 0;
    };
    Slot m_slots[kSlots];
    unsigned m_stamp = 0;
};

// A value of blanks only is no value: a writer's placeholder for a field it has not.
bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// The rules whose findings come from the reader's notes.
// The rules about a field as a whole, found once, at the first record that has it.
bool IsFieldRule(const RuleInfo* rule) {
    // Rules are told apart by the address of their RuleInfo, here and throughout, so InfoOf must
    // return the same object each time it is asked for a rule.
    return rule == &InfoOf(AdifRule::UnknownField) || rule == &InfoOf(AdifRule::HeaderField) ||
           rule == &InfoOf(AdifRule::ImportOnlyField) || rule == &InfoOf(AdifRule::IntlField);
}

// The findings of these rules carry an index into the reader's notes or type indicators, and
// Describe must send them to DescribeNote: judging the cell again would not bring them up.
bool IsNoteRule(const RuleInfo* rule) {
    for (AdifRule r : {AdifRule::TextAfterRecords, AdifRule::RecordWithoutEnd, AdifRule::LengthMended, AdifRule::LengthInCharacters,
                       AdifRule::FieldTwice, AdifRule::FieldRepeated, AdifRule::TypeIndicator})
        if (rule == &InfoOf(r)) return true;
    return false;
}

// Text after the last record made of a program's own end markers only ("<APP_LoTW_EOF>"):
// ADIF leaves APP_ tags to the programs that write them.
bool IsProgramsEndMarker(std::string_view text) {
    // Stays false until one tag has been taken off, so a text that is empty or only white space
    // does not count as an end marker.
    bool any = false;
    for (;;) {
        const std::size_t begin = text.find_first_not_of(" \t\r\n");
        if (begin == std::string_view::npos) return any;
        text.remove_prefix(begin);
        const std::size_t close = text.find('>');
        // Each round must find another APP_ tag that is closed. With "<APP_X:3>abc" the first
        // round takes the tag, the second meets "abc" and the answer is false.
        if (!StartsFolded(text, "<APP_") || close == std::string_view::npos) return false;
        text.remove_prefix(close + 1);
        any = true;
    }
}

// Whether every value of an enumeration is a number (DXCC's entity codes).
bool AllNumbers(const AdifEnumeration& enumeration) {
    // An enumeration without values passes as well, as all_of does on an empty range.
    return std::all_of(enumeration.values.begin(), enumeration.values.end(), [](const AdifEnumValue& v) {
        return !v.value.empty() && v.value.find_first_not_of("0123456789") == std::string_view::npos;
    });
}

std::string Records(int count) { return std::to_string(count) + (count == 1 ? " record has it" : " records have it"); }

}  // namespace

// The findings of one cell: appended to the run's findings, or (describing one finding) the
// message of the wanted rule, the only time a message is made.
class AdifRuleSet::Verdicts {
public:
    // The collecting mode: m_message stays null, so Why gives null and the messages handed to Add
    // are not made.
    explicit Verdicts(std::vector<Finding>& out) : m_out(&out) {}
    // The describing mode: m_out stays null, so nothing is collected, and the row and column given
    // here are only kept, not used by Add. The message must be empty at the start, because Add
    // fills only an empty one.
    Verdicts(int row, int column, const RuleInfo* wanted, std::string& message)
        : m_row(row), m_column(column), m_wanted(wanted), m_message(&message) {}

    // Has to be called before each cell is judged when collecting, since Add stamps its findings
    // with this position.
    void At(int row, int column) {
        m_row = row;
        m_column = column;
    }
    // Where a judge appends its reason: null unless explaining.
    std::string* Why() {
        if (!m_message) return nullptr;
        // Cleared at each request, so a reason must be read through Reason before the next judge
        // asks for Why; otherwise the text of the earlier one is lost.
        m_why.clear();
        return &m_why;
    }
    const std::string& Reason() const { return m_why; }

    // `message()` makes the message, called only when it is wanted.
    template <class Message>
    void Add(AdifRule rule, Message message) {
        const RuleInfo* info = &InfoOf(rule);
        if (m_out) {
            // The index stays 0 for a judged finding: its message comes from judging the cell
            // again and not from a note.
            m_out->push_back({m_row, m_column, info, 0});
        } else if (info == m_wanted && m_message->empty()) {
            *m_message = message();
        }
    }

private:
    std::vector<Finding>* m_out = nullptr;
    int m_row = 0;
    int m_column = -1;
    const RuleInfo* m_wanted = nullptr;
    std::string* m_message = nullptr;
    std::string m_why;
};

// The texts of one row, every column's, as views into the table.
class AdifRuleSet::RowTexts {
public:
    // Fetches the texts of every column once, so that moving to another row is only a change of
    // m_row. Make one for a whole run, not one for each row, and do not change the table while it
    // is in use.
    explicit RowTexts(const CellTable& table) {
        m_columns.reserve(static_cast<std::size_t>(table.GetColumnCount()));
        for (int c = 0; c < table.GetColumnCount(); ++c) m_columns.push_back(table.GetColumnTexts(c));
    }
    void SetRow(int row) { m_row = row; }
    int Row() const { return m_row; }
    // Unlike Text, this needs a real column number; -1 would index outside the vector.
    bool IsEmpty(int column) const { return m_columns[static_cast<std::size_t>(column)].IsEmpty(m_row); }
    // Empty for column -1.
    std::string_view Text(int column) const {
        // Roles without a column are -1, so the judges see a missing column just as they see an
        // empty cell and need no test of their own. CheckRows also passes dependsOn here, so
        // kNoRepeat has to be negative too.
        return column < 0 ? std::string_view() : m_columns[static_cast<std::size_t>(column)][m_row];
    }

private:
    std::vector<CellTable::ColumnTexts> m_columns;
    int m_row = 0;
};

AdifRuleSet::AdifRuleSet(const AdifHeader& header, const ReadNotes& notes)
    : m_header(header), m_userFields(ReadUserFields(header.fields)), m_notes(notes) {}

// Starts from nothing, so it can run again for another table. The order of the four steps at the
// end matters: the roles need the columns named, SettleJudging needs the roles, and PrepareNotes
// compares type indicators with the kinds and types found here.
void AdifRuleSet::Prepare(const CellTable& table, unsigned) {
    const int columns = table.GetColumnCount();
    m_firstColumn = std::min(table.GetFixedColumnCount(), columns);
    m_columns.assign(static_cast<std::size_t>(columns), Column{});
    m_judged.clear();
    m_roles = Roles{};
    for (int c = m_firstColumn; c < columns; ++c) {
        Column& column = m_columns[static_cast<std::size_t>(c)];
        const std::string_view name = table.GetItemTextView(0, c);
        // A column without a name stays out of m_judged, so neither its values nor its field are
        // judged.
        if (name.empty()) continue;
        column.name = name;
        // ADIF's own names are tried before the header's declarations, so a declaration cannot
        // take over a standard field. A numbered name such as USERDEF3 is looked up under the
        // general entry USERDEFn.
        if ((column.field = FindAdifField(IsUserDefName(name) ? "USERDEFn" : name))) {
            column.kind = Column::Kind::Adif;
            // Values are judged by judgedAs, which becomes the replacement when the field has one
            // that can be found. The field itself stays in column.field, for the messages and for
            // the rules about the field.
            column.judgedAs = column.field;
            if (!column.field->replacement.empty())
                if (const AdifField* replacement = FindAdifField(column.field->replacement)) column.judgedAs = replacement;
        } else if ((column.user = m_userFields.Find(name))) {
            column.kind = Column::Kind::User;
        } else if (StartsFolded(name, "APP_")) {
            // Tested after the declarations, so a name starting with APP_ that the header declares
            // is still judged as declared.
            continue;  // a program's own field: ADIF leaves it to the program
        } else {
            column.kind = Column::Kind::Unknown;
        }
        // Filled from left to right, so the numbers are in ascending order and ColumnOf finds the
        // leftmost column of a field.
        m_judged.push_back(c);
    }

    FindRoles();
    CountFieldRecords(table);
    SettleJudging();
    PrepareNotes(table);
}

// Compares the names as the field table spells them, not as the file does, so callers must pass
// that exact spelling. It looks at the column's own field, not at the one its values are judged
// by.
int AdifRuleSet::ColumnOf(std::string_view field) const {
    for (int c : m_judged) {
        const Column& column = m_columns[static_cast<std::size_t>(c)];
        if (column.field && column.field->name == field) return c;
    }
    return -1;
}

void AdifRuleSet::FindRoles() {
    // A field the table lacks gives -1. Of two columns with the same field only the leftmost gets
    // the role, and only that one is checked against other columns.
    m_roles.mode = ColumnOf("MODE");
    m_roles.submode = ColumnOf("SUBMODE");
    m_roles.band = ColumnOf("BAND");
    m_roles.freq = ColumnOf("FREQ");
    m_roles.bandRx = ColumnOf("BAND_RX");
    m_roles.freqRx = ColumnOf("FREQ_RX");
    m_roles.qsoDate = ColumnOf("QSO_DATE");
    m_roles.timeOn = ColumnOf("TIME_ON");
    m_roles.qsoDateOff = ColumnOf("QSO_DATE_OFF");
    m_roles.timeOff = ColumnOf("TIME_OFF");
}

// Finds for each column with rules of its own the first record that has a value and how many have
// one. The finding is made at that first row and its message gives the count.
void AdifRuleSet::CountFieldRecords(const CellTable& table) {
    for (int c : m_judged) {
        Column& column = m_columns[static_cast<std::size_t>(c)];
        column.fieldRules = column.kind == Column::Kind::Unknown ||
                            (column.field && (column.field->headerField || column.field->importOnly || IsIntl(column.field->type)));
        if (!column.fieldRules) continue;
        const CellTable::ColumnTexts texts = table.GetColumnTexts(c);
        // Row 0 holds the names even in a table without fixed rows, so counting starts at row 1 at
        // the earliest.
        for (int r = std::max(table.GetFixedRowCount(), 1); r < table.GetRowCount(); ++r) {
            // The same cells must be passed over here as in CheckRows. If firstRow fell on a blank
            // cell, CheckRows would skip it and the field's finding would be lost.
            if (texts.IsEmpty(r) || IsBlank(texts[r])) continue;
            if (column.firstRow < 0) column.firstRow = r;
            ++column.records;
        }
    }
}

// Decides once for each column what would otherwise be asked for each cell: the kind of value
// list, whether the form alone settles a value, and which other column the answer depends on.
void AdifRuleSet::SettleJudging() {
    for (int c : m_judged) {
        Column& column = m_columns[static_cast<std::size_t>(c)];
        if (const AdifField* field = column.judgedAs) {
            using Values = Column::Values;
            // The list types judge their items against their tables with their form.
            const bool valued = field->enumeration && (field->type == AdifType::Enumeration || field->type == AdifType::String);
            // The order of the cases matters: a scope of MODE has to be tested before any other
            // scope, and the tests by name serve only lists without a scope.
            column.values = !valued                                    ? Values::None
                            : field->scopeField == "MODE"              ? Values::Submode
                            : !field->scopeField.empty()               ? Values::Subdivision
                            : field->name == "MODE"                    ? Values::Mode
                            : field->enumeration->name == "DXCC_Entity_Code" ? Values::Entity
                                                                       : Values::Listed;
            column.latitude = field->type == AdifType::Location && (field->name == "LAT" || field->name == "MY_LAT");
            column.longitude = field->type == AdifType::Location && (field->name == "LON" || field->name == "MY_LON");
        }
        // These four are compared with other cells of their record, so a good form does not settle
        // them and they must not become formOnly.
        const bool crossed = c == m_roles.freq || c == m_roles.freqRx || c == m_roles.qsoDateOff || c == m_roles.timeOff;
        // With no list, limits, axis or other cell to check, the form is the whole judgement, and
        // CheckRows may pass over a value that SurelyRight accepts. A new check in JudgeAdifValue
        // must be excluded here too, or such values will not reach it.
        if (column.kind == Column::Kind::Adif && !crossed && column.values == Column::Values::None &&
            !column.judgedAs->hasMinimum && !column.judgedAs->hasMaximum && !column.latitude && !column.longitude)
            column.formOnly = column.judgedAs->type;
        if (column.kind == Column::Kind::User && column.user->values.empty() && !column.user->range.hasMinimum)
            column.formOnly = column.user->type;
        // MODE depends on SUBMODE because a family of modes is right only with a submode beside
        // it. The same MODE text with another SUBMODE must therefore be judged afresh.
        if (c == m_roles.mode) column.dependsOn = m_roles.submode;
        if (c == m_roles.freq) column.dependsOn = m_roles.band;
        if (c == m_roles.freqRx) column.dependsOn = m_roles.bandRx;
        if (c == m_roles.qsoDateOff) column.dependsOn = m_roles.qsoDate;
        // The end time is compared with three other cells, the start time and both dates, while
        // the memory holds only one text beside the value. So it is not remembered at all.
        if (c == m_roles.timeOff) column.dependsOn = kNoRepeat;
        if (!column.judgedAs || column.judgedAs->scopeField.empty() || !column.judgedAs->enumeration) continue;
        column.scopeColumn = ColumnOf(column.judgedAs->scopeField);
        // The same subdivision or submode can be right under one scope and wrong under another, so
        // the scope's text becomes part of what is remembered.
        column.dependsOn = column.scopeColumn;
        // SUBMODE is scoped by the names of modes, which are no codes, so it needs no table of
        // listed entities.
        if (column.judgedAs->scopeField == "MODE") continue;
        // Scoped by a DXCC code: which entities the tables list subdivisions for.
        for (const AdifEnumValue& v : column.judgedAs->enumeration->values) {
            const int code = EntityCode(v.scope);
            if (code < 0) continue;
            // The table is indexed by the code itself and grows as needed: scope "291" stretches
            // it to 292 entries and sets the last. A code past its end therefore counts as not
            // listed.
            if (static_cast<std::size_t>(code) >= column.listedScopes.size())
                column.listedScopes.resize(static_cast<std::size_t>(code) + 1);
            column.listedScopes[static_cast<std::size_t>(code)] = true;
        }
    }
}

// Row 0 and column -1 mark a finding about the file as a whole. The index of a declaration's fault
// counts within m_userFields.faults, where Describe, Value and Field look it up again.
void AdifRuleSet::CheckFile(const CellTable&, std::vector<Finding>& out) const {
    for (std::size_t i = 0; i < m_userFields.faults.size(); ++i)
        out.push_back({0, -1, &InfoOf(AdifRule::UserdefDeclaration), static_cast<std::uint32_t>(i)});
    out.insert(out.end(), m_fileFindings.begin(), m_fileFindings.end());
}

// Turns the notes into findings once, with their index in place of their text. Those of the file
// go to m_fileFindings for CheckFile, those of a record to m_noteFindings for CheckRows.
void AdifRuleSet::PrepareNotes(const CellTable& table) {
    m_noteFindings.clear();
    m_fileFindings.clear();
    const int rows = table.GetRowCount();
    const int columns = table.GetColumnCount();
    for (std::size_t i = 0; i < m_notes.notes.size(); ++i) {
        const ReadNote& note = m_notes.notes[i];
        const auto index = static_cast<std::uint32_t>(i);
        // A note must point at a cell below the names and inside the table; one that does not is
        // dropped, since its finding could not be shown or described.
        const bool cell = note.row > 0 && note.row < rows && note.column >= 0 && note.column < columns;
        switch (note.kind) {
            case ReadNote::Kind::TextAfterRecords:
                if (!IsProgramsEndMarker(note.text))
                    m_fileFindings.push_back({0, -1, &InfoOf(AdifRule::TextAfterRecords), index});
                break;
            case ReadNote::Kind::RecordWithoutEnd:
                // This note concerns a whole record, so only its row is tested, and column -1
                // sorts it before the findings of the record's cells.
                if (note.row > 0 && note.row < rows)
                    m_noteFindings.push_back({note.row, -1, &InfoOf(AdifRule::RecordWithoutEnd), index});
                break;
            // Two kinds of note share one rule here; DescribeNote tells them apart again by the
            // kind of the note.
            case ReadNote::Kind::LengthCut:
            case ReadNote::Kind::LengthPastRecord:
                if (cell) m_noteFindings.push_back({note.row, note.column, &InfoOf(AdifRule::LengthMended), index});
                break;
            case ReadNote::Kind::LengthInCharacters:
                if (cell) m_noteFindings.push_back({note.row, note.column, &InfoOf(AdifRule::LengthInCharacters), index});
                break;
            case ReadNote::Kind::FieldTwice:
                if (cell) {
                    // The table holds the value that was kept and the note the one that was not.
                    // Equal texts lose nothing, so they come under a rule of their own.
                    const bool same = table.GetItemTextView(note.row, note.column) == note.text;
                    m_noteFindings.push_back({note.row, note.column, &InfoOf(same ? AdifRule::FieldRepeated : AdifRule::FieldTwice), index});
                }
                break;
        }
    }
    // The index now counts within typeIndicators, a different list from the one above. The rule of
    // the finding tells which list is meant.
    for (std::size_t i = 0; i < m_notes.typeIndicators.size(); ++i) {
        const TypeIndicatorUse& use = m_notes.typeIndicators[i];
        if (use.column < m_firstColumn || use.column >= columns || use.firstRow <= 0 || use.firstRow >= rows) continue;
        if (TypeIndicatorFits(m_columns[static_cast<std::size_t>(use.column)], use.indicator)) continue;
        m_noteFindings.push_back({use.firstRow, use.column, &InfoOf(AdifRule::TypeIndicator), static_cast<std::uint32_t>(i)});
    }
    // CheckRows finds its first note by binary search, which needs this order by row. The sort is
    // stable, so several notes on one cell stay in the order the reader made them.
    std::stable_sort(m_noteFindings.begin(), m_noteFindings.end(), [](const Finding& a, const Finding& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
}

// Whether the type letter in a field's tags agrees with the type its values are judged by, which
// for a replaced field is that of its replacement.
bool AdifRuleSet::TypeIndicatorFits(const Column& column, char indicator) const {
    AdifType type = AdifType::None;
    const AdifEnumeration* enumeration = nullptr;
    if (column.kind == Column::Kind::Adif) {
        type = column.judgedAs->type;
        enumeration = column.judgedAs->enumeration;
    } else if (column.kind == Column::Kind::User) {
        type = column.user->type;
    } else {
        return true;  // a field of no known type: nothing to contradict
    }
    const AdifDataType* indicated = AdifDataTypeForIndicator(indicator);
    // A letter ADIF does not know fits no known type. DescribeNote makes the same lookup and then
    // says that the letter is unknown.
    if (!indicated) return false;
    const AdifType given = indicated->type;
    switch (type) {
        case AdifType::Number:
        case AdifType::Integer:
        case AdifType::PositiveInteger:
        // The number types differ only in which numbers they take, so the plain number indicator
        // serves them all.
        case AdifType::Digit: return given == AdifType::Number;
        case AdifType::Date:
        case AdifType::Time:
        case AdifType::Boolean:
        case AdifType::Location: return given == type;
        case AdifType::Enumeration:
            // An enumeration's values are texts; those of DXCC are numbers too.
            return given == AdifType::Enumeration || given == AdifType::String ||
                   (given == AdifType::Number && enumeration && AllNumbers(*enumeration));
        default:
            // The texts, the lists and the references; a text with an enumeration (SUBMODE) may
            // say so.
            return given == AdifType::String || given == AdifType::IntlString || given == AdifType::MultilineString ||
                   given == AdifType::IntlMultilineString || (given == AdifType::Enumeration && enumeration);
    }
}

// Words a finding from the note behind it, with the index checked against the list its rule points
// to; an index out of range gives an empty message.
std::string AdifRuleSet::DescribeNote(const CellTable& table, const Finding& finding) const {
    const std::string_view field = finding.column >= 0 ? table.GetItemTextView(0, finding.column) : std::string_view();
    if (finding.rule == &InfoOf(AdifRule::TypeIndicator)) {
        if (finding.note >= m_notes.typeIndicators.size()) return {};
        const TypeIndicatorUse& use = m_notes.typeIndicators[finding.note];
        // Only a column of kind Adif or User can be here, because TypeIndicatorFits accepts every
        // letter for the others. So either user or judgedAs is set when the message reads it.
        const Column& column = m_columns[static_cast<std::size_t>(use.column)];
        const AdifDataType* indicated = AdifDataTypeForIndicator(use.indicator);
        std::string message = std::string(field) + "'s tags give it the type " + std::string(1, use.indicator) +
                              (indicated ? " (" + std::string(indicated->name) + ")" : ", which ADIF does not know");
        if (indicated) {
            if (column.kind == Column::Kind::User)
                message += ", but " + column.user->declaredBy + " declares it " + std::string(AdifDataTypeOf(column.user->type).name);
            else
                message += ", but " + std::string(column.judgedAs->name) + " is a " + std::string(AdifDataTypeOf(column.judgedAs->type).name);
        }
        return message + " (" + Records(use.records) + ")";
    }
    if (finding.note >= m_notes.notes.size()) return {};
    const ReadNote& note = m_notes.notes[finding.note];
    const std::string declared = std::to_string(note.declared);
    switch (note.kind) {
        case ReadNote::Kind::TextAfterRecords:
            return "The file goes on after its last record with text that is no record: " + Quoted(note.text);
        case ReadNote::Kind::RecordWithoutEnd:
            return "The last record has no <EOR>: the file ends inside it (was it cut short?)";
        case ReadNote::Kind::LengthCut:
            return std::string(field) + "'s declared length, " + declared +
                   ", reaches over a tag inside it: the value was ended before the tag";
        case ReadNote::Kind::LengthPastRecord:
            return std::string(field) + "'s declared length, " + declared + ", runs past the end of the file";
        case ReadNote::Kind::LengthInCharacters:
            // The bytes are counted on the value in the table now, while the declared length comes
            // from the note.
            return std::string(field) + "'s declared length, " + declared + ", counts its characters, not its " +
                   std::to_string(table.GetItemTextView(finding.row, finding.column).size()) +
                   " bytes: the value was read by characters";
        case ReadNote::Kind::FieldTwice:
            // The rule was chosen in PrepareNotes by comparing the two values; it is read from the
            // finding here, not worked out again.
            if (finding.rule == &InfoOf(AdifRule::FieldRepeated))
                return std::string(field) + " is given twice in this record, both times " + Quoted(note.text);
            return std::string(field) + " is given twice in this record: the later value, " + Quoted(note.text) +
                   ", is not read";
    }
    return {};
}

// Judges the rows from first up to, but not including, end, and keeps its working state in local
// variables. No row is skipped as a heading, so first must lie below the row of names.
void AdifRuleSet::CheckRows(const CellTable& table, int first, int end, unsigned, std::vector<Finding>& out) const {
    RowTexts row(table);
    Verdicts verdicts(out);
    // Findings already in the list belong to the caller; only those from here on are sorted at the
    // end.
    const std::size_t before = out.size();
    // The reader's notes of these rows first: within a cell, what the reader mended comes
    // before what the value then breaks.
    const auto notes = std::lower_bound(m_noteFindings.begin(), m_noteFindings.end(), first,
                                        [](const Finding& f, int row) { return f.row < row; });
    for (auto f = notes; f != m_noteFindings.end() && f->row < end; ++f) out.push_back(*f);
    RightValues right;
    // Column after column: the cells of a column lie side by side, those of a row do not.
    for (int c : m_judged) {
        const Column& column = m_columns[static_cast<std::size_t>(c)];
        // The next column has other rules, so a value found right in the last one proves nothing
        // here. Moving the stamp on empties the memory without touching its slots.
        right.Forget();
        // Values are remembered only while they repeat often enough (bands, modes, zones) to
        // pay for the looking up, not for calls or times.
        int tries = 0, hits = 0;
        bool remembering = column.dependsOn != kNoRepeat;
        for (int r = first; r < end; ++r) {
            row.SetRow(r);
            if (row.IsEmpty(c)) continue;
            const std::string_view value = row.Text(c);
            // The first record of a column with field rules has to reach JudgeCell even if its
            // value is surely right, since the finding about the field is made there. The same
            // holds for a remembered value below.
            if (SurelyRight(column.formOnly, value) && r != column.firstRow) continue;
            const std::string_view beside = row.Text(column.dependsOn);
            std::size_t slot = 0;
            if (remembering) {
                slot = RightValues::SlotOf(value, beside);
                const bool known = right.Knows(slot, value, beside);
                hits += known;
                // Decided once, at the 128th value looked up: at least 32 of them must have been
                // known already, otherwise the rest of the column is judged without the memory.
                if (++tries == 128) remembering = hits * 4 >= tries;
                if (known && r != column.firstRow) continue;
            }
            if (IsBlank(value)) continue;
            const std::size_t found = out.size();
            verdicts.At(r, c);
            JudgeCell(row, c, verdicts);
            // Only a value without findings is remembered. A wrong one must be judged at each
            // cell, because each needs a finding of its own. The slot is valid only while
            // remembering is on, hence that test.
            if (remembering && out.size() == found) right.Learn(slot, value, beside);
        }
    }
    // Then in row order; a cell's findings keep their order.
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(before), out.end(), [](const Finding& a, const Finding& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
}

// Makes the message by judging the cell again as the table stands now. If the cell no longer
// breaks the rule, no judge adds that rule and the message stays empty.
std::string AdifRuleSet::Describe(const CellTable& table, const Finding& finding) const {
    // Has to come before the test for column -1, since the notes about the file's end have no
    // column either.
    if (IsNoteRule(finding.rule)) return DescribeNote(table, finding);
    if (finding.column < 0) {
        if (finding.rule == &InfoOf(AdifRule::UserdefDeclaration) && finding.note < m_userFields.faults.size()) {
            const UserFieldFault& fault = m_userFields.faults[finding.note];
            return m_header.fields[fault.headerField].name + " " + fault.reason;
        }
        return {};
    }
    std::string message;
    if (finding.column >= static_cast<int>(m_columns.size()) || finding.row <= 0 || finding.row >= table.GetRowCount())
        return message;
    RowTexts row(table);
    row.SetRow(finding.row);
    Verdicts verdicts(finding.row, finding.column, finding.rule, message);
    // A field's own finding is described at whichever row its record stands in now: a sort
    // may have moved the first record that has the field.
    const Column& column = m_columns[static_cast<std::size_t>(finding.column)];
    // The rule is tested as well as the column, because the same column can also have findings
    // about its values, and those need JudgeCell.
    if (column.fieldRules && IsFieldRule(finding.rule))
        JudgeField(column, verdicts);
    else
        JudgeCell(row, finding.column, verdicts);
    return message;
}

// The text a finding is about, as a view into the notes, the table or the header, so it must not
// outlive them. Empty where there is no such text, as for a record without an end.
std::string_view AdifRuleSet::Value(const CellTable& table, const Finding& finding) const {
    const bool later = finding.rule == &InfoOf(AdifRule::FieldTwice) || finding.rule == &InfoOf(AdifRule::FieldRepeated) ||
                       finding.rule == &InfoOf(AdifRule::TextAfterRecords);
    // For these rules the text in question did not enter the table: it is the second value of a
    // field given twice, or what follows the last record.
    if (later && finding.note < m_notes.notes.size()) return m_notes.notes[finding.note].text;
    if (finding.column >= 0) return table.GetItemTextView(finding.row, finding.column);
    if (finding.rule == &InfoOf(AdifRule::UserdefDeclaration) && finding.note < m_userFields.faults.size())
        return m_header.fields[m_userFields.faults[finding.note].headerField].value;
    return {};
}

// The field's name as the file writes it, from row 0 or from the header's declaration; empty for
// other findings about the whole file.
std::string_view AdifRuleSet::Field(const CellTable& table, const Finding& finding) const {
    if (finding.column >= 0) return table.GetItemTextView(0, finding.column);
    if (finding.rule == &InfoOf(AdifRule::UserdefDeclaration) && finding.note < m_userFields.faults.size())
        return m_header.fields[m_userFields.faults[finding.note].headerField].name;
    return {};
}

// The one way into the judges, for CheckRows and Describe alike. The finding about the field comes
// before those about the value in the cell of its first record.
void AdifRuleSet::JudgeCell(const RowTexts& row, int c, Verdicts& verdicts) const {
    const Column& column = m_columns[static_cast<std::size_t>(c)];
    if (column.fieldRules && row.Row() == column.firstRow) JudgeField(column, verdicts);
    const std::string_view value = row.Text(c);
    switch (column.kind) {
        case Column::Kind::Skipped:
        // An unknown field has no type to judge a value by, so its finding as a field is the only
        // one made here.
        case Column::Kind::Unknown: return;
        case Column::Kind::User: JudgeUserValue(*column.user, column.user->name, value, verdicts); return;
        case Column::Kind::Adif: JudgeAdifValue(row, c, value, verdicts); return;
    }
}

// Makes the findings about the field itself. The tests below the first do not exclude each other,
// so one field can be both import-only and international and get a finding for each.
void AdifRuleSet::JudgeField(const Column& column, Verdicts& verdicts) const {
    if (column.kind == Column::Kind::Unknown) {
        verdicts.Add(AdifRule::UnknownField, [&] {
            return column.name + " is not an ADIF field, no APP_ field and no USERDEF of the header (" +
                   Records(column.records) + ")";
        });
        // Must return here: an unknown column has no field, and the code below reads through that
        // pointer.
        return;
    }
    const AdifField& field = *column.field;
    if (field.headerField)
        verdicts.Add(AdifRule::HeaderField, [&] {
            return column.name + " belongs in the header, not in a record (" + Records(column.records) + ")";
        });
    if (field.importOnly)
        verdicts.Add(AdifRule::ImportOnlyField, [&] {
            return std::string(field.name) + " is import-only: ADIF keeps it for reading old logs" +
                   (field.replacement.empty() ? std::string() : "; write " + std::string(field.replacement) + " instead") +
                   " (" + Records(column.records) + ")";
        });
    if (IsIntl(field.type))
        verdicts.Add(AdifRule::IntlField, [&] {
            return std::string(field.name) + " is an international field, which ADIF allows in ADX files only (" +
                   Records(column.records) + ")";
        });
}

void AdifRuleSet::JudgeAdifValue(const RowTexts& row, int c, std::string_view value, Verdicts& verdicts) const {
    const Column& column = m_columns[static_cast<std::size_t>(c)];
    const AdifField& field = *column.judgedAs;
    // Messages use the name the file's field has, even where the limits and the list come from its
    // replacement.
    const std::string_view name = column.field->name;
    const ValueBounds bounds{field.hasMinimum, field.minimum, field.hasMaximum, field.maximum};
    const AdifRule flaw = JudgeForm(field.type, value, bounds, verdicts.Why());
    if (flaw != kNoFlaw) {
        // A value that fails the field's type may still have the older form ADIF keeps for
        // reading. The second look gets null for its reason, so the reason of the first failure
        // stays for the message below.
        if (field.alternativeType != AdifType::None && JudgeForm(field.alternativeType, value, {}, nullptr) == kNoFlaw) {
            verdicts.Add(AdifRule::ImportOnlyValue, [&] {
                return Subject(name, value) + " is an " + std::string(AdifDataTypeOf(field.alternativeType).name) +
                       ", which ADIF keeps for reading old logs; write a " + std::string(AdifDataTypeOf(field.type).name);
            });
            return;
        }
        verdicts.Add(flaw, [&] { return Subject(name, value) + verdicts.Reason(); });
        // The judges below read the value as a number, a place or a list entry, so a value of the
        // wrong form stops here with its one finding.
        return;
    }
    if (column.latitude || column.longitude) {
        // The form of a location is the same on both axes, so whether it suits a latitude or a
        // longitude is a separate question, asked once the form is right.
        const AdifRule axis = JudgeLocationAxis(value, column.latitude, verdicts.Why());
        if (axis != kNoFlaw) verdicts.Add(axis, [&] { return Subject(name, value) + verdicts.Reason(); });
    }
    if (column.values != Column::Values::None) JudgeEnumeration(row, c, value, verdicts);
    // Compared by column number and not by name, so only the column that holds the role is checked
    // against its neighbours.
    if (c == m_roles.freq || c == m_roles.freqRx) JudgeFrequency(row, c, value, verdicts);
    if (c == m_roles.qsoDateOff || c == m_roles.timeOff) JudgeQsoEnd(row, c, verdicts);
}

// Hands the value to the judge SettleJudging chose for the column. Entity codes and plain lists,
// which need no other cell of the row, are judged here.
void AdifRuleSet::JudgeEnumeration(const RowTexts& row, int c, std::string_view value, Verdicts& verdicts) const {
    const Column& column = m_columns[static_cast<std::size_t>(c)];
    const AdifField& field = *column.judgedAs;
    const AdifEnumeration& e = *field.enumeration;
    const std::string_view name = column.field->name;
    switch (column.values) {
        case Column::Values::None: return;
        case Column::Values::Submode: return JudgeSubmode(row, value, verdicts);
        case Column::Values::Subdivision: return JudgeScoped(row, c, value, verdicts);
        case Column::Values::Mode: return JudgeMode(row, value, verdicts);
        case Column::Values::Entity:
        case Column::Values::Listed: break;
    }
    if (column.values == Column::Values::Entity) {
        // Codes are compared as numbers, so one written with leading zeros is found as well. A
        // text that is no code gives -1 and is reported like an unknown entity.
        const int code = EntityCode(value);
        const AdifEntity* entity = code < 0 ? nullptr : FindAdifEntity(code);
        if (!entity)
            verdicts.Add(AdifRule::Enumeration, [&] { return Subject(name, value) + " is not a DXCC entity code"; });
        else if (entity->deleted)
            verdicts.Add(AdifRule::DeletedValue, [&] {
                return Subject(name, value) + " is " + std::string(entity->name) +
                       ", a deleted entity: right only for a QSO made while it counted";
            });
        return;
    }
    const AdifEnumValue* found = FindAdifValue(e, value);
    if (!found) {
        // A field of the type Enumeration must have a listed value. A String field with a list
        // only ought to, so it gets the milder rule and the message says that ADIF asks for it.
        const bool required = field.type == AdifType::Enumeration;
        verdicts.Add(required ? AdifRule::Enumeration : AdifRule::UnlistedValue, [&] {
            return Subject(name, value) + " is not " + ListedValues(e) + (required ? "" : " (ADIF asks for its values)");
        });
    } else if (found->importOnly) {
        verdicts.Add(AdifRule::ImportOnlyValue, [&] {
            return Subject(name, value) + " is import-only: ADIF keeps it for reading old logs";
        });
    } else if (found->deleted) {
        verdicts.Add(AdifRule::DeletedValue, [&] {
            return Subject(name, value) + " is deleted from ADIF's " + std::string(e.name) +
                   " list: right only for a QSO made while it counted";
        });
    }
}

void AdifRuleSet::JudgeMode(const RowTexts& row, std::string_view value, Verdicts& verdicts) const {
    const AdifEnumValue* mode = FindAdifMode(value);
    if (!mode) {
        verdicts.Add(AdifRule::Enumeration, [&] {
            // Many a wrong mode is really a submode. For MODE FT4 the lookup finds the submode's
            // own mode, MFSK, and the message tells the writer to give MODE MFSK with SUBMODE FT4.
            const AdifEnumValue* asSubmode = FindAdifSubmode(value);
            if (!asSubmode) return Subject("MODE", value) + " is not in ADIF's list of modes";
            return Subject("MODE", value) + " is not an ADIF mode: it is a SUBMODE of MODE " + std::string(asSubmode->scope) +
                   " (MODE " + std::string(asSubmode->scope) + ", SUBMODE " + std::string(asSubmode->value) + ")";
        });
        return;
    }
    if (mode->importOnly)
        verdicts.Add(AdifRule::ImportOnlyValue, [&] {
            const AdifEnumValue* asSubmode = FindAdifSubmode(value);
            if (!asSubmode) return Subject("MODE", value) + " is import-only: ADIF keeps it for reading old logs";
            return Subject("MODE", value) + " is import-only: write MODE " + std::string(asSubmode->scope) + ", SUBMODE " +
                   std::string(asSubmode->value);
        });
    // Judged even after an import-only finding, as the two do not exclude each other. A table
    // without a SUBMODE column gives an empty text here and counts as a missing submode.
    if (IsModeFamily(value) && row.Text(m_roles.submode).empty())
        verdicts.Add(AdifRule::ModeWithoutSubmode, [&] {
            std::string examples;
            const AdifSpan<AdifEnumValue> submodes = AdifSubmodesOf(mode->value);
            // Four submodes at most are named as examples; the message ends the list with dots.
            for (std::size_t i = 0; i < submodes.size && i < 4; ++i) examples += std::string(submodes[i].value) + ", ";
            return Subject("MODE", value) + " has no SUBMODE: it names a family of modes (" + examples +
                   "...), the SUBMODE says which";
        });
}

void AdifRuleSet::JudgeSubmode(const RowTexts& row, std::string_view value, Verdicts& verdicts) const {
    const AdifEnumeration& e = *m_columns[static_cast<std::size_t>(m_roles.submode)].judgedAs->enumeration;
    const std::string_view mode = row.Text(m_roles.mode);
    // The usual case, a submode that belongs to the record's mode, ends here. An empty mode must
    // not be looked up as a scope; it goes on to be reported below.
    if (!mode.empty() && FindAdifValue(e, value, mode)) return;
    // Now looked up without a mode: a submode found nowhere is unlisted, while one found under
    // another mode is a mismatch between two fields.
    const AdifEnumValue* submode = FindAdifSubmode(value);
    if (!submode) {
        verdicts.Add(AdifRule::UnlistedValue, [&] {
            if (FindAdifMode(value)) return Subject("SUBMODE", value) + " is not a submode: it is a MODE of its own";
            return Subject("SUBMODE", value) + " is not in ADIF's list of submodes (ADIF asks for its values)";
        });
        return;
    }
    verdicts.Add(AdifRule::SubmodeMode, [&] {
        const std::string owner = "SUBMODE " + std::string(submode->value) + " belongs to MODE " + std::string(submode->scope);
        if (mode.empty()) return owner + ", and the record has no MODE";
        return owner + ", not to MODE " + Quoted(mode);
    });
}

// Judges a subdivision within the entity the record names in its scope column. SubdivisionEntity
// is therefore about the pair of cells, and either of them may be the wrong one.
void AdifRuleSet::JudgeScoped(const RowTexts& row, int c, std::string_view value, Verdicts& verdicts) const {
    const Column& column = m_columns[static_cast<std::size_t>(c)];
    const AdifField& field = *column.judgedAs;
    const AdifEnumeration& e = *field.enumeration;
    const std::string_view name = column.field->name;
    const int code = EntityCode(row.Text(column.scopeColumn));
    if (code < 0 || static_cast<std::size_t>(code) >= column.listedScopes.size() ||
        !column.listedScopes[static_cast<std::size_t>(code)])
        return;  // no entity, or one whose subdivisions ADIF does not list: nothing to judge by
    // Rebuilt from the number, so that a code written as "0291" looks for its subdivisions under
    // "291", as the lists write it.
    const std::string scope = std::to_string(code);
    const std::string entity = std::string(field.scopeField) + " " + scope + EntityName(code);
    const AdifEnumValue* found = FindAdifValue(e, value, scope);
    if (!found) {
        verdicts.Add(AdifRule::SubdivisionEntity, [&] {
            std::string message = Subject(name, value) + " is not a subdivision of " + entity;
            // A second lookup without the entity tells a value that belongs elsewhere from one
            // that is in no list, which hints that the entity may be what is wrong.
            if (const AdifEnumValue* elsewhere = FindAdifValue(e, value))
                message += "; it is one of DXCC " + std::string(elsewhere->scope) + EntityName(EntityCode(elsewhere->scope));
            return message;
        });
    } else if (found->deleted) {
        verdicts.Add(AdifRule::DeletedValue, [&] {
            return Subject(name, value) + " is a deleted subdivision of " + entity +
                   ": right only for a QSO made while it counted";
        });
    } else if (found->importOnly) {
        verdicts.Add(AdifRule::ImportOnlyValue, [&] {
            return Subject(name, value) + " is import-only among the subdivisions of " + entity;
        });
    }
}

// Checks a frequency against the band beside it, or without one against all bands. FREQ and
// FREQ_RX share the code, each with its own band column.
void AdifRuleSet::JudgeFrequency(const RowTexts& row, int c, std::string_view value, Verdicts& verdicts) const {
    double mhz = 0;
    if (!ReadAdifNumber(value, mhz)) return;
    const bool rx = c == m_roles.freqRx;
    const std::string_view name = rx ? "FREQ_RX" : "FREQ";
    const std::string_view bandName = rx ? "BAND_RX" : "BAND";
    const std::string_view bandText = row.Text(rx ? m_roles.bandRx : m_roles.band);
    const AdifBand* in = AdifBandForFrequency(mhz);
    // A frequency in kHz, as loggers wrote it before ADIF took MHz, lies a thousand times higher.
    const AdifBand* inKhz = AdifBandForFrequency(mhz / 1000);
    if (!bandText.empty()) {
        const AdifBand* band = FindAdifBand(bandText);
        // An unknown band is reported in the band's own column, so there is nothing to compare
        // here. Both limits belong to the band: 14.35 is still within 20m.
        if (!band || (mhz >= band->lowerMHz && mhz <= band->upperMHz)) return;
        verdicts.Add(AdifRule::FreqBand, [&] {
            if (in) return Subject(name, value) + " MHz lies in " + std::string(in->name) + ", not in " + std::string(bandName) + " " + Quoted(bandText);
            return Subject(name, value) + " MHz is outside " + std::string(bandName) + " " + Quoted(bandText) + " (" +
                   Decimal(band->lowerMHz) + " to " + Decimal(band->upperMHz) + " MHz" +
                   (inKhz == band ? "; " + Decimal(mhz / 1000) + " MHz, written in kHz?)" : ")");
        });
        return;
    }
    if (rx) return;  // a receiving frequency without a receiving band is common and clear
    // From here on the record has no band: a frequency inside one only lacks its BAND, one outside
    // them all is more likely wrong itself.
    if (in)
        verdicts.Add(AdifRule::FreqWithoutBand, [&] {
            return Subject(name, value) + " has no BAND beside it: it lies in " + std::string(in->name);
        });
    else
        verdicts.Add(AdifRule::FreqOutsideBands, [&] {
            return Subject(name, value) + " has no BAND beside it and lies in no band: ADIF writes FREQ in MHz" +
                   (inKhz ? " (" + Decimal(mhz / 1000) + " MHz would be " + std::string(inKhz->name) + ")" : "");
        });
}

void AdifRuleSet::JudgeQsoEnd(const RowTexts& row, int c, Verdicts& verdicts) const {
    long dayOn = 0, dayOff = 0;
    // Without both dates nothing is judged. A contact from 2350 to 0010 without an end date may
    // simply have passed midnight, and its end time must not be called too early.
    if (!ReadAdifDate(row.Text(m_roles.qsoDate), dayOn) || !ReadAdifDate(row.Text(m_roles.qsoDateOff), dayOff)) return;
    if (c == m_roles.qsoDateOff) {
        if (dayOff < dayOn)
            verdicts.Add(AdifRule::QsoEnd, [&] {
                return Subject("QSO_DATE_OFF", row.Text(c)) + " is before QSO_DATE " + Quoted(row.Text(m_roles.qsoDate));
            });
        // The end date answers only for the dates; the times are judged in the column of TIME_OFF.
        return;
    }
    long timeOn = 0, timeOff = 0;
    // Times are compared only within one day. With a later end date any end time is possible, and
    // an earlier one already has its finding in the date column.
    if (dayOff != dayOn || !ReadAdifTime(row.Text(m_roles.timeOn), timeOn) || !ReadAdifTime(row.Text(c), timeOff)) return;
    // Equal times pass, so a contact may start and end at the same time.
    if (timeOff < timeOn)
        verdicts.Add(AdifRule::QsoEnd, [&] {
            return Subject("TIME_OFF", row.Text(c)) + " is before TIME_ON " + Quoted(row.Text(m_roles.timeOn)) +
                   " of the same day (QSO_DATE_OFF " + Quoted(row.Text(m_roles.qsoDateOff)) + ")";
        });
}

// Judges by what the header declares, in the order form, list, range, and stops at the first that
// fails. A cell thus gets at most one finding here.
void AdifRuleSet::JudgeUserValue(const UserField& user, std::string_view name, std::string_view value,
                                 Verdicts& verdicts) const {
    const AdifRule flaw = JudgeForm(user.type, value, {}, verdicts.Why());
    if (flaw != kNoFlaw) {
        verdicts.Add(flaw, [&] { return Subject(name, value) + verdicts.Reason() + " (" + user.declaredBy + " declares it " +
                                        std::string(AdifDataTypeOf(user.type).name) + ")"; });
        return;
    }
    // An empty list means that the declaration names no values, so the test is left out and not
    // failed.
    if (!user.values.empty() &&
        std::none_of(user.values.begin(), user.values.end(), [&](const std::string& v) { return AdifSame(v, value); })) {
        verdicts.Add(AdifRule::UserdefValue, [&] {
            std::string list;
            for (const std::string& v : user.values) {
                // Tested before each further value, so the list is cut only once it has more than
                // 60 characters and the last value shown is whole.
                if (list.size() > 60) {
                    list += ", ...";
                    break;
                }
                list += (list.empty() ? "" : ", ") + v;
            }
            return Subject(name, value) + " is not one of the values " + user.declaredBy + " declares: " + list;
        });
        return;
    }
    double number = 0;
    if ((user.range.hasMinimum || user.range.hasMaximum) && ReadAdifNumber(value, number) &&
        (number < user.range.minimum || number > user.range.maximum))
        verdicts.Add(AdifRule::UserdefValue, [&] {
            return Subject(name, value) + " is outside the range " + user.declaredBy + " declares, " + Decimal(user.range.minimum) +
                   " to " + Decimal(user.range.maximum);
        });
}
