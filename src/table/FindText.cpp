#include "table/FindText.h"

#include <algorithm>

namespace {

// Rows are searched in blocks, a column at a time within a block: the cells of a column lie
// side by side, those of a row do not. A block is small enough that a match near the start
// is found at once.
constexpr int kBlockRows = 2048;

}  // namespace

std::string_view RequestText(const FindRequest& request) {
    const std::string_view text = request.text;
    return text.substr(0, text.find('\0'));
}

std::optional<FoundCell> FindInRows(const CellTable& table, TextMatcher& matcher, int first,
                                    int last, bool upward) {
    first = std::max(first, 0);
    last = std::min(last, table.GetRowCount() - 1);
    const int columns = table.GetColumnCount();
    if (first > last || columns == 0)
        return std::nullopt;
    if (!upward) {
        for (int blockStart = first; blockStart <= last; blockStart += kBlockRows) {
            // Rows at or below a match found in an earlier column need no look.
            int end = std::min(last + 1, blockStart + kBlockRows);
            FoundCell found;
            for (int c = 0; c < columns; ++c) {
                for (int r = blockStart; r < end; ++r) {
                    if (matcher.Matches(table.GetItemTextView(r, c))) {
                        found = {r, c};
                        end = r;
                        break;
                    }
                }
            }
            if (found.row >= 0)
                return found;
        }
        return std::nullopt;
    }
    for (int blockEnd = last; blockEnd >= first; blockEnd -= kBlockRows) {
        int start = std::max(first, blockEnd - kBlockRows + 1);
        FoundCell found;
        for (int c = 0; c < columns; ++c) {
            for (int r = blockEnd; r >= start; --r) {
                if (matcher.Matches(table.GetItemTextView(r, c))) {
                    found = {r, c};
                    start = r + 1;
                    break;
                }
            }
        }
        if (found.row >= 0)
            return found;
    }
    return std::nullopt;
}

std::optional<FoundCell> FindNext(const CellTable& table, const FindRequest& request,
                                  std::string& findText, std::int32_t& findRow) {
    // A new text starts again below the header.
    const std::string_view text = RequestText(request);
    if (text != findText)
        findRow = 0;
    findText = std::string(text);

    TextMatcher matcher(text, (request.flags & MatchCase) != 0,
                        (request.flags & MatchWholeWord) != 0);
    const int rows = table.GetRowCount();
    std::optional<FoundCell> found;
    if (request.flags & SearchUp) {
        // Upwards from above the find row, or from the last row when the find row lies past
        // it (a shorter log was loaded since); never into the header.
        found = FindInRows(table, matcher, 1, std::min(findRow - 1, rows - 1), true);
    } else {
        // A downward search continues from the top after a match in the last row.
        if (findRow >= rows - 1)
            findRow = 0;
        found = FindInRows(table, matcher, findRow + 1, rows - 1, false);
    }
    if (found)
        findRow = found->row;
    return found;
}
