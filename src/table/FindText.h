// Finding a text in the cells of a table: the request the Find dialog sends, the walk over a
// range of rows, and one search step that keeps the search position between requests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "table/CellTable.h"
#include "table/RowView.h"
#include "table/TextMatcher.h"

// The option flags of a find request. Value 1 is never set; all other bits are 0.
constexpr std::uint32_t MatchWholeWord = 2;  // a cell matches when its whole text equals the
                                             // search text, otherwise when it holds it
constexpr std::uint32_t MatchCase = 4;       // otherwise both are compared lower-cased
constexpr std::uint32_t SearchUp = 8;        // otherwise downwards

// A find request: the option flags and the bytes of the search text.
struct FindRequest {
    std::uint32_t flags = 0;
    std::string text;
};

// The request's search text: its text up to the first zero byte.
std::string_view RequestText(const FindRequest& request);

struct FoundCell {
    int row = -1;
    int column = -1;
};

// The first matching cell of rows `first` to `last` (both included, cut to the table) in the
// order of the walk: downwards from `first`, or upwards from `last`; within a row from column
// 0 on. Nothing when no cell matches. A function of a range, so that ranges can be searched
// side by side.
std::optional<FoundCell> FindInRows(const CellTable& table, TextMatcher& matcher, int first,
                                    int last, bool upward);

// One find request against `table`. `findText` is the last search text and `findRow` the row
// after which the next downward search continues (before which an upward one does):
//  - a request text other than `findText` (compared exactly) sets `findRow` to 0, and the
//    request text becomes `findText`;
//  - downwards, a `findRow` at or past the last row starts again from the top; upwards, a
//    `findRow` past the last row starts from the last row;
//  - the walk covers rows `findRow` + 1 to the last (upwards `findRow` - 1 to 1), every
//    column of each, the fixed ones included;
//  - the first match becomes `findRow`. Without one, `findRow` keeps what the first two
//    rules left.
std::optional<FoundCell> FindNext(const CellTable& table, const FindRequest& request,
                                  std::string& findText, std::int32_t& findRow);
// The same over the rows a view shows (a view that does not fit the table shows every row):
// rows here, `findRow` and the row found included, are positions of the view.
std::optional<FoundCell> FindNext(const CellTable& table, const RowView& view,
                                  const FindRequest& request, std::string& findText,
                                  std::int32_t& findRow);
