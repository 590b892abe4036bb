#include "table/FieldSort.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/CellNumbers.h"
#include "table/RowView.h"
#include "table/TextCase.h"

namespace {

int Sign(long long difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

// ---- Dates ------------------------------------------------------------------------------

struct CellDate {
    bool isShort = false;  // fewer than 8 characters: equal to every cell
    bool valid = false;
    long long day = 0;  // days from 30 December 1899 (day 0); valid dates only
};

bool IsLeapYear(long long year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(long long year, long long month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1 January 1970 in the proleptic Gregorian calendar, for any year.
long long DaysFromCivil(long long year, long long month, long long day) {
    year -= month <= 2;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

constexpr long long kDaysFrom1899To1970 = 25569;

// Year from characters 1-4, month from 5-6, day from 7-8, each read as atol reads it.
CellDate ReadCellDate(std::string_view text) {
    CellDate date;
    if (text.size() < 8) {
        date.isShort = true;
        return date;
    }
    const long long year = ReadInteger(text.substr(0, 4));
    const long long month = ReadInteger(text.substr(4, 2));
    const long long day = ReadInteger(text.substr(6, 2));
    date.valid = year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                 day <= DaysInMonth(year, month);
    if (date.valid) date.day = DaysFromCivil(year, month, day) + kDaysFrom1899To1970;
    return date;
}

// ---- Sort keys ------------------------------------------------------------------------------
// Each cell of the sort column is read once per sort into a key whose order is the order of
// its comparison, so the rows are sorted by comparing keys.

struct OrderKey {
    std::uint64_t order;
    int row;
};

// Doubles as unsigned integers in numeric order: NaN lowest, -0 equal to +0.
std::uint64_t NumberOrder(double value) {
    if (std::isnan(value)) return 0;
    if (value == 0) value = 0;  // -0 becomes +0
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits >> 63 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// Short texts lowest (they equal every cell, so any place is right; keeping them together
// leaves the other rows in order among themselves), then invalid dates, then valid dates by
// day. The day range of 4-digit years fits 32 bits with room to spare.
std::uint64_t DateOrder(const CellDate& date) {
    if (date.isShort) return 0;
    if (!date.valid) return std::uint64_t{1} << 32;
    return (std::uint64_t{2} << 32) + static_cast<std::uint64_t>(date.day + (1LL << 31));
}

struct TextKey {
    std::uint64_t prefix;  // the first 8 bytes, big-endian, zero-padded: decides most pairs
    std::string_view text;
    int row;
};

std::uint64_t TextPrefix(std::string_view text) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        prefix <<= 8;
        if (i < text.size()) prefix |= static_cast<unsigned char>(text[i]);
    }
    return prefix;
}

bool TextKeyLess(const TextKey& a, const TextKey& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    // The same first 8 bytes: a text of at most 8 bytes begins the other.
    if (a.text.size() <= 8 || b.text.size() <= 8) return a.text.size() < b.text.size();
    return a.text.substr(8) < b.text.substr(8);
}

bool OrderKeyLess(const OrderKey& a, const OrderKey& b) { return a.order < b.order; }

// Puts the keys in the order `before`. A second press on the sort column finds them in the
// opposite order, and then reversing them is enough.
template <class Key, class Before>
void OrderKeys(std::vector<Key>& keys, Before before) {
    const auto after = [&before](const Key& a, const Key& b) { return before(b, a); };
    if (std::adjacent_find(keys.begin(), keys.end(), after) == keys.end()) return;
    if (std::adjacent_find(keys.begin(), keys.end(), before) == keys.end())
        std::reverse(keys.begin(), keys.end());
    else
        MergeSort(keys, before);
}

template <class Key, class Less>
std::vector<int> SortedRows(std::vector<Key>& keys, Less less, bool ascending) {
    if (ascending)
        OrderKeys(keys, less);
    else
        OrderKeys(keys, [less](const Key& a, const Key& b) { return less(b, a); });
    std::vector<int> rows;
    rows.reserve(keys.size());
    for (const Key& key : keys) rows.push_back(key.row);
    return rows;
}

// The texts of the sort column from `firstRow` on, gathered in a pass of their own: after a
// sort the rows no longer lie in the order their texts are stored, and a tight loop lets the
// processor fetch many of them at once.
std::vector<std::string_view> ColumnTexts(const CellTable& table, int column, int firstRow) {
    std::vector<std::string_view> texts;
    texts.reserve(static_cast<std::size_t>(table.GetRowCount() - firstRow));
    for (int row = firstRow; row < table.GetRowCount(); ++row)
        texts.push_back(table.GetItemTextView(row, column));
    return texts;
}

std::vector<int> SortedRows(const CellTable& table, FieldSortKind kind, int column, int firstRow,
                            bool ascending) {
    const std::vector<std::string_view> texts = ColumnTexts(table, column, firstRow);
    const std::size_t count = texts.size();
    constexpr std::size_t kAhead = 16;  // texts fetched ahead of the one being read
    if (kind == FieldSortKind::Text) {
        std::vector<TextKey> keys(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (i + kAhead < count) __builtin_prefetch(texts[i + kAhead].data());
            keys[i] = {TextPrefix(texts[i]), texts[i], firstRow + static_cast<int>(i)};
        }
        return SortedRows(keys, TextKeyLess, ascending);
    }
    std::vector<OrderKey> keys(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) __builtin_prefetch(texts[i + kAhead].data());
        const std::uint64_t order = kind == FieldSortKind::Numeric
                                        ? NumberOrder(ReadCellNumber(texts[i]))
                                        : DateOrder(ReadCellDate(texts[i]));
        keys[i] = {order, firstRow + static_cast<int>(i)};
    }
    return SortedRows(keys, OrderKeyLess, ascending);
}

// The direction rule of a sort: only the current sort column keeps the direction asked for.
bool SortColumn(CellTable& table, FieldSortKind kind, int column, bool ascending, RowView* view) {
    if (column != table.GetSortColumn()) ascending = true;
    return SortRows(table, kind, column, ascending, view);
}

}  // namespace

FieldSortKind ClassifySortField(std::string_view header) {
    for (std::string_view fragment : {"freq", "qso", "rst", "points", "zone"})
        if (header.find(fragment) != std::string_view::npos) return FieldSortKind::Numeric;
    // After the numeric fragments, so QSO_DATE sorts as a number (right for 8-digit dates).
    if (header.find("date") != std::string_view::npos) return FieldSortKind::Date;
    // The header is looked for inside the list, so any piece of it ("ant", "x") counts.
    if (!header.empty() && NumericFieldList.find(header) != std::string_view::npos)
        return FieldSortKind::Numeric;
    if (header == "line") return FieldSortKind::Numeric;
    return FieldSortKind::Text;
}

int CompareCellText(SortCell first, SortCell second) {
    if (!first || !second) return 0;
    const int result = first->compare(*second);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

// A NaN ("nan" reads as one) is neither less than, equal to nor greater than anything, so a
// plain comparison would call it greater than every number and every number greater than it.
int CompareCellNumber(SortCell first, SortCell second) {
    if (!first || !second) return 0;
    const double a = ReadCellNumber(*first);
    const double b = ReadCellNumber(*second);
    if (std::isnan(a) || std::isnan(b)) return std::isnan(b) - std::isnan(a);
    return a < b ? -1 : a == b ? 0 : 1;
}

// Invalid dates order before every valid date, also before those up to 30 December 1899.
// Reading an invalid date as day 0 would put it after earlier valid dates, and both after and
// before 30 December 1899 itself (day 0 too), which no sort can honour; from 31 December 1899
// on both rules agree. A short text still equals everything, so the order is not consistent
// there: the row sort copes (see DateOrder).
int CompareCellDate(SortCell first, SortCell second) {
    if (!first || !second) return 0;
    const CellDate a = ReadCellDate(*first);
    const CellDate b = ReadCellDate(*second);
    if (a.isShort || b.isShort) return 0;
    if (a.valid && b.valid) return Sign(a.day - b.day);
    return static_cast<int>(a.valid) - static_cast<int>(b.valid);
}

std::optional<long long> ReadValidDate(std::string_view text) {
    const CellDate date = ReadCellDate(text);
    if (!date.valid) return std::nullopt;
    return date.day;
}

bool SortRows(CellTable& table, FieldSortKind kind, int column, bool ascending, RowView* view) {
    if (column < 0 || column >= table.GetColumnCount()) return false;
    table.SetSortColumn(column);
    table.SetSortAscending(ascending);
    const int firstRow = std::min(table.GetFixedRowCount(), table.GetRowCount());
    if (table.GetRowCount() - firstRow < 2) return true;
    const std::vector<int> order = SortedRows(table, kind, column, firstRow, ascending);
    if (!table.ReorderRows(order)) return false;
    if (view) view->Reordered(order);
    return true;
}

bool SortByField(CellTable& table, int column, bool ascending, RowView* view) {
    const std::string header =
        table.GetFixedRowCount() > 0 ? LowerCaseText(table.GetItemTextView(0, column)) : "";
    return SortColumn(table, ClassifySortField(header), column, ascending, view);
}

bool SortOnHeaderPress(CellTable& table, int row, int column, RowView* view) {
    if (!table.IsValid(row, column) || row >= table.GetFixedRowCount()) return false;
    const std::string header = LowerCaseText(table.GetItemTextView(row, column));
    const bool ascending =
        column == table.GetSortColumn() ? !table.GetSortAscending() : true;
    return SortColumn(table, ClassifySortField(header), column, ascending, view);
}
