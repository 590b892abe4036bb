// Which rows of a log table a filter text lets through: the filter bar's text and
// `tallyscope-cli export --where`. A filter is a few terms separated by blanks, and a row
// passes when every term holds:
//
//   k1abc              a text the row holds in one of the searched columns
//   "john smith"       quotes keep blanks, = < > ! and wildcards inside one plain text
//   CALL=K1*           the field's whole text, * for any run of characters, ? for one
//   BAND=20M           = and != without wildcards: the whole text
//   QSO_DATE>=20240101 = != < <= > >= compare numbers in fields that sort as numbers, dates
//   FREQ<7.3           (YYYYMMDD or YYYY-MM-DD) in fields whose name holds DATE, texts in
//                      the others
//   COMMENT=           an empty value: the field is empty (!= : it is not)
//
// Texts compare as Find compares them without Match Case: both lower-cased under the user's
// locale. Field names are those of row 0, in any letter case. A cell that is empty, or that
// is not a number or a date where the field compares those, never satisfies a comparison
// but for != (it is not equal to the value).
//
// Forms the log's fields do not give (the duplicate finder's "dupes=no") come in as
// FilterForms: a name with a test of its own, which takes precedence over a field of that
// name.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/CellTable.h"
#include "table/TextMatcher.h"

enum class FilterOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// A test of a row that a FilterForm makes. Called from several threads at once.
class RowTest {
public:
    virtual ~RowTest() = default;
    virtual bool Holds(const CellTable& table, int row) const = 0;
};

struct FilterForm {
    std::string name;  // as typed before the comparison, in any letter case
    // The test for `op` and `value`; null, with the reason in `error`, for a term it refuses.
    std::function<std::shared_ptr<const RowTest>(FilterOp op, std::string_view value,
                                                 std::string& error)>
        make;
};

struct FilterOptions {
    // The columns a plain text is looked for in (the shown ones, or the one chosen); empty:
    // every column but the fixed ones.
    std::vector<int> textColumns;
    std::vector<FilterForm> forms;
};

class RowFilter {
public:
    // No terms: every row passes.
    RowFilter() = default;

    // The filter `text` asks for over `table`, whose row 0 names the fields; nothing, with
    // the reason in words in `error`, for a text that is not a filter.
    static std::optional<RowFilter> Parse(std::string_view text, const CellTable& table,
                                          const FilterOptions& options, std::string& error);

    bool IsEmpty() const { return m_terms.empty(); }
    // One more term: rows must pass `test` too.
    void AddTest(std::shared_ptr<const RowTest> test);

    // Not thread-safe (the matchers' buffers): one filter per thread; copies are cheap.
    bool Matches(const CellTable& table, int row);
    // Keeps of `rows` those the filter passes, in their order: term after term, a plain text
    // column after column, which walks the cells as they are stored.
    void KeepMatching(const CellTable& table, std::vector<int>& rows);

private:
    enum class TermKind {
        Contains,     // a plain text in any of `columns`
        Equals,       // = or != : the whole text, case aside
        Glob,         // = or != with wildcards
        TextOrder,    // < <= > >= on the lower-cased texts
        NumberOrder,  // any comparison of numbers
        DateOrder,    // any comparison of days
        Form,         // a FilterForm's test
    };
    struct Term {
        TermKind kind = TermKind::Contains;
        FilterOp op = FilterOp::Equal;
        int column = -1;
        std::vector<int> columns;              // Contains
        std::optional<TextMatcher> matcher;    // Contains, Equals
        std::vector<int> glob;                 // Glob: lower-cased bytes and wildcards
        std::string lowered;                   // TextOrder: the value lower-cased
        double number = 0;                     // NumberOrder
        long long day = 0;                     // DateOrder
        std::shared_ptr<const RowTest> test;   // Form
    };
    static std::optional<Term> ParseTerm(std::string_view text, const std::vector<bool>& quoted,
                                         const CellTable& table, const FilterOptions& options,
                                         std::string& error);
    bool Holds(Term& term, const CellTable& table, int row);
    void KeepContaining(Term& term, const CellTable& table, std::vector<int>& rows);

    std::vector<Term> m_terms;
    std::string m_buffer;  // a cell lower-cased
};

// The rows of [firstRow, endRow) that `filter` passes, in order, judged on pool threads.
// With `stop`, a block that starts once it is true is skipped: what comes back then is
// incomplete, for a caller that no longer wants it.
std::vector<int> MatchingRows(const CellTable& table, const RowFilter& filter, int firstRow,
                              int endRow, const std::atomic<bool>* stop = nullptr);
