// A set of rules that a validation runs over a table: the ADIF standard's (AdifRuleSet), and
// beside it what comes as data or code of its own (a service's profile, the duplicates).
//
// A validation prepares each set once for the table, then hands it blocks of rows on several
// threads at once, each block to one worker; the table is read-locked throughout and does not
// change. Describe and Value may be called after the run for as long as the table stays as it
// was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "standard/AdifTables.h"
#include "validate/Finding.h"

class CellTable;

class IRuleSet {
public:
    virtual ~IRuleSet() = default;

    // Every rule the set can report, in the order its findings of one cell come.
    virtual AdifSpan<RuleInfo> Rules() const = 0;

    // Before the rows: which columns hold what; a set that compares rows with each other
    // makes its pass here. `workers` is the most worker indexes CheckRows will see.
    virtual void Prepare(const CellTable& table, unsigned workers) = 0;

    // Findings of the file as a whole and of its header (row 0), once, before any row's.
    virtual void CheckFile(const CellTable& table, std::vector<Finding>& out) const = 0;

    // Appends the findings of rows [first, end) to `out`, in row order and within a row in
    // column order (findings without a cell first). Called concurrently for different blocks,
    // each with its own `worker` (below the `workers` of Prepare).
    virtual void CheckRows(const CellTable& table, int first, int end, unsigned worker,
                           std::vector<Finding>& out) const = 0;

    // The one-line message of a finding this set made: "SUBMODE FT4 belongs to MODE MFSK, not
    // to MODE FT4".
    virtual std::string Describe(const CellTable& table, const Finding& finding) const = 0;
    // The value it is about, as it stands: the cell's text, or what a note holds.
    virtual std::string_view Value(const CellTable& table, const Finding& finding) const = 0;
    // The field it is about: the column's name, or a note's field; empty for the file.
    virtual std::string_view Field(const CellTable& table, const Finding& finding) const = 0;
};
