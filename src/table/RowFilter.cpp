/*
 * Turns a filter text into a list of terms and judges table rows against them. The text is first
 * cut into tokens that remember which characters were quoted; each token then becomes one term
 * whose value is already lower-cased, converted to a number or day, or compiled to a glob. Rows
 * are judged singly through Matches, or in bulk through KeepMatching, which narrows a list of row
 * numbers term by term. MatchingRows spreads that over threads with a filter copy per worker,
 * because judging writes to the filter's own buffer. A parsed filter belongs to the table it was
 * parsed for: column numbers and kinds of comparison come from that table's row 0.
 */
#include "table/RowFilter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/CellNumbers.h"
#include "base/ParallelFor.h"
#include "table/FieldSort.h"
#include "table/TextCase.h"

namespace {

// One term as typed: its characters without the quotes, and which of them stood in quotes.
struct Token {
    std::string text;
    // Runs parallel to the text, one entry per byte. Each push into one goes with a push into the
    // other, since ParseTerm indexes both with the same position.
    std::vector<bool> quoted;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Cuts the filter into terms at blanks outside quotes. Inside quotes "" is one quote.
bool Tokenize(std::string_view filter, std::vector<Token>& tokens, std::string& error) {
    Token token;
    // Kept apart from the text being empty, so that "" typed alone still gives a token, one with
    // an empty text.
    bool inToken = false;
    bool inQuotes = false;
    for (std::size_t i = 0; i < filter.size(); ++i) {
        const char c = filter[i];
        if (inQuotes) {
            if (c != '"') {
                token.text.push_back(c);
                token.quoted.push_back(true);
            } else if (i + 1 < filter.size() && filter[i + 1] == '"') {
                // A doubled quote adds one quote and skips its partner, so "a""b" becomes a"b,
                // with all three characters marked as quoted.
                token.text.push_back('"');
                token.quoted.push_back(true);
                ++i;
            } else {
                // The closing quote ends the quoting, not the term: only a blank does that, so
                // NAME="a b"c is one term with the value a bc.
                inQuotes = false;
            }
        } else if (IsBlank(c)) {
            if (inToken) tokens.push_back(std::move(token));
            // The token may just have been moved from, which leaves its members unspecified, so it
            // is assigned afresh before the next term.
            token = {};
            inToken = false;
        } else {
            inToken = true;
            if (c == '"') {
                inQuotes = true;
            } else {
                token.text.push_back(c);
                token.quoted.push_back(false);
            }
        }
    }
    if (inQuotes) {
        error = "A quote (\") is not closed.";
        return false;
    }
    if (inToken) tokens.push_back(std::move(token));
    return true;
}

bool IsOperatorChar(char c) { return c == '=' || c == '<' || c == '>' || c == '!'; }

// Only a to z are folded; any other byte, those of UTF-8 characters included, must be identical.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

const char* OpText(FilterOp op) {
    switch (op) {
        case FilterOp::Equal: return "=";
        case FilterOp::NotEqual: return "!=";
        case FilterOp::Less: return "<";
        case FilterOp::LessEqual: return "<=";
        case FilterOp::Greater: return ">";
        case FilterOp::GreaterEqual: return ">=";
    }
    return "";
}

// Whether a comparison whose cell compared as `sign` (-1, 0, 1) against the value holds.
bool Satisfies(FilterOp op, int sign) {
    switch (op) {
        case FilterOp::Equal: return sign == 0;
        case FilterOp::NotEqual: return sign != 0;
        case FilterOp::Less: return sign < 0;
        case FilterOp::LessEqual: return sign <= 0;
        case FilterOp::Greater: return sign > 0;
        case FilterOp::GreaterEqual: return sign >= 0;
    }
    return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole value that is a number: a sign, digits with a decimal point or comma, an exponent.
bool IsNumberText(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Digits on both sides of the mark count together, so "5.", ".5" and "-1,5e3" pass, while "."
    // and "1e" fail. Only one mark is taken: "1,000.5" stops at the point and fails at the final
    // length test.
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t exponent = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        if (i == exponent) return false;
    }
    return i == text.size();
}

// Whether a cell begins with a number as ReadCellNumber reads it (it reads 0 otherwise).
bool StartsWithNumber(std::string_view cell) {
    // Only the beginning counts, unlike IsNumberText: "100W" and " -.5" pass, "n/a" and an empty
    // cell do not.
    std::size_t i = 0;
    while (i < cell.size() && (IsBlank(cell[i]) || cell[i] == '\v' || cell[i] == '\f')) ++i;
    if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) ++i;
    if (i < cell.size() && (cell[i] == '.' || cell[i] == ',')) ++i;
    return i < cell.size() && IsDigit(cell[i]);
}

// YYYYMMDD or YYYY-MM-DD.
std::optional<long long> ReadFilterDate(std::string_view text) {
    std::string digits(text);
    // Without its dashes 2024-01-31 is 20240131, so one test for eight digits serves both forms.
    // Ten characters with the dashes elsewhere keep their length and fail it.
    if (digits.size() == 10 && digits[4] == '-' && digits[7] == '-')
        digits = digits.substr(0, 4) + digits.substr(5, 2) + digits.substr(8, 2);
    if (digits.size() != 8 || !std::all_of(digits.begin(), digits.end(), IsDigit))
        return std::nullopt;
    return ReadValidDate(digits);
}

// The wildcards of a glob pattern, whose other items are bytes.
constexpr int kAnyOne = -1;  // ?
// Both codes are negative because pattern bytes are stored through unsigned char as 0 to 255.
// Without that cast a byte 0xFF could become -1 and pass for a ?.
constexpr int kAnyRun = -2;  // *

// The length of the character that starts text[at]: a whole UTF-8 character when one starts
// there, otherwise one byte.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const std::size_t more = lead >= 0xF0 && lead <= 0xF4   ? 3
                             : lead >= 0xE0 && lead <= 0xEF ? 2
                             : lead >= 0xC2 && lead <= 0xDF ? 1
                                                            : 0;
    // A character cut off by the end of the text counts as one byte. The result is at least 1,
    // which GlobMatches needs to get ahead at each step.
    if (more == 0 || at + more >= text.size()) return 1;
    for (std::size_t k = 1; k <= more; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 1;
    return more + 1;
}

// Whether `text` as a whole matches `glob`: the usual walk that, at a mismatch, lets the
// last * take one more character.
bool GlobMatches(const std::vector<int>& glob, std::string_view text) {
    std::size_t g = 0, t = 0;
    // Where to resume after a mismatch: the item behind the last * and the text position that *
    // has reached. Earlier stars need no memory, since the last one can take up whatever they
    // would. npos means no * was met yet.
    std::size_t starG = std::string::npos, starT = 0;
    while (t < text.size()) {
        if (g < glob.size() && glob[g] == kAnyRun) {
            starG = ++g;
            starT = t;
        } else if (g < glob.size() && glob[g] == kAnyOne) {
            ++g;
            t += CharacterLength(text, t);
        } else if (g < glob.size() && glob[g] == static_cast<unsigned char>(text[t])) {
            ++g;
            ++t;
        } else if (starG != std::string::npos) {
            // For *ab against "aab", the second a fails against b; the * then takes the first a,
            // the walk restarts at the second one, and ab matches.
            g = starG;
            starT += CharacterLength(text, starT);
            t = starT;
        } else {
            return false;
        }
    }
    while (g < glob.size() && glob[g] == kAnyRun) ++g;
    // The text is used up and trailing stars have been skipped. An item still left wants a
    // character that is not there, so K1? fails on "k1".
    return g == glob.size();
}

// Orders by bytes taken as unsigned, so non-ASCII characters come after z. compare may return any
// number, hence the folding to -1, 0 or 1.
int CompareLowered(std::string_view cell, std::string_view value) {
    const int c = cell.compare(value);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// A NaN would come out as 0, that is as equal, so Holds sorts out such cells before it calls this.
template <class T>
int Sign(T a, T b) { return a < b ? -1 : b < a ? 1 : 0; }

}  // namespace

std::optional<RowFilter> RowFilter::Parse(std::string_view text, const CellTable& table,
                                          const FilterOptions& options, std::string& error) {
    std::vector<Token> tokens;
    if (!Tokenize(text, tokens, error)) return std::nullopt;
    // A text of blanks gives no tokens and thus a filter that passes every row; a single refused
    // term refuses the whole text.
    RowFilter filter;
    for (const Token& token : tokens) {
        std::optional<Term> term = ParseTerm(token.text, token.quoted, table, options, error);
        if (!term) return std::nullopt;
        filter.m_terms.push_back(std::move(*term));
    }
    return filter;
}

std::optional<RowFilter::Term> RowFilter::ParseTerm(std::string_view text,
                                                    const std::vector<bool>& quoted,
                                                    const CellTable& table,
                                                    const FilterOptions& options,
                                                    std::string& error) {
    const std::string shown = "\"" + std::string(text) + "\": ";
    std::size_t at = 0;
    // Stops at the first unquoted operator. A ! counts only with an unquoted = right behind it, so
    // "wow!" stays a plain text and a!b=c has the name a!b.
    while (at < text.size() && (quoted[at] || !IsOperatorChar(text[at]) ||
                                (text[at] == '!' && (at + 1 >= text.size() || text[at + 1] != '=' ||
                                                     quoted[at + 1]))))
        ++at;

    Term term;
    if (at == text.size()) {  // a plain text
        term.kind = TermKind::Contains;
        term.matcher.emplace(text, /*matchCase=*/false, /*wholeText=*/false);
        term.columns = options.textColumns;
        if (term.columns.empty())
            for (int column = table.GetFixedColumnCount(); column < table.GetColumnCount(); ++column)
                term.columns.push_back(column);
        return term;
    }

    const std::string_view name = text.substr(0, at);
    std::size_t valueAt = at + 1;
    // A quoted = is part of the value: FREQ<"=5" is "less than" with the value =5, not "at most
    // 5".
    const auto next = [&](char c) { return valueAt < text.size() && !quoted[valueAt] && text[valueAt] == c; };
    switch (text[at]) {
        // The search above stopped at a ! only because = follows it, so the second character is
        // skipped without another test.
        case '!': term.op = FilterOp::NotEqual, ++valueAt; break;
        case '=': term.op = FilterOp::Equal; break;
        case '<': term.op = next('=') ? (++valueAt, FilterOp::LessEqual) : FilterOp::Less; break;
        default: term.op = next('=') ? (++valueAt, FilterOp::GreaterEqual) : FilterOp::Greater; break;
    }
    if (name.empty()) {
        error = shown + "a field name must come before \"" + OpText(term.op) + "\".";
        return std::nullopt;
    }
    // FREQ=>7 is refused with "=>" named in the message, instead of being read as = with the value
    // >7. A value that begins with an operator character must be quoted.
    if (valueAt < text.size() && !quoted[valueAt] && IsOperatorChar(text[valueAt])) {
        std::size_t end = valueAt;
        while (end < text.size() && !quoted[end] && IsOperatorChar(text[end])) ++end;
        error = shown + "\"" + std::string(text.substr(at, end - at)) +
                "\" is no comparison; use =, !=, <, <=, > or >=.";
        return std::nullopt;
    }
    const std::string_view value = text.substr(valueAt);
    const bool ordering = term.op != FilterOp::Equal && term.op != FilterOp::NotEqual;

    // Forms are asked before the checks below, so a form must itself deal with an empty value or
    // with wildcards, which it receives as plain characters.
    for (const FilterForm& form : options.forms) {
        if (!EqualsIgnoringAsciiCase(form.name, name)) continue;
        std::string why;
        term.test = form.make(term.op, value, why);
        if (!term.test) {
            error = shown + why;
            return std::nullopt;
        }
        term.kind = TermKind::Form;
        return term;
    }

    // The field: a column of the log before the fixed "Line" column of the same name.
    term.column = -1;
    if (table.GetFixedRowCount() > 0) {
        for (int column = 0; column < table.GetColumnCount(); ++column) {
            if (!EqualsIgnoringAsciiCase(table.GetItemTextView(0, column), name)) continue;
            // A fixed column is taken only provisionally. The first column of that name past the
            // fixed ones replaces it and ends the search.
            if (term.column < 0 || column >= table.GetFixedColumnCount()) term.column = column;
            if (column >= table.GetFixedColumnCount()) break;
        }
    }
    if (term.column < 0) {
        error = shown + "this log has no field " + std::string(name) + ".";
        return std::nullopt;
    }
    // = and != go on with an empty value, as they ask whether the field is empty.
    if (value.empty() && ordering) {
        error = shown + "a value must follow \"" + OpText(term.op) + "\".";
        return std::nullopt;
    }

    // K1* becomes the bytes of k and 1, then kAnyRun. A quoted * goes in as an ordinary byte.
    std::vector<int> glob;
    bool wildcards = false;
    for (std::size_t i = valueAt; i < text.size();) {
        if (!quoted[i] && (text[i] == '*' || text[i] == '?')) {
            glob.push_back(text[i] == '*' ? kAnyRun : kAnyOne);
            wildcards = true;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && (quoted[end] || (text[end] != '*' && text[end] != '?'))) ++end;
        for (const char c : LowerCaseText(text.substr(i, end - i)))
            glob.push_back(static_cast<unsigned char>(c));
        i = end;
    }
    // Decided before the field's kind is looked at, so QSO_DATE=2024* compares the cell as text
    // even in a date field.
    if (wildcards) {
        if (ordering) {
            error = shown + "wildcards (* and ?) only go with = and !=.";
            return std::nullopt;
        }
        term.kind = TermKind::Glob;
        term.glob = std::move(glob);
        return term;
    }

    const std::string header = LowerCaseText(table.GetItemTextView(0, term.column));
    const FieldSortKind kind = header.find("date") != std::string::npos
                                   ? FieldSortKind::Date
                                   : ClassifySortField(header);
    // An empty value is compared as text in number and date fields too; otherwise FREQ= would be
    // refused as not being a number.
    if (value.empty() || kind == FieldSortKind::Text) {
        if (ordering) {
            term.kind = TermKind::TextOrder;
            term.lowered = LowerCaseText(value);
        } else {
            term.kind = TermKind::Equals;
            term.matcher.emplace(value, /*matchCase=*/false, /*wholeText=*/true);
        }
        return term;
    }
    const std::string field(table.GetItemTextView(0, term.column));
    if (kind == FieldSortKind::Numeric) {
        // Must come before ReadCellNumber, which reads 0 from a text that is no number: FREQ=abc
        // would otherwise look for 0.
        if (!IsNumberText(value)) {
            error = shown + field + " compares numbers, and \"" + std::string(value) + "\" is not one.";
            return std::nullopt;
        }
        term.kind = TermKind::NumberOrder;
        term.number = ReadCellNumber(value);
        return term;
    }
    const std::optional<long long> day = ReadFilterDate(value);
    if (!day) {
        error = shown + field + " compares dates, and \"" + std::string(value) +
                "\" is not one (YYYYMMDD; for a part of a date, " + std::string(value) + "*).";
        return std::nullopt;
    }
    term.kind = TermKind::DateOrder;
    term.day = *day;
    return term;
}

// The test must not be null, as Holds calls it unchecked.
void RowFilter::AddTest(std::shared_ptr<const RowTest> test) {
    Term term;
    term.kind = TermKind::Form;
    term.test = std::move(test);
    m_terms.push_back(std::move(term));
}

bool RowFilter::Matches(const CellTable& table, int row) {
    for (Term& term : m_terms)
        if (!Holds(term, table, row)) return false;
    return true;
}

bool RowFilter::Holds(Term& term, const CellTable& table, int row) {
    switch (term.kind) {
        case TermKind::Contains:
            for (const int column : term.columns)
                if (term.matcher->Matches(table.GetItemTextView(row, column))) return true;
            return false;
        case TermKind::Equals:
            // Comparing the two truth values turns the answer round for !=: no match and not Equal
            // gives true.
            return term.matcher->Matches(table.GetItemTextView(row, term.column)) ==
                   (term.op == FilterOp::Equal);
        case TermKind::Glob: {
            // The buffer is reused from row to row and overwritten by each glob or text-order
            // test, so nothing may keep a view of it.
            LowerCaseText(table.GetItemTextView(row, term.column), m_buffer);
            return GlobMatches(term.glob, m_buffer) == (term.op == FilterOp::Equal);
        }
        case TermKind::TextOrder: {
            const std::string_view cell = table.GetItemTextView(row, term.column);
            // An empty text sorts before all others and would otherwise pass every < and <=.
            if (cell.empty()) return false;
            LowerCaseText(cell, m_buffer);
            return Satisfies(term.op, CompareLowered(m_buffer, term.lowered));
        }
        case TermKind::NumberOrder: {
            const std::string_view cell = table.GetItemTextView(row, term.column);
            // Without the check at the start, a cell like "n/a" would be read as 0 and pass
            // FREQ<7. As NaN it passes only !=.
            const double number = StartsWithNumber(cell) ? ReadCellNumber(cell) : NAN;
            if (std::isnan(number)) return term.op == FilterOp::NotEqual;
            return Satisfies(term.op, Sign(number, term.number));
        }
        case TermKind::DateOrder: {
            const std::optional<long long> day = ReadValidDate(table.GetItemTextView(row, term.column));
            if (!day) return term.op == FilterOp::NotEqual;
            return Satisfies(term.op, Sign(*day, term.day));
        }
        case TermKind::Form:
            return term.test->Holds(table, row);
    }
    return false;
}

void RowFilter::KeepMatching(const CellTable& table, std::vector<int>& rows) {
    for (Term& term : m_terms) {
        if (rows.empty()) return;
        if (term.kind == TermKind::Contains) {
            KeepContaining(term, table, rows);
            continue;
        }
        // Each term sees only the rows the earlier ones left, and remove_if keeps their order.
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&](int row) { return !Holds(term, table, row); }),
                   rows.end());
    }
}

void RowFilter::KeepContaining(Term& term, const CellTable& table, std::vector<int>& rows) {
    // The loop below skips empty cells, so without this return a row whose searched cells are all
    // empty would be dropped.
    if (term.matcher->Matches({})) return;  // an empty text, which every row holds
    // One flag per position in rows, not per row number. A row once found is not tested again in
    // later columns.
    std::vector<char> found(rows.size(), 0);
    for (const int column : term.columns) {
        if (column < 0 || column >= table.GetColumnCount()) continue;
        const CellTable::ColumnTexts texts = table.GetColumnTexts(column);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!found[i] && !texts.IsEmpty(rows[i]))
                found[i] = term.matcher->Matches(texts[rows[i]]);
    }
    // Packs the list in place: kept never overtakes i, so no unread entry is overwritten. Rows 4,
    // 7, 9 with flags 1, 0, 1 become 4, 9.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (found[i]) rows[kept++] = rows[i];
    rows.resize(kept);
}

std::vector<int> MatchingRows(const CellTable& table, const RowFilter& filter, int firstRow,
                              int endRow, const std::atomic<bool>* stop) {
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, table.GetRowCount());
    if (endRow <= firstRow) return {};
    constexpr int kRowsPerBlock = 16384;
    // Rounds up: 40000 rows give 56383 / 16384 = 3 blocks, the last with 7232 rows.
    const std::size_t blocks =
        static_cast<std::size_t>((endRow - firstRow + kRowsPerBlock - 1) / kRowsPerBlock);
    // Each block writes only its own slot, so no lock is needed, and joining the slots by block
    // number restores row order however the threads finished.
    std::vector<std::vector<int>> found(blocks);
    // The copies have their own buffers but share the form tests through their pointers, which is
    // why a RowTest must bear calls from several threads.
    std::vector<RowFilter> filters(ParallelThreadCount(blocks), filter);
    ParallelFor(blocks, [&](std::size_t block, unsigned worker) {
        // Relaxed order is enough, as the flag announces no other data. A skipped block leaves its
        // slot empty; one already running finishes.
        if (stop && stop->load(std::memory_order_relaxed)) return;
        const int begin = firstRow + static_cast<int>(block) * kRowsPerBlock;
        const int end = std::min(endRow, begin + kRowsPerBlock);
        std::vector<int>& rows = found[block];
        rows.resize(static_cast<std::size_t>(end - begin));
        // Starts from every row number of the block, which KeepMatching then narrows.
        std::iota(rows.begin(), rows.end(), begin);
        filters[worker].KeepMatching(table, rows);
    });
    std::vector<int> rows;
    std::size_t total = 0;
    for (const auto& part : found) total += part.size();
    rows.reserve(total);
    for (const auto& part : found) rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}
