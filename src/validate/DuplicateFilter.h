// The filter form "dupes" (table/RowFilter.h) that leaves out the duplicate QSOs, for the
// export of a filtered view and the filter bar:
//
//   dupes=no    every record but the duplicates (a kept record stays: the log keeps each QSO once)
//   dupes=yes   only the duplicates; != turns either round
//
// Duplicates are found as the validation finds them (DuplicateRule's defaults), once, when a
// filter with the form is parsed; its test is of the table as it was then.
#pragma once

#include "table/RowFilter.h"

class CellTable;

// The form for `table`, which must outlive the filters parsed with it.
FilterForm DuplicateFilterForm(const CellTable& table);
