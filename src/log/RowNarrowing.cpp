/*
 * Turns a narrowing into the list of table rows that pass it. The filter text is parsed into one
 * RowFilter, the named row tests are added to that same filter, and MatchingRows then judges the
 * rows after the fixed ones in a single search.
 */
#include "log/RowNarrowing.h"

#include <algorithm>

#include "check/CountFilters.h"
#include "validate/DuplicateFilter.h"

bool RowNarrowing::NarrowsNothing() const {
    return tests.empty() &&
           std::all_of(filterText.begin(), filterText.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

FilterOptions LogFilterOptions(const CellTable& table, std::vector<int> textColumns) {
    FilterOptions options;
    options.textColumns = std::move(textColumns);
    options.forms = CountFilterForms(table);
    options.forms.push_back(DuplicateFilterForm(table));
    return options;
}

NarrowedRows NarrowRows(const CellTable& table, const RowNarrowing& narrowing,
                        const std::atomic<bool>* stop) {
    NarrowedRows result;
    result.shapeVersion = table.ShapeVersion();
    if (narrowing.NarrowsNothing()) {
        result.all = true;
        return result;
    }
    std::optional<RowFilter> filter = RowFilter::Parse(
        narrowing.filterText, table, LogFilterOptions(table, narrowing.textColumns), result.error);
    // A text that does not parse ends the work here: the row tests are not tried, and rows stays
    // empty with all still false.
    if (!filter) return result;
    for (const auto& [name, test] : narrowing.tests) filter->AddTest(test);
    result.rows = MatchingRows(table, *filter, table.GetFixedRowCount(), table.GetRowCount(), stop);
    return result;
}
