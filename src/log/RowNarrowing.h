// Which of the log's rows the QSO grid shows: those that every source of a narrowing lets
// through. The sources are composed here, in one place, so that they combine (each must
// hold) instead of replacing each other:
//   the filter text  the filter bar's (table/RowFilter.h); a chart's click writes its filter
//                    there, so the bar shows and edits it. Plain texts are looked for in the
//                    columns given (the shown ones, or the one the bar chose)
//   row tests        narrowings of other kinds, kept by name ("only rows with problems")
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "table/RowFilter.h"

struct RowNarrowing {
    std::string filterText;
    std::vector<int> textColumns;  // empty: every column but the fixed ones
    std::map<std::string, std::shared_ptr<const RowTest>> tests;

    // Nothing narrows: a blank filter text and no test.
    bool NarrowsNothing() const;
};

// What every filter text of a log is parsed with, the filter bar's and tallyscope-cli export
// --where alike: the log's fields, the forms of the counts' filters (qso_band) and the
// duplicates' (dupes=no). `table` must outlive the filters parsed with them.
FilterOptions LogFilterOptions(const CellTable& table, std::vector<int> textColumns = {});

struct NarrowedRows {
    bool all = false;            // nothing narrows: every row
    std::vector<int> rows;       // otherwise the table rows shown, in the table's order
    std::uint64_t shapeVersion = 0;  // the table's (CellTable::ShapeVersion) they were found in
    std::string error;           // a filter text that is no filter: why (and no rows)
};

// The rows `narrowing` lets through `table`, judged on the pool; `stop`, when given, is asked
// between blocks of rows (a newer narrowing that supersedes this one), and a stopped search
// comes back incomplete.
NarrowedRows NarrowRows(const CellTable& table, const RowNarrowing& narrowing,
                        const std::atomic<bool>* stop = nullptr);
