#include "table/FindText.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "base/ParallelFor.h"

namespace {

// Rows are searched in blocks, a column at a time within a block: the cells of a column lie
// side by side, those of a row do not. A block is small enough that a match near the start
// is found at once.
constexpr int kBlockRows = 8192;

// Which table row a row of the walk is: every row as it stands, or the rows of a view.
struct EveryRow {
    int rows;
    int Count() const { return rows; }
    int operator()(int row) const { return row; }
};
struct ViewRows {
    const RowView* view;
    int rows;
    int Count() const { return rows; }
    int operator()(int position) const { return view->TableRow(position); }
};

// The first row of `rows` (walked from `from` by `step`, up to `end`, not included) whose cell
// of the column matches; `end` when none does. Whether a cell is empty is known without
// looking at its text; the filled rows are gathered first, without a branch for each row,
// since empty and filled cells follow each other without a pattern a processor could learn.
template <class Rows>
int FirstMatchInColumn(const CellTable::ColumnTexts& texts, const Rows& tableRow,
                       TextMatcher& matcher, bool emptyMatches, int from, int end, int step) {
    if (emptyMatches) {
        for (int r = from; r != end; r += step)
            if (texts.IsEmpty(tableRow(r)) || matcher.Matches(texts[tableRow(r)]))
                return r;
        return end;
    }
    int filled[kBlockRows];
    int count = 0;
    for (int r = from; r != end; r += step) {
        filled[count] = r;
        count += !texts.IsEmpty(tableRow(r));
    }
    for (int i = 0; i < count; ++i)
        if (matcher.Matches(texts[tableRow(filled[i])]))
            return filled[i];
    return end;
}

// FindInRows over the rows of `rows`.
template <class Rows>
std::optional<FoundCell> FindInRowsOf(const CellTable& table, const Rows& rows,
                                      TextMatcher& matcher, int first, int last, bool upward) {
    first = std::max(first, 0);
    last = std::min(last, rows.Count() - 1);
    const int columns = table.GetColumnCount();
    if (first > last || columns == 0)
        return std::nullopt;
    const bool emptyMatches = matcher.Matches({});  // most cells of a log are empty
    const int step = upward ? -1 : 1;
    // `from`, then towards `to`, a block at a time.
    const int from = upward ? last : first;
    const int to = upward ? first : last;
    for (int blockStart = from; (to - blockStart) * step >= 0; blockStart += step * kBlockRows) {
        // One past the last row to look at in this block; after a match in one column, the
        // later columns need look only at the rows before it.
        int blockEnd = blockStart + step * std::min(kBlockRows, (to - blockStart) * step + 1);
        FoundCell found;
        for (int c = 0; c < columns; ++c) {
            const int r = FirstMatchInColumn(table.GetColumnTexts(c), rows, matcher,
                                             emptyMatches, blockStart, blockEnd, step);
            if (r != blockEnd) {
                found = {r, c};
                blockEnd = r;
            }
        }
        if (found.row >= 0)
            return found;
    }
    return std::nullopt;
}

// Rows `first` to `last` as FindInRows walks them, in parts of one block: the first part on
// the calling thread, so that a text that occurs often is found without starting a thread;
// the others side by side. The match is the one of the earliest part in the walk that has
// one; parts after a part with a match are passed over.
template <class Rows>
std::optional<FoundCell> SearchRows(const CellTable& table, const Rows& rows, TextMatcher& matcher,
                                    int first, int last, bool upward) {
    first = std::max(first, 0);
    last = std::min(last, rows.Count() - 1);
    if (first > last)
        return std::nullopt;
    const std::size_t count = static_cast<std::size_t>(last - first) + 1;
    const std::size_t parts = (count + kBlockRows - 1) / kBlockRows;
    // The rows of part `part`, as the walk meets them.
    const auto search = [&](std::size_t part, TextMatcher& partMatcher) {
        const int begin = static_cast<int>(part * kBlockRows);
        const int end = static_cast<int>(std::min(count, (part + 1) * kBlockRows)) - 1;
        return upward ? FindInRowsOf(table, rows, partMatcher, last - end, last - begin, true)
                      : FindInRowsOf(table, rows, partMatcher, first + begin, first + end, false);
    };
    if (auto found = search(0, matcher); found || parts == 1)
        return found;

    std::vector<TextMatcher> matchers(ParallelThreadCount(parts - 1), matcher);
    std::vector<std::optional<FoundCell>> found(parts);
    std::atomic<std::size_t> earliest{parts};
    ParallelFor(parts - 1, [&](std::size_t item, unsigned worker) {
        const std::size_t part = item + 1;
        if (part > earliest.load())
            return;
        found[part] = search(part, matchers[worker]);
        if (!found[part])
            return;
        std::size_t current = earliest.load();
        while (part < current && !earliest.compare_exchange_weak(current, part)) {
        }
    });
    return earliest < parts ? found[earliest] : std::nullopt;
}

}  // namespace

std::string_view RequestText(const FindRequest& request) {
    const std::string_view text = request.text;
    return text.substr(0, text.find('\0'));
}

std::optional<FoundCell> FindInRows(const CellTable& table, TextMatcher& matcher, int first,
                                    int last, bool upward) {
    return FindInRowsOf(table, EveryRow{table.GetRowCount()}, matcher, first, last, upward);
}

namespace {

template <class Rows>
std::optional<FoundCell> FindNextOf(const CellTable& table, const Rows& shown,
                                    const FindRequest& request, std::string& findText,
                                    std::int32_t& findRow) {
    // A new text starts again below the header.
    const std::string_view text = RequestText(request);
    if (text != findText)
        findRow = 0;
    findText = std::string(text);

    // The search text is typed against what the grid shows.
    TextMatcher matcher(text, (request.flags & MatchCase) != 0,
                        (request.flags & MatchWholeWord) != 0, TextMatcher::Cells::AsShown);
    const int rows = shown.Count();
    std::optional<FoundCell> found;
    if (request.flags & SearchUp) {
        // Upwards from above the find row, or from the last row when the find row lies past
        // it (a shorter log was loaded since); never into the header.
        found = SearchRows(table, shown, matcher, 1, std::min(findRow - 1, rows - 1), true);
    } else {
        // A downward search continues from the top after a match in the last row.
        if (findRow >= rows - 1)
            findRow = 0;
        found = SearchRows(table, shown, matcher, findRow + 1, rows - 1, false);
    }
    if (found)
        findRow = found->row;
    return found;
}

}  // namespace

std::optional<FoundCell> FindNext(const CellTable& table, const FindRequest& request,
                                  std::string& findText, std::int32_t& findRow) {
    return FindNextOf(table, EveryRow{table.GetRowCount()}, request, findText, findRow);
}

std::optional<FoundCell> FindNext(const CellTable& table, const RowView& view,
                                  const FindRequest& request, std::string& findText,
                                  std::int32_t& findRow) {
    if (view.ShowsAllRows() || !view.ShowsRowsOf(table))
        return FindNext(table, request, findText, findRow);
    return FindNextOf(table, ViewRows{&view, view.Count(table)}, request, findText, findRow);
}
