/*
 * Loads a log for a command, condenses the outcome into the flags and counts of CliLoad, and words
 * what went wrong on standard error. A load that gave no table is reported at once by
 * LoadLogForCli. One that gave a doubtful or partial table only sets `readError`, so that the
 * command can write its output first and then call ReportReadError.
 */
#include "cli/CliLoad.h"

#include <cstdio>

#include "adif/LoadFailure.h"
#include "base/JobProgress.h"
#include "cli/CliCommands.h"
#include "log/LogDocument.h"

CliLoad LoadLogForCli(const std::string& path, LogDocument& document, const FieldFilter& fills) {
    NoJobProgress progress;
    const LoadLogResult result = document.Load(path, progress, nullptr, nullptr, fills);
    if (!IsLoaded(result.outcome)) {
        std::fprintf(stderr, "%s: %s: %s\n", kCliName, path.c_str(),
                     LoadFailureReason(result.outcome, result.openError, result.table).c_str());
        if (result.outcome != LoadOutcome::TooLarge)
            std::fputs("No valid entries found.\n", stderr);
        return {};
    }
    const bool changed = result.outcome == LoadOutcome::Changed;
    const bool disagree = result.outcome == LoadOutcome::PassesDisagree;
    CliLoad load;
    load.loaded = true;
    // Every loaded outcome other than Loaded sets this, a changed file and disagreeing passes
    // included, so a command needs to test only this one flag.
    load.readError = result.outcome != LoadOutcome::Loaded;
    load.changed = changed;
    load.passesDisagree = disagree;
    load.records = result.table.records;
    load.recordsRead = result.table.recordsRead;
    load.spellings = result.spellings;
    return load;
}

// Call it only when `readError` is set: the last branch takes whatever is left for a file that
// broke off.
void ReportReadError(const std::string& path, const CliLoad& load, const char* coverage) {
    // Has to come before the comparison of the counts, because disagreeing passes may also have
    // read fewer records the second time and would then be reported as a file cut short.
    if (load.passesDisagree)
        std::fprintf(stderr,
                     "%s: %s: the two readings of the file did not find the same records (%lld, "
                     "then %lld read); %s\n",
                     kCliName, path.c_str(), load.records, load.recordsRead, coverage);
    else if (load.changed)
        std::fprintf(stderr,
                     "%s: %s changed while it was read; the table may mix the file as it was "
                     "with the file as it is\n",
                     kCliName, path.c_str());
    else if (load.recordsRead < load.records)
        std::fprintf(stderr, "%s: %s could not be read to its end (%lld of %lld QSOs read); %s\n",
                     kCliName, path.c_str(), load.recordsRead, load.records, coverage);
    else
        std::fprintf(stderr, "%s: %s could not be read to its end; %s\n", kCliName, path.c_str(),
                     coverage);
}
