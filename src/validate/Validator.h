// One validation of a loaded log: the rules of the ADIF standard (AdifRuleSet) and any other
// rule sets beside them (a service's profile, the duplicates), run over the table as every job
// runs: in blocks of rows on several threads, with progress and Stop, the findings handed on in
// row order and within a row in column order, a batch at a time, so that a log of a million
// findings costs the memory of a batch, not of its findings. tallyscope-cli validate and the
// window's validation both run this.
//
//   Validator validator(document.Header(), document.Notes());  // a loaded LogDocument
//   validator.Run(document.Cells(), progress, [&](const CellTable& table, const std::vector<Finding>& batch) {
//       for (const Finding& f : batch) Print(validator.Field(table, f), validator.Describe(table, f));
//   });
//
// Threads: Run is called on one thread (a job's worker); it holds read access to the store
// while a batch is checked and handed to the sink, and none while it reports progress. The
// rule sets' CheckRows run on pool threads meanwhile. Describe, Value and Field read the table
// as it was validated: call them with read access, before the table changes (a sort moves the
// rows that findings name; a finding's line, its record's number, finds the row again).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "adif/AdifHeader.h"
#include "adif/ReadNotes.h"
#include "validate/Finding.h"
#include "validate/RuleSet.h"

class CellStore;
class CellTable;
class IJobProgress;

struct ValidationSummary {
    int records = 0;       // the log's QSO rows
    bool stopped = false;  // a Stop ended the run early: the findings cover the rows before it
    long long errors = 0;
    long long warnings = 0;
    long long notes = 0;
    // The rules that found something, with how often, in the order of their sets and rules.
    std::vector<std::pair<const RuleInfo*, long long>> byRule;
};

// Receives a batch of findings in order (those of up to 16384 rows), on the thread that runs
// the validation, while it reads the table (which is the one validated). It may spread its work
// over the pool (ParallelFor): Describe, Value and Field may be called from several threads.
using FindingSink = std::function<void(const CellTable& table, const std::vector<Finding>& findings)>;

class Validator {
public:
    // The ADIF rules, with the user-defined fields the header declares and what the reader
    // noticed of the file's structure, and after them the duplicates (with DuplicateRule's
    // window and modes).
    explicit Validator(const AdifHeader& header, const ReadNotes& notes = {});
    ~Validator();

    // A rule set that runs beside the ADIF rules; within a cell, its findings follow theirs.
    void AddRuleSet(std::unique_ptr<IRuleSet> rules);

    // Validates every QSO row of the table in `cells` as it is when the run starts, telling
    // `progress` the percentage of rows done (the first time with the label "Validating QSOs
    // ...") and asking it between blocks of rows whether to stop. The findings of the file and
    // its header come first.
    ValidationSummary Run(const CellStore& cells, IJobProgress& progress, const FindingSink& sink);

    // What a finding of the last run says: its message, the value it is about as it stands, the
    // field it is about (empty for the file as a whole).
    std::string Describe(const CellTable& table, const Finding& finding) const;
    std::string_view Value(const CellTable& table, const Finding& finding) const;
    std::string_view Field(const CellTable& table, const Finding& finding) const;

    // Every rule of every set, in order.
    std::vector<const RuleInfo*> Rules() const;

private:
    const IRuleSet* OwnerOf(const Finding& finding) const;

    std::vector<std::unique_ptr<IRuleSet>> m_sets;
};
