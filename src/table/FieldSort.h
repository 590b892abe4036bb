// Sorting the rows of a grid by one column, with a comparison chosen from the column's ADIF
// field name: quantities compare as numbers, dates as calendar dates, the rest as text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "table/CellTable.h"

class RowView;

enum class FieldSortKind { Text, Numeric, Date };

// Lower-case names of the fields that sort as numbers, each with a blank on either side.
inline constexpr std::string_view NumericFieldList =
    " age a_index ant_az ant_el cqz distance freq freq_rx ituz k_index max_bursts my_cq_zone "
    "my_itu_zone nr_bursts nr_pings rx_pwr sfi srx stx ten_ten tx_pwr ";

// The kind of comparison for a column, from its lower-cased header text.
FieldSortKind ClassifySortField(std::string_view header);

// A cell as the comparisons see it: its text, or nothing when the cell is absent.
using SortCell = std::optional<std::string_view>;

// Each returns -1 when the first cell orders before the second, 0 when they are equal and 1
// otherwise; an absent cell is equal to every cell.
//
// Texts compare byte by byte, case-sensitive, without collation.
int CompareCellText(SortCell first, SortCell second);
// As numbers read with ReadCellNumber. A text that reads as NaN is not a number: it orders
// before every number and equals every other NaN, so that the order stays consistent.
int CompareCellNumber(SortCell first, SortCell second);
// As dates YYYYMMDD (characters after the eighth ignored). A text shorter than 8 equals every
// cell. An invalid date (month not 1-12, day not in its month) orders before every valid date
// and equals every other invalid one.
int CompareCellDate(SortCell first, SortCell second);

// The day number of a date YYYYMMDD (characters after the eighth ignored), in the order of
// CompareCellDate; nothing for a text shorter than 8 or an invalid date.
std::optional<long long> ReadValidDate(std::string_view text);

// The grid's row sort: records `column` and `ascending` as the sort state, then reorders the
// rows below the fixed rows (whole rows: texts, colours, heights) by the cells of `column`
// with the comparison of `kind`. Ascending puts a row first when its cell compares below the
// other's; descending the reverse. Rows that compare equal keep their order, except when the
// rows stood in the opposite order (a second press), which is simply reversed. Date texts
// shorter than 8 characters, equal to every cell, go first (last when descending), so the
// other rows stay in order among themselves. False (nothing changes) for an invalid column.
// A row view of the table, when given, shows the same rows afterwards, in their new order.
bool SortRows(CellTable& table, FieldSortKind kind, int column, bool ascending,
              RowView* view = nullptr);

// Sorts `column` with the comparison its header (row 0) asks for. The direction is
// `ascending` when the column is the current sort column, otherwise ascending.
bool SortByField(CellTable& table, int column, bool ascending, RowView* view = nullptr);

// What a press on header cell (row, column) of a grid that sorts on header presses does to
// its table, when the cell is a valid cell of a fixed row: the header text, lower-cased,
// chooses the comparison; the same column again reverses the direction, another column
// sorts ascending; `view`, when given, keeps showing the same rows. True when it sorted; the
// grid then clears its selection and focus cell and repaints.
bool SortOnHeaderPress(CellTable& table, int row, int column, RowView* view = nullptr);

// A merge sort that is safe whatever `before` answers: it always ends, stays within the
// items and leaves a permutation of them. When `before` is a strict weak order the result is
// sorted and stable. before(a, b): a must come before b.
template <class T, class Before>
void MergeSort(std::vector<T>& items, Before before) {
    const std::size_t n = items.size();
    if (n < 2) return;
    constexpr std::size_t kRun = 16;  // short runs by guarded insertion first
    for (std::size_t lo = 0; lo < n; lo += kRun) {
        const std::size_t hi = std::min(lo + kRun, n);
        for (std::size_t i = lo + 1; i < hi; ++i) {
            T item = std::move(items[i]);
            std::size_t j = i;
            for (; j > lo && before(item, items[j - 1]); --j) items[j] = std::move(items[j - 1]);
            items[j] = std::move(item);
        }
    }
    if (n <= kRun) return;
    std::vector<T> scratch(n);
    T* from = items.data();
    T* to = scratch.data();
    for (std::size_t width = kRun; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n);
            const std::size_t hi = std::min(lo + 2 * width, n);
            std::size_t i = lo, j = mid, k = lo;
            if (mid < hi && before(from[mid], from[mid - 1])) {  // else already in order
                while (i < mid && j < hi) {  // without branches: the answers are random
                    const bool right = before(from[j], from[i]);
                    to[k++] = *(right ? &from[j] : &from[i]);
                    j += right;
                    i += !right;
                }
            }
            while (i < mid) to[k++] = from[i++];
            while (j < hi) to[k++] = from[j++];
        }
        std::swap(from, to);
    }
    if (from != items.data()) std::copy(from, from + n, items.data());
}
